// Done: the analysis of the layout on the window's own picture, and the
// window turned into the results view; Edit Layout: back to heads mode.

#include "layoutwin/results_commands.h"

#include "core/host.h"
#include "core/store.h"
#include "draw/analysis_job.h"
#include "draw/grid_drawing.h"
#include "draw/head_drawing.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/results_view.h"

ResultsCommands::ResultsCommands(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                                 ResultsView& results, const GridWindow& grid, ResultsCommandWindow window)
    : store_(store), host_(host), state_(state), canvas_(canvas), document_(document), results_(results), grid_(grid),
      window_(std::move(window))
{
}

void ResultsCommands::RunAnalysis()
{
    BusyGuard busy(host_);
    // The analysis leaves the layout as it is and changes the picture's
    // geometry; Edit Layout brings back the view Done found.
    beforeResults_ = BeforeResults{state_.CurrentTool, window_.editingMark()};
    results_.Begin();
    // The results tool bar, without its buttons and without the grid until the
    // picture is finished. A failed fill leaves the window so: the File and
    // Help menus lead on.
    grid_.enterMode(WindowMode::Results);
    window_.showResultsScreen(false);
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
    window_.sizeResultsPicture();
    grid_.setArrowCursor(true);
    grid_.arrangeView();
    window_.showResultsScreen(true);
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
    results_.Begin();
    grid_.setStatus("");

    state_.CurrentTool = before.tool;
    state_.Editing.AnchorX = before.mark.AnchorX;
    state_.Editing.AnchorY = before.mark.AnchorY;
    state_.Editing.PickedHead = -1;
    state_.Editing.Dragging = false;
    canvas_.SetFillStyle(FillStyle::Transparent);
    canvas_.SetFillColour(HeadMarkerColour);
    grid_.sizeGridPicture();
    grid_.enterMode(WindowMode::Heads);
    if (const std::optional<Slot> slot = SlotOfTool(state_.CurrentTool))
        grid_.loadSlotSprinkler(*slot);
    grid_.arrangeView();
    grid_.scrollBarsToMinimum();
    grid_.setGridCaption();
    grid_.showGrid();
    grid_.redrawLayout();
    grid_.setFillsEnabled(before.mark.FillsEnabled);
    grid_.setArrowCursor(state_.CurrentTool == kPointerTool);
    grid_.focusGrid();
}
