// The heads-mode commands of the main window: Draw Sprinklers, the fills,
// the run-time list, the Grid command and the rotation step. Each command
// that changes the layout is one step of the undo history.

#include <QAction>
#include <QFrame>
#include <QLineEdit>

#include "analysis/sort_heads.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/sprinkler_source.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/fill_dialogs.h"
#include "dialogs/grid_size.h"
#include "dialogs/rot_frm.h"
#include "dialogs/station_frm.h"
#include "draw/area.h"
#include "draw/grid_drawing.h"
#include "draw/head_drawing.h"
#include "draw/outline_editing.h"
#include "editing/placement.h"
#include "layoutwin/edit_history.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/head_tools.h"
#include "layoutwin/sprinkler_panel.h"
#include "platform/canvas_widget.h"

void Grid_Frm::BuildHeadTools()
{
    headToolWindow_ = std::make_unique<HeadToolWindow>();
    headToolWindow_->redrawPicture = [this] { RedrawLayout(); };
    headToolWindow_->setStatus = [this](const std::string& text) { SetStatusText(text); };
    headToolWindow_->setFillsEnabled = [this](bool on) { SetFillsEnabled(on); };
    headToolWindow_->showEraserCursor = [this] {
        if (frmSprs_->isHidden())
            gridDrawing_->setCursor(eraserCursor_);
    };
    for (Slot slot : kAllSlots)
        headTools_[static_cast<std::size_t>(ToolOfSlot(slot))] = std::make_unique<HeadSlotTool>(slot, *headToolWindow_);
    headTools_[kEraserTool] = std::make_unique<EraserTool>(*headToolWindow_);
    headTools_[kPointerTool] = std::make_unique<PointerTool>(*headToolWindow_);
}

void Grid_Frm::RedrawLayout()
{
    RedrawGridBase();
    DrawOutlinesOnGrid();
    DrawHeads(store_, GridViewOf(store_), canvas_);
    canvas_.SetPersistent(false);
}

void Grid_Frm::SetFillsEnabled(bool on)
{
    for (QAction* action : {mnuAcross_, mnuDown_, mnuAandD_})
        action->setEnabled(on);
}

void Grid_Frm::DetermineArea()
{
    const EditHistory::Step step(*history_, "Draw Sprinklers");
    std::optional<Slot> found;
    for (Slot slot : kAllSlots)
        if (!found && store_.Slots[SlotIndex(slot)].ListIndexField >= 0)
            found = slot;
    if (!found) {
        ReportMessage(host_, "No sprinklers available");
        return;
    }
    const Slot first = *found;
    state_.CurrentTool = ToolOfSlot(first);

    SetStatusText("Determining Area...");
    host_.PumpEvents();
    {
        BusyGuard busy(host_);
        // The picture as it stands: the grid base and the outlines drawn so far.
        ApplyGridScale(store_, GridViewOf(store_), canvas_);
        DetermineAreaFromPicture(store_, canvas_);
        canvas_.SetPersistent(false);
        SetStatusText("");

        HeadEditing& editing = state_.Editing;
        editing.FillAcrossStep = SlotFillStep(store_, first);
        editing.FillDownStep = editing.FillAcrossStep;
        editing.RowOffset = 0;
        store_.HeadsMode = true;
        LoadSlotSprinkler(ToolOfSlot(first));
        canvas_.SetFillStyle(FillStyle::Transparent);
        canvas_.SetFillColour(HeadMarkerColour);

        // The head tools, Fill, Place and Done; nothing placed yet to fill from.
        EnterMode(WindowMode::Heads);
        SetFillsEnabled(false);
        gridDrawing_->setCursor(Qt::CrossCursor);
        if (!picGrid_->isHidden())
            picGrid_->setFocus();
    }
}

void Grid_Frm::FillCommand(int kind)
{
    // The whole fill is one step.
    static const char* const kFillNames[] = {"Fill Across", "Fill Down", "Fill Across and Down"};
    const EditHistory::Step step(*history_, kFillNames[kind == 0 || kind == 1 ? kind : 2]);
    HeadEditing& editing = state_.Editing;
    store_.DialogCancelled = false;
    bool accepted = false;
    if (kind == 2) {
        ACDN_Frm dialog(store_, host_, editing, this);
        accepted = RunModal(dialog, store_);
    } else {
        Fill_Frm dialog(store_, host_, editing, kind == 0 ? FillDirection::Across : FillDirection::Down, this);
        accepted = RunModal(dialog, store_);
    }
    if (!accepted)
        return;

    FillResult result;
    {
        BusyGuard busy(host_);
        const PlaceFunction place = [this](float& x, float& y) { PlaceAt(1, 0, x, y); };
        switch (kind) {
        case 0:
            result = FillAcross(store_, editing, place);
            break;
        case 1:
            result = FillDown(store_, editing, place);
            break;
        default:
            result = FillAcrossAndDown(store_, editing, place);
            break;
        }
    }
    // A fill with the Pointer picks a head at each position; none stays held.
    editing.Dragging = false;
    editing.DragSlot = SlotOfTool(state_.CurrentTool);
    // The X and Y fields show the last position filled; back to the pointer.
    FollowPointerAgain();
    SetFillsEnabled(false);
    // What it placed stays, one step to undo.
    if (result.StoppedAt)
        ReportMessage(host_, FillStoppedText(*result.StoppedAt));
}

void Grid_Frm::RunTimeCommand()
{
    // The sort and the run times changed in the list are one step.
    const EditHistory::Step step(*history_, "Run Time");
    std::vector<std::string> lines;
    {
        BusyGuard busy(host_);
        SortHeads(store_);
        // The order has changed: an index held from before means another head now.
        state_.Editing.PickedHead = -1;
        state_.Editing.Dragging = false;
        DataDirSource source(store_.DataDir);
        lines = RunTimeLines(store_, source);
    }
    Station_Frm dialog(store_, lines, this);
    dialog.exec();
}

void Grid_Frm::GridCommand()
{
    const EditHistory::Step step(*history_, "Grid");
    state_.ResizingGrid = true;
    store_.DialogCancelled = false;
    {
        Grid_Size dialog(store_, host_, Grid_Size::Use::ResizeLayout, this, [this] { SizeGridPicture(); });
        // Cancelled: the layout stays as it was.
        if (!RunModal(dialog, store_))
            return;
    }
    BusyGuard busy(host_);
    if (store_.HeadsMode) {
        // The size cannot have changed, but the point size may have: the area
        // is read again from the picture at the new one, as Open reads it, so
        // that Done finds what an analysis of the saved layout finds.
        RedrawGridBase();
        DrawOutlinesOnGrid();
        ApplyGridScale(store_, GridViewOf(store_), canvas_);
        DetermineAreaFromPicture(store_, canvas_);
        DrawHeads(store_, GridViewOf(store_), canvas_);
        canvas_.SetPersistent(false);
    } else {
        RedrawLayout();
        store_.AppRate.Resize(-1, store_.GridWidth + 1, -1, store_.GridHeight + 1, std::int16_t{0});
    }
    ArrangeView();
    SetGridCaption();
    picGrid_->show();
    state_.ResizingGrid = false;
}

void Grid_Frm::DegreeOfRotationCommand()
{
    store_.DialogCancelled = false;
    Rot_Frm dialog(store_, host_, this);
    RunModal(dialog, store_);
    FollowPointerAgain();
}
