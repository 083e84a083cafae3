#pragma once

#include <QDockWidget>

#include "draw/analysis_job.h"
#include "draw/canvas.h"
#include "draw/distribution_picture.h"

class CanvasWidget;
class QBoxLayout;
class QTableWidget;
struct Store;

// The results view's "Distribution" panel: the histogram of the irrigated
// points' rates with the low quarter marked, their cumulative share, and the
// figures table, in the window's font. A dock of the main window: it stands
// beside the picture (at the right, unless the user moves it to another side
// or floats it) and never over it. The results view's Distribution button
// shows and hides it; closing the dock releases the button.
class DistributionPanel : public QDockWidget {
    Q_OBJECT
  public:
    DistributionPanel(const Store& store, QWidget* parent);
    ~DistributionPanel() override;

    // Draws the picture and fills the table for these figures.
    void ShowFigures(const AnalysisFigures& figures, const SCState& sc);
    const Canvas& Picture() const { return picture_; }
    QTableWidget* Table() const { return table_; }

  signals:
    // The user closed the dock (its title bar's close button).
    void closedByUser();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Picture and table side by side in a dock above or below the picture,
    // one over the other beside it.
    void FollowDockArea(Qt::DockWidgetArea area);

    const Store& store_;
    Canvas picture_;
    CanvasWidget* pictureWidget_ = nullptr;
    QTableWidget* table_ = nullptr;
    QBoxLayout* layout_ = nullptr;
};
