#pragma once

#include <QFrame>

#include "draw/analysis_job.h"
#include "draw/canvas.h"
#include "draw/distribution_picture.h"

class CanvasWidget;
class QTableWidget;
struct Store;

// The results view's "Distribution" panel: the histogram of the irrigated
// points' rates with the low quarter marked, their cumulative share, and the
// figures table. It floats at the right of the window below the tool bar and
// is shown and hidden by the results view's Distribution button.
class DistributionPanel : public QFrame {
    Q_OBJECT
  public:
    DistributionPanel(const Store& store, QWidget* parent);
    ~DistributionPanel() override;

    // Draws the picture and fills the table for these figures.
    void ShowFigures(const AnalysisFigures& figures, const SCState& sc);
    const Canvas& Picture() const { return picture_; }
    QTableWidget* Table() const { return table_; }

  protected:
    // Keeps the panel at the right edge of the window it floats in.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();

    const Store& store_;
    Canvas picture_;
    CanvasWidget* pictureWidget_ = nullptr;
    QTableWidget* table_ = nullptr;
};
