// Done: the analysis of the layout on the window's own picture, and the
// window turned into the results view.

#include <QFrame>
#include <QPushButton>

#include "core/host.h"
#include "core/store.h"
#include "draw/analysis_job.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/results_view.h"
#include "platform/canvas_widget.h"

void Grid_Frm::RunAnalysis()
{
    BusyGuard busy(host_);
    results_->Begin();
    // The results tool bar, without its buttons and without the grid until the
    // picture is finished. A failed fill leaves the window so: the File and
    // Help menus lead on.
    EnterMode(WindowMode::Results);
    picGrid_->hide();
    cmdClose_->hide();
    cmdClear_->hide();
    results_->SetShown(false, false);
    host_.PumpEvents();

    // The same job as velmora-cli analyze, drawing into the window's picture;
    // the area was found by Draw Sprinklers.
    AnalysisRequest request;
    request.DetermineArea = false;
    request.ResultsPicture = &canvas_;
    const AnalysisResult result = RunAnalysisJob(store_, host_, request);
    if (!result.Filled)
        return;

    // The picture box in the results geometry (6 pixels a point, margin 5).
    SizeGridPicture();
    gridDrawing_->setCursor(Qt::ArrowCursor);
    ArrangeView();
    picGrid_->show();
    cmdClose_->show();
    cmdClear_->show();
    results_->SetShown(true, true);
    results_->ShowFigures(result.Figures);
}
