#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "analysis/sched_coeff.h"

class Canvas;
class Host;
class QLabel;
class QPushButton;
class QWidget;
struct AnalysisFigures;
struct Store;

// The results view of the main window: the Copy and Sched. Coeff. buttons and
// the rate line in the tool bar, the status text with DU, CU and SC, and the
// driest SC window drawn over the densogram. The window shows it in the
// results mode, after the analysis has drawn the results picture into the
// window's canvas.
//
// The SC rectangle lies on the temporary layer until Print or Copy makes it
// part of the picture. When no window of the asked area lies wholly inside
// the irrigated area there is no SC: SchedCoeff is -1 and the store's SC
// window is 0 × 0, so that the reports print none either.
class ResultsView : public QObject {
    Q_OBJECT
  public:
    ResultsView(Store& store, Host& host, Canvas& canvas, QWidget* toolBar);

    QPushButton* CopyButton() const { return cmdCopy_; }
    QPushButton* SCButton() const { return cmdSC_; }
    QLabel* RateLine() const { return rateLine_; }

    // Shows or hides the buttons and the rate line.
    void SetShown(bool buttons, bool rateLine);
    // Cmd_Copy from `left`, Cmd_SC at its right edge.
    void PlaceButtons(int left);

    // Where the status text goes (the window's tool bar).
    void SetStatusHandler(std::function<void(const std::string&)> handler) { setStatus_ = std::move(handler); }
    // What opens the print dialog (the window's, with its printer choice).
    void SetPrintHandler(std::function<void()> handler) { openPrintDialog_ = std::move(handler); }

    // A new results view: no SC yet.
    void Begin();
    // The figures of a finished analysis: the status text and the rate line.
    void ShowFigures(const AnalysisFigures& figures);
    // "DU = 85% CU = 90%", with " SC = 2.0" (or why there is none) once asked
    // for; for a layout without heads "DU = 0% CU = 0% (the layout has no
    // heads: every rate is 0)".
    std::string StatusText() const;

    // Sched. Coeff.: the window-size dialog, then the driest window of that
    // area outlined and its SC in the status text. `dialogParent` owns the dialog.
    void RunSC(QWidget* dialogParent);
    // Copy: the picture, with the SC rectangle made part of it, on the clipboard.
    void CopyToClipboard();
    // Print: the SC rectangle into the picture, Sched. Coeff. hidden, then
    // the print dialog.
    void PrintResults();

    // The driest SC window, on the temporary layer, while Sched. Coeff. is
    // offered and a window has been found (after every scroll, which clears it).
    void DrawSCRectangle();
    // The SC window found last, if any.
    const std::optional<SCWindow>& SCFound() const { return scWindow_; }

  private:
    // Steps shared by Print and Copy.
    void KeepSCRectangle();
    // The print dialog, once the picture is ready for it.
    void OpenPrintDialog();
    void SetStatus(const std::string& text);

    Store& store_;
    Host& host_;
    Canvas& canvas_;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdSC_ = nullptr;
    QLabel* rateLine_ = nullptr;
    std::function<void()> openPrintDialog_;
    std::function<void(const std::string&)> setStatus_;

    float du_ = 0;
    float cu_ = 0;
    bool scAsked_ = false;
    bool scShown_ = false; // on the temporary layer now
    std::optional<SCWindow> scWindow_;
    // The size in points of the window that found no place, for the status text.
    int scRows_ = 0;
    int scColumns_ = 0;
    int heads_ = 0;  // the heads of the analysis shown
    int scArea_ = 0; // the window area asked for, in square length units
};
