// Draw Sprinklers: the irrigated area read back from the grid picture, and the
// window switched to placing heads.

#include <QFrame>

#include "core/host.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "draw/area.h"
#include "draw/grid_drawing.h"
#include "draw/placement.h"
#include "layoutwin/grid_frm.h"

void Grid_Frm::DetermineArea()
{
    // The first slot with a sprinkler becomes the current tool.
    int tool = -1;
    for (int k = 0; k < 6 && tool < 0; ++k) {
        const std::size_t slot = static_cast<std::size_t>(k);
        if (store_.Slots[slot].ListIndexField >= 0 || store_.SprinklerLists[slot].Selected >= 0)
            tool = k;
    }
    if (tool < 0) {
        ReportMessage(host_, "No sprinklers available");
        return;
    }
    state_.CurrentTool = static_cast<std::int16_t>(tool);

    SetStatusText("Determining Area...");
    host_.PumpEvents();
    {
        BusyGuard busy(host_);
        ApplyGridScale(store_, GridViewOf(store_), canvas_);
        DetermineAreaFromPicture(store_, canvas_);
        canvas_.SetPersistent(false);
        SetStatusText("");

        state_.Editing.FillAcrossStep = SlotFillStep(store_, tool);
        state_.Editing.FillDownStep = state_.Editing.FillAcrossStep;
        state_.Editing.RowOffset = 0;
        store_.HeadsMode = true;
        EnterMode(WindowMode::Heads);
        // Head symbols are drawn transparent over the field from now on.
        canvas_.SetFillStyle(FillStyle::Transparent);
        canvas_.SetFillColour(HeadMarkerColour);
    }
    if (!picGrid_->isHidden())
        picGrid_->setFocus();
}
