#pragma once

#include <QObject>

class Canvas;
class QLabel;
class QPushButton;
class QWidget;
struct Store;

// The results view of the main window: the Copy and Sched. Coeff. buttons and
// the rate line in the tool bar, and the worst SC window drawn over the
// densogram. The window shows it in the results mode.
class ResultsView : public QObject {
    Q_OBJECT
  public:
    ResultsView(Store& store, Canvas& canvas, QWidget* toolBar);

    QPushButton* CopyButton() const { return cmdCopy_; }
    QPushButton* SCButton() const { return cmdSC_; }
    QLabel* RateLine() const { return rateLine_; }

    // Shows or hides the buttons and the rate line.
    void SetShown(bool buttons, bool rateLine);
    // Cmd_Copy from `left`, Cmd_SC at its right edge.
    void PlaceButtons(int left);
    // The worst SC window, on the temporary layer, while Sched. Coeff. is
    // offered and a window has been found.
    void DrawSCRectangle();

  private:
    Store& store_;
    Canvas& canvas_;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdSC_ = nullptr;
    QLabel* rateLine_ = nullptr;
};
