// The undo history of the main window: the Undo and Redo captions, the
// window brought in line with the layout after an undo or a redo (the menu
// items call EditHistory itself), and the saved state that follows the history.

#include <QAction>
#include <QFrame>

#include "core/store.h"
#include "draw/grid_drawing.h"
#include "draw/head_drawing.h"
#include "editing/placement.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/window_menus.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/grid_frm.h"
#include "platform/canvas_widget.h"

EditingMark Grid_Frm::CurrentEditingMark() const
{
    return EditingMark{state_.Editing.AnchorX, state_.Editing.AnchorY, menus_->FillsEnabled()};
}

void Grid_Frm::ShowHeadsMode()
{
    // The first slot with a sprinkler, else the Pointer.
    std::optional<Slot> first;
    for (Slot slot : kAllSlots)
        if (!first && store_.Slots[SlotIndex(slot)].ListIndexField >= 0)
            first = slot;
    state_.CurrentTool = first ? ToolOfSlot(*first) : kPointerTool;
    if (first)
        LoadSlotSprinkler(*first);
    canvas_.SetFillStyle(FillStyle::Transparent);
    canvas_.SetFillColour(HeadMarkerColour);
    EnterMode(WindowMode::Heads);
    view_->Drawing()->setCursor(first ? Qt::CrossCursor : Qt::ArrowCursor);
}

void Grid_Frm::ShowEditedLayout(const LayoutEdit& /*edit*/, const EditingMark& mark)
{
    HeadEditing& editing = state_.Editing;
    // A head index held from before may stand for another head now.
    editing.PickedHead = -1;
    editing.Dragging = false;
    editing.DragSlot = SlotOfTool(state_.CurrentTool);
    // The fills start where they started when the step was made.
    editing.AnchorX = mark.AnchorX;
    editing.AnchorY = mark.AnchorY;

    // The window follows the mode the layout is in now.
    if (store_.HeadsMode && state_.Mode == WindowMode::Area) {
        ShowHeadsMode();
    } else if (!store_.HeadsMode && state_.Mode == WindowMode::Heads) {
        // Back to drawing the outlines, as Clear without heads leads there.
        state_.CurrentTool = 0;
        EnterMode(WindowMode::Area);
        view_->Drawing()->setCursor(Qt::CrossCursor);
        SetStatusText("");
    }
    SetFillsEnabled(AreaDetermined(state_) && mark.FillsEnabled);
}
