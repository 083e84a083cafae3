#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "analysis/sched_coeff.h"
#include "draw/analysis_job.h"
#include "draw/canvas.h"
#include "draw/rate_legend.h"

class DistributionPanel;
class Host;
class QImage;
class UiDialogs;
class QLabel;
class QPushButton;
class QWidget;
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
    // "&Distribution": shows and hides the distribution panel.
    QPushButton* DistributionButton() const { return cmdDistribution_; }
    DistributionPanel* Distribution() const { return distribution_; }

    // Shows or hides the buttons (enabled while shown) and the rate line.
    void SetShown(bool buttons, bool rateLine);
    // Cmd_Copy from `left`, Cmd_SC at its right edge.
    void PlaceButtons(int left);

    // A new results view: no SC yet.
    void Begin();
    // The figures of a finished analysis: the status text and the rate line.
    void ShowFigures(const AnalysisFigures& figures);
    // "DU = 85% CU = 90%", with " SC = 2.0" (or why there is none) once asked
    // for; for a layout without heads "DU = 0% CU = 0% (the layout has no
    // heads: every rate is 0)".
    std::string StatusText() const;
    // What a command did with the results (the files a print or an export
    // wrote), after the figures in the status text, until the text changes again.
    void ShowDone(const std::string& done);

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

    // ---- Reading the picture ---------------------------------------------
    // The legend beside the densogram (draw/rate_legend.h), drawn again with
    // the figures and after each SC; empty before the first figures.
    Canvas& Legend() { return legend_; }
    const Canvas& Legend() const { return legend_; }
    bool HasLegend() const { return hasFigures_; }
    // The legend as the window shows it beside the picture zoomed `zoom`
    // times: the legend itself at 1, else drawn at that size with sharp texts
    // (DrawZoomedRateLegend), zoom times as wide and high.
    Canvas& LegendAtZoom(int zoom);
    // The picture and its legend as Copy puts them on the clipboard.
    QImage PictureWithLegend() const;
    // The figures of the analysis shown.
    const AnalysisFigures& Figures() const { return figures_; }

    // The pointer at (x, y) in grid units: the rate of the grid point under it
    // in a white box over the picture (the temporary layer, redrawn with the
    // SC rectangle) and in the reading label with the point. Row and column 0
    // and the points beyond the field show nothing.
    void ShowRateAt(float x, float y);
    // "(12, 30): 0.181 In/Hr" beside the status text; empty when the pointer
    // is off the field.
    QLabel* Reading() const { return reading_; }

    // The window's status text label: the reading keeps clear of its text.
    void SetStatusLabel(QLabel* label) { statusLabel_ = label; }

    // File ▸ Export Results: the save dialog, then by the name's ending the
    // rate grid (.csv), the picture with its legend (.png), the figures
    // (.json) or the workbook of figures, rates and heads (.xlsx), as
    // velmora-cli analyze writes them; an existing file is
    // replaced only when the user says so.
    void ExportResults(UiDialogs& dialogs);

  protected:
    // Keeps the reading label at the right end of the tool bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The status text for the window's tool bar.
    void statusChanged(const std::string& text);
    // Print was asked for: the window's print dialog, with its printer choice.
    void printRequested();
    // The legend has been drawn again (its size may change).
    void legendChanged();

  private:
    void PlaceReading();
    // Steps shared by Print and Copy.
    void KeepSCRectangle();
    // The print dialog, once the picture is ready for it.
    void OpenPrintDialog();
    void SetStatus(const std::string& text);
    void DrawLegend();
    // The distribution panel's picture and table for the figures and SC now.
    void UpdateDistribution();
    // The picture as Copy would make it (the SC rectangle in it), without
    // hiding Sched. Coeff.
    QImage PictureForExport();

    Store& store_;
    Host& host_;
    Canvas& canvas_;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdSC_ = nullptr;
    QLabel* rateLine_ = nullptr;

    float du_ = 0;
    float cu_ = 0;
    bool scAsked_ = false;
    bool scShown_ = false; // on the temporary layer now
    // The last SC asked for: the window searched and what it found.
    SCResult sc_;
    int heads_ = 0;  // the heads of the analysis shown
    int scArea_ = 0; // the window area asked for, in square length units

    AnalysisFigures figures_;
    bool hasFigures_ = false;
    Canvas legend_;
    RateLegend shownLegend_;
    Canvas zoomedLegend_;
    int zoomedLegendAt_ = 0; // the zoom zoomedLegend_ is drawn for; 0 none
    QLabel* reading_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QPushButton* cmdDistribution_ = nullptr;
    DistributionPanel* distribution_ = nullptr;
};
