#include "layoutwin/head_commands.h"

#include <optional>

#include "analysis/sort_heads.h"
#include "core/grid_size_rules.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/slot.h"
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
#include "editing/fill_snapping.h"
#include "editing/placement.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/command_window.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_picture_view.h"

HeadCommands::HeadCommands(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                           QWidget* dialogParent, GridPictureView& view, GridEditing& editing, CommandWindow& window)
    : store_(store), host_(host), state_(state), canvas_(canvas), document_(document), dialogParent_(dialogParent),
      view_(view), editing_(editing), window_(window)
{
}

void HeadCommands::Clear()
{
    BusyGuard busy(host_);
    document_.Edit("Clear", [this](Store& store) {
        // Clear takes away what the layout holds: its heads once it is in heads
        // mode (its own flag, which a layout opened in heads mode keeps when no
        // slot has a sprinkler to start heads mode with), else its outlines.
        if (!store.HeadsMode) {
            window_.ResetTools();
            ClearOutlines(store);
        }
        ApplyGridScale(store, GridViewOf(store), canvas_);
        if (store.Heads.empty()) {
            store.HeadsMode = false;
            window_.ResetTools();
        }
        if (store.HeadsMode)
            store.Heads.clear();
        store.OutlineOpen = false;
    });
    view_.ScrollToStart();
    view_.Focus();
}

void HeadCommands::DetermineArea()
{
    const EditHistory::Step step(document_.History(), "Draw Sprinklers");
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

    window_.SetStatusText("Determining Area...");
    host_.PumpEvents();
    {
        BusyGuard busy(host_);
        // The area is read from the picture of the grid base and the outlines.
        view_.DrawAreaPicture();
        ApplyGridScale(store_, GridViewOf(store_), canvas_);
        DetermineAreaFromPicture(store_, canvas_);
        canvas_.SetPersistent(false);
        window_.SetStatusText("");

        HeadEditing& editing = state_.Editing;
        editing.FillAcrossStep = SlotFillStep(store_, first);
        editing.FillDownStep = editing.FillAcrossStep;
        editing.RowOffset = 0;
        window_.LoadSlotSprinkler(first);
        canvas_.SetFillStyle(FillStyle::Transparent);
        canvas_.SetFillColour(HeadMarkerColour);

        // The head tools, Fill, Place and Done; nothing placed yet to fill from.
        window_.EnterMode(WindowMode::Heads);
        window_.SetFillsEnabled(false);
        view_.SetArrowCursor(false);
        view_.Focus();
    }
}

void HeadCommands::FillAcross()
{
    Fill(FillKind::Across);
}

void HeadCommands::FillDown()
{
    Fill(FillKind::Down);
}

void HeadCommands::FillAcrossAndDown()
{
    Fill(FillKind::AcrossAndDown);
}

void HeadCommands::Fill(FillKind kind)
{
    HeadEditing& editing = state_.Editing;
    if (kind == FillKind::AcrossAndDown) {
        ACDN_Frm dialog(host_, FillSpacing{editing.FillAcrossStep, editing.FillDownStep, editing.RowOffset},
                        dialogParent_);
        const bool accepted = RunModal(dialog);
        // The distances of a refused OK stay for the next fill, even after Cancel.
        if (const std::optional<FillSpacing> entry = dialog.LastEntry()) {
            editing.FillAcrossStep = entry->Across;
            editing.FillDownStep = entry->Down;
            editing.RowOffset = entry->Offset;
        }
        if (!accepted || !dialog.Spacing())
            return;
    } else {
        const bool down = kind == FillKind::Down;
        float& step = down ? editing.FillDownStep : editing.FillAcrossStep;
        Fill_Frm dialog(host_, step, down ? FillDirection::Down : FillDirection::Across, dialogParent_);
        if (!RunModal(dialog) || !dialog.Distance())
            return;
        step = *dialog.Distance();
    }

    FillResult result;
    {
        // The whole fill is one step, which the grid view draws when it ends.
        const EditHistory::Step step(document_.History(), kind == FillKind::Across ? "Fill Across"
                                                          : kind == FillKind::Down ? "Fill Down"
                                                                                   : "Fill Across and Down");
        BusyGuard busy(host_);
        const PlaceFunction place = [this](float& x, float& y) { editing_.PlaceAt(1, 0, x, y); };
        switch (kind) {
        case FillKind::Across:
            result = ::FillAcross(store_, editing, place);
            break;
        case FillKind::Down:
            result = ::FillDown(store_, editing, place);
            break;
        case FillKind::AcrossAndDown:
            result = ::FillAcrossAndDown(store_, editing, place);
            break;
        }
        // A fill with the Pointer picks a head at each position; none stays held.
        editing.Dragging = false;
        editing.DragSlot = SlotOfTool(state_.CurrentTool);
        window_.SetFillsEnabled(false);
    }
    // The X and Y fields show the last position filled; back to the pointer.
    editing_.FollowPointerAgain();
    // What it placed stays, one step to undo.
    if (result.StoppedAt)
        ReportMessage(host_, FillStoppedText(*result.StoppedAt));
}

