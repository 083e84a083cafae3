/*
 * Turns presses, releases and keys on the grid into calls of the placement rules, then draws the
 * outcome or passes it to the window. The tools share the editing state in the context: its
 * DragSlot decides which preview follows the mouse, and its Dragging flag decides whether a
 * release puts a head down. A press comes first and its result selects what follows, so a refused
 * or empty press draws nothing here.
 */
#include "layoutwin/head_tools.h"

#include "core/host.h"
#include "core/store.h"
#include "datafiles/library_file.h"
#include "draw/canvas.h"
#include "draw/head_drawing.h"
#include "editing/placement.h"
#include "layoutwin/command_window.h"
#include "layoutwin/window_state.h"

void HeadToolBase::Preview(ToolContext& context, float x, float y)
{
    if (const std::optional<Slot> slot = context.state.Editing.DragSlot)
        DrawHeadPreview(context.store, GridViewOf(context.store), context.canvas, *slot, x, y);
}

void HeadToolBase::Release(ToolContext& context, float x, float y)
{
    // A release also follows presses that picked nothing; without this test it would drop a head
    // that is not held and clear the canvas.
    if (!context.state.Editing.Dragging)
        return;
    BusyGuard busy(context.host);
    DropDraggedHead(context.store, context.state.Editing, x, y);
    // The carried preview goes; the grid view draws the head where it was put.
    context.canvas.Clear();
}

void HeadSlotTool::Press(ToolContext& context, int button, float x, float y)
{
    const HeadPress done = PressSlotTool(context.store, context.state.Editing, slot_, button, x, y);
    // Reaching the limit is the one outcome told to the user; it then leaves by the next test, as
    // nothing was placed.
    if (done == HeadPress::LimitReached)
        ReportMessage(context.host, HeadLimitText());
    if (done != HeadPress::Placed)
        return;
    // The new head is read as the last of Heads, which holds only directly after a press that
    // returned Placed.
    DrawPlacedHead(context.store, GridViewOf(context.store), context.canvas, context.store.Heads.back());
    window_.SetFillsEnabled(true);
}

bool HeadSlotTool::Key(ToolContext& context, int character)
{
    // Ctrl with a letter arrives as the letter's place in the alphabet: L is 12, R is 18.
    constexpr int kCtrlL = 12;
    constexpr int kCtrlR = 18;
    if (character != kCtrlR && character != kCtrlL)
        return false;
    TurnSlotByDegree(context.store, slot_, character == kCtrlR ? 1 : -1);
    // The turned preview at the last mouse position.
    float x = context.state.LastMouseX;
    float y = context.state.LastMouseY;
    // The clamp changes x and y in place, so it works on copies and the stored mouse position
    // stays as it was.
    ClampToField(context.store, x, y);
    DrawHeadPreview(context.store, GridViewOf(context.store), context.canvas, slot_, x, y);
    return true;
}

void EraserTool::Press(ToolContext& context, int /*button*/, float x, float y)
{
    BusyGuard busy(context.host);
    PressEraser(context.store, x, y);
    window_.ShowEraserCursor();
}

std::string PickedHeadText(const PlacedHead& head)
{
    const std::string file = head.DataFile.Trimmed();
    if (!IsLibraryFileName(file))
        return file;
    return file + ", record " + std::to_string(head.RecordNo);
}

void PointerTool::Press(ToolContext& context, int /*button*/, float x, float y)
{
    if (PressPointer(context.store, context.state.Editing, x, y) == HeadPress::Picked) {
        // PickedHead is used as an index only after Picked; at other times it can be -1, which the
        // cast would turn into a huge index.
        const PlacedHead& head = context.store.Heads[static_cast<std::size_t>(context.state.Editing.PickedHead)];
        window_.SetStatusText(PickedHeadText(head));
    }
}
