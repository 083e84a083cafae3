// Done: the analysis of the layout on the window's own picture, and the
// window turned into the results view; Edit Layout: back to heads mode.

#include "layoutwin/results_commands.h"

#include "core/host.h"
#include "core/store.h"
#include "draw/analysis_job.h"
#include "draw/grid_drawing.h"
#include "draw/head_drawing.h"
#include "draw/results_picture.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/results_view.h"
#include "layoutwin/command_window.h"
#include "layoutwin/grid_picture_view.h"

ResultsCommands::ResultsCommands(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                                 ResultsView& results, GridPictureView& view, CommandWindow& window)
    : store_(store), host_(host), state_(state), canvas_(canvas), document_(document), results_(results), view_(view),
      window_(window)
{
}

void ResultsCommands::RunAnalysis()
{
    BusyGuard busy(host_);
    // The analysis leaves the layout as it is and changes the picture's
    // geometry; Edit Layout brings back the view Done found.
    beforeResults_ = BeforeResults{state_.CurrentTool, window_.CurrentEditingMark()};
    results_.Begin();
    // The results tool bar, without its buttons and without the grid until the
    // picture is finished. A failed fill leaves the window so: the File and
    // Help menus lead on.
    window_.EnterMode(WindowMode::Results);
    window_.ShowResultsScreen(false);
    host_.PumpEvents();

    // The same job as velmora-cli analyze, drawing into the window's picture;
    // the area was found by Draw Sprinklers.
    AnalysisRequest request;
    request.DetermineArea = false;
    request.ResultsPicture = &canvas_;
    const AnalysisJobResult result = document_.Analyze(request);
    if (!result.Filled)
        return;

    // The picture box in the results geometry (6 pixels a point, margin 5).
    view_.Size(ResultsGridView);
    view_.SetArrowCursor(true);
    view_.Arrange();
    window_.ShowResultsScreen(true);
    results_.ShowFigures(result.Figures);
}

void ResultsCommands::EditLayout()
{
    if (!ShowsResults(state_) || !beforeResults_)
        return;
    BusyGuard busy(host_);
    const BeforeResults before = std::move(*beforeResults_);
    beforeResults_.reset();

    // The layout is as Done found it; the results are dropped, Done computes
    // them again.
    document_.ForgetResult();
    window_.SetStatusText("");

    state_.CurrentTool = before.tool;
    state_.Editing.AnchorX = before.mark.AnchorX;
    state_.Editing.AnchorY = before.mark.AnchorY;
    state_.Editing.PickedHead = -1;
    state_.Editing.Dragging = false;
    canvas_.SetFillStyle(FillStyle::Transparent);
    canvas_.SetFillColour(HeadMarkerColour);
    view_.Size();
    window_.EnterMode(WindowMode::Heads);
    if (const std::optional<Slot> slot = SlotOfTool(state_.CurrentTool))
        window_.LoadSlotSprinkler(*slot);
    view_.Arrange();
    view_.ScrollToStart();
    view_.SetCaption();
    view_.Show();
    view_.RedrawLayout();
    window_.SetFillsEnabled(before.mark.FillsEnabled);
    view_.SetArrowCursor(state_.CurrentTool == kPointerTool);
    view_.Focus();
}