void HeadCommands::RunTime()
{
    // The sort and the run times changed in the list are one step.
    const EditHistory::Step step(document_.History(), "Run Time");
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
    Station_Frm dialog(store_.Heads, lines, dialogParent_);
    dialog.exec();
    const std::vector<float> times = dialog.RunTimes();
    for (std::size_t i = 0; i < times.size() && i < store_.Heads.size(); ++i)
        store_.Heads[i].RunPercent = times[i];
}

void HeadCommands::Grid()
{
    state_.ResizingGrid = true;
    std::optional<GridSize> size;
    {
        Grid_Size dialog(store_, host_, Grid_Size::Use::ResizeLayout, dialogParent_);
        // Cancelled: the layout stays as it was.
        if (!RunModal(dialog) || !dialog.Accepted())
            return;
        size = *dialog.Accepted();
    }
    BusyGuard busy(host_);
    // The grid as it is: nothing to do.
    if (*size != GridSizeOf(store_.LayoutValue())) {
        document_.Edit("Grid", [&](Store& store) {
            SetGridSize(store.LayoutValue(), *size);
            if (AreaDetermined(state_)) {
                // The size cannot have changed, but the point size may have: the area
                // is read again from the picture at the new one, as Open reads it, so
                // that Done finds what an analysis of the saved layout finds.
                view_.Size();
                view_.DrawAreaPicture();
                ApplyGridScale(store, GridViewOf(store), canvas_);
                DetermineAreaFromPicture(store, canvas_);
                canvas_.SetPersistent(false);
            } else {
                store.AppRate.Resize(-1, store.GridWidth + 1, -1, store.GridHeight + 1, std::int16_t{0});
            }
        });
    }
    state_.ResizingGrid = false;
}

void HeadCommands::DegreeOfRotation()
{
    Rot_Frm dialog(host_, store_.RotationStep, dialogParent_);
    if (RunModal(dialog) && dialog.Step())
        store_.RotationStep = *dialog.Step();
    editing_.FollowPointerAgain();
}

namespace {

// A number as a status text or a question shows it: "17.5", "0.5".
std::string Plain(float v)
{
    std::string text = Trim(NumberToText(v));
    if (text.rfind('.', 0) == 0)
        text.insert(0, "0");
    else if (text.rfind("-.", 0) == 0)
        text.insert(1, "0");
    return text;
}

std::string LengthText(const Store& store, float v)
{
    return Plain(v) + Trim(store.Units.LengthSymbol.Str());
}

std::string DivisionsText(float v)
{
    return Plain(v) + (v == 1.0f ? " division" : " divisions");
}

} // namespace

void HeadCommands::UseSpacingForFill(float across, float down, float rowOffset)
{
    const float unit = store_.UnitLength > 0 ? store_.UnitLength : 1.0f;
    HeadEditing& editing = state_.Editing;
    editing.FillAcrossStep = across / unit;
    editing.FillDownStep = down / unit;
    editing.RowOffset = rowOffset / unit;
    std::string text = "Use for Fill: " + LengthText(store_, across) + " across, " + LengthText(store_, down) + " down";
    if (rowOffset != 0)
        text += ", every other row shifted " + LengthText(store_, rowOffset);

    // Every head of a fill is snapped: distances that are not whole snapping
    // steps would not make the pattern the study rated.
    const std::vector<float> distances = {editing.FillAcrossStep, editing.FillDownStep, editing.RowOffset};
    if (!SnapHoldsDistances(store_.SnapStep, distances)) {
        const std::optional<float> holding = SnapStepHolding(distances);
        const float offered = holding.value_or(kSnapSteps[std::size(kSnapSteps) - 1]);
        std::string question = "Heads snap to " + DivisionsText(store_.SnapStep) + " (Divisions " +
                               Trim(FormatMask(store_.SnapStep, "0.0")) + "), which cannot hold " +
                               Plain(editing.FillAcrossStep) + " x " + Plain(editing.FillDownStep) + " divisions" +
                               (rowOffset != 0 ? " with rows shifted " + Plain(editing.RowOffset) : "") +
                               ": the fills would not place the pattern studied.\n\n";
        question +=
            holding ? "Snap to " + DivisionsText(offered) + " instead?"
                    : "No snapping holds them exactly. Snap to " + DivisionsText(offered) + ", the closest, instead?";
        if (offered < store_.SnapStep && ReportMessage(host_, question, MbYesNo | MbIconQuestion) == IdYes) {
            document_.Edit("Snapping", [offered](Store& store) { store.SnapStep = offered; });
        }
        text += SnapHoldsDistances(store_.SnapStep, distances)
                    ? "; snapping " + Trim(FormatMask(store_.SnapStep, "0.0"))
                    : "; snapped to " + Trim(FormatMask(store_.SnapStep, "0.0")) + ", off the pattern studied";
    }
    window_.SetStatusText(text);
}
