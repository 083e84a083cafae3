// The window side of the tools: presses, moves and keys on the grid picture,
// the typed coordinates and the choice of tool.

#include "layoutwin/grid_editing.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "draw/grid_drawing.h"
#include "draw/outline_editing.h"
#include "editing/placement.h"
#include "layoutwin/area_tools.h"
#include "layoutwin/command_window.h"
#include "layoutwin/head_tools.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/keyboard_cursor.h"
#include "layoutwin/results_view.h"
#include "layoutwin/sprinkler_panel.h"
#include "layoutwin/window_tool_bar.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"

namespace {

// The name of the step a press makes, by what it changed.
QString PressStepName(bool heads, int tool, int button, const LayoutEdit& edit)
{
    if (heads)
        return QString::fromLatin1(tool == kEraserTool ? "Erase Head" : "Place Head");
    // A right press is named by the polygon count: 2 before and 1 after is an outline taken back,
    // 2 and 2 a point.
    if (button == 2)
        return QString::fromLatin1(edit.Polygons.After.size() < edit.Polygons.Before.size() ? "Take Back Outline"
                                                                                            : "Take Back Point");
    return QString::fromLatin1(edit.Polygons.After.size() > edit.Polygons.Before.size() ? "Close Outline"
                                                                                        : "Outline Point");
}

int ButtonCode(Qt::MouseButton button)
{
    // Other buttons reach PlaceAt() as 0, the code that AnchorCommand() and the Insert key pass.
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    // One bit for each key: Shift and Alt together give 1 + 4 = 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

GridEditing::GridEditing(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                         GridPictureView& view, WindowToolBar& toolBar, ResultsView& results, SprinklerPanel& panel,
                         CommandWindow& window, QWidget& client, const QCursor& eraser, QObject* parent)
    : QObject(parent), store_(store), host_(host), state_(state), canvas_(canvas), document_(document), view_(view),
      toolBar_(toolBar), results_(results), panel_(panel), window_(window), eraser_(eraser)
{
    // A tool's position in its array has to be its tool number, because CurrentGridTool() indexes
    // with CurrentTool directly.
    for (std::int16_t tool = 0; tool < static_cast<std::int16_t>(areaTools_.size()); ++tool)
        areaTools_[static_cast<std::size_t>(tool)] = std::make_unique<AreaOutlineTool>(tool);
    for (Slot slot : kAllSlots)
        headTools_[static_cast<std::size_t>(ToolOfSlot(slot))] = std::make_unique<HeadSlotTool>(slot, window_);
    headTools_[kEraserTool] = std::make_unique<EraserTool>(window_);
    headTools_[kPointerTool] = std::make_unique<PointerTool>(window_);
    keyboardCursor_ = std::make_unique<KeyboardCursor>(client, view_, *toolBar_.Bar(), store_, state_, canvas_);

    CanvasWidget* drawing = view_.Drawing();
    connect(drawing, &CanvasWidget::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y) {
                RunGuarded(host_, [&] {
                    // PlaceAt() writes the snapped position back through its references, so it
                    // needs variables; the result is not used here.
                    float fx = static_cast<float>(x);
                    float fy = static_cast<float>(y);
                    PlaceAt(ButtonCode(button), ShiftCode(modifiers), fx, fy);
                });
            });
    // Moves made by the arrow keys call GridMouseMove() directly and do not pass here, so they
    // keep the keyboard's cursor.
    connect(drawing, &CanvasWidget::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                keyboardCursor_->Reset(); // the mouse leads again
                RunGuarded(host_, [&] { GridMouseMove(static_cast<float>(x), static_cast<float>(y)); });
            });
    // A double-click on a head the Pointer picked changes its sprinkler.
    connect(drawing, &CanvasWidget::doubleClicked, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double, double) {
                RunGuarded(host_, [&] {
                    if (state_.Editing.PickedHead >= 0)
                        ChangePickedHead();
                });
            });
    connect(drawing, &CanvasWidget::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
                RunGuarded(host_, [&] { GridMouseUp(static_cast<float>(x), static_cast<float>(y)); });
            });
    connect(drawing, &CanvasWidget::keyDown, this,
            [this](int key, Qt::KeyboardModifiers) { RunGuarded(host_, [&] { GridKeyDown(key); }); });
    connect(drawing, &CanvasWidget::keyTyped, this,
            [this](QChar character) { RunGuarded(host_, [&] { GridKeyTyped(character.unicode()); }); });
    // The caption over the grid takes its own presses; the Eraser keeps its cursor there.
    connect(&view_, &GridPictureView::captionPressed, this, [this] {
        if (panel_.isHidden() && state_.Mode == WindowMode::Heads && state_.CurrentTool == kEraserTool)
            view_.Drawing()->setCursor(eraser_);
    });
    // Anchor, or Enter in the Y field; a tool position that no Tool menu item takes.
    connect(&toolBar_, &WindowToolBar::anchorRequested, this,
            [this] { RunGuarded(host_, [this] { AnchorCommand(); }); });
    connect(&toolBar_, &WindowToolBar::toolPressed, this,
            [this](int tool) { RunGuarded(host_, [&] { ToolClick(tool); }); });
}

// Defined here, where the tool classes are complete; the header only declares them, and unique_ptr
// needs the full type to delete one.
GridEditing::~GridEditing() = default;

// The same number means an outline tool in area mode and a head tool in heads mode. The other
// modes and numbers outside the array give nullptr, so each caller tests for it.
GridTool* GridEditing::CurrentGridTool()
{
    if (state_.Mode == WindowMode::Area && state_.CurrentTool >= 0 &&
        state_.CurrentTool < static_cast<int>(areaTools_.size()))
        return areaTools_[static_cast<std::size_t>(state_.CurrentTool)].get();
    if (state_.Mode == WindowMode::Heads && state_.CurrentTool >= 0 &&
        state_.CurrentTool < static_cast<int>(headTools_.size()))
        return headTools_[static_cast<std::size_t>(state_.CurrentTool)].get();
    return nullptr;
}

ToolContext GridEditing::MakeToolContext()
{
    return ToolContext{store_, canvas_, host_, state_};
}

void GridEditing::PlaceAt(int button, int /*shift*/, float& x, float& y)
{
    // Left before the step is opened, so a press on the results never reaches the history.
    if (ShowsResults(state_))
        return;
    // Mode and tool are read before the press, because the name is made when the step ends and the
    // press may have changed them by then.
    const bool heads = AreaDetermined(state_);
    const int tool = state_.CurrentTool;
    // The tools draw what their press did, but for the Eraser: the grid view draws the layout without its head.
    const EditHistory::Step step(
        document_.History(),
        [heads, tool, button](const LayoutEdit& edit) { return PressStepName(heads, tool, button, edit); },
        !(heads && tool == kEraserTool));
    // Snapped and clamped before anything else, so that the coordinate fields show the same
    // position the tool is given.
    SnapAndClamp(store_, x, y);
    toolBar_.ShowPosition(x, y);
    // Inside this block `tool` is the tool object and hides the number of the same name above.
    if (GridTool* tool = CurrentGridTool()) {
        ToolContext context = MakeToolContext();
        tool->Press(context, button, x, y);
    }
}

void GridEditing::AnchorCommand()
{
    // A number beyond the single range is refused with the overflow message.
    float x = EntrySingle(toolBar_.XField()->text());
    float y = EntrySingle(toolBar_.YField()->text());
    // Button 0 stands for a typed press; in area mode PressStepName() names it as it does a left
    // one.
    PlaceAt(0, 0, x, y);
    toolBar_.XField()->setFocus();
}

void GridEditing::ToolClick(int i)
{
    if (!view_.Frame()->isHidden())
        view_.Frame()->setFocus();
    // The tool in use chosen again changes nothing: its slot keeps its turn,
    // and the fills keep their distances (those of Use for Fill too).
    if (i == state_.CurrentTool && state_.Mode != WindowMode::StartScreen) {
        toolBar_.ShowCurrentTool();
        return;
    }
    const std::optional<Slot> slot = SlotOfTool(i);
    // Once the area is determined a slot needs a sprinkler: list index 0 passes, -1 is refused.
    // While the area is being drawn, the same numbers choose outline tools and no sprinkler is
    // asked for.
    if (AreaDetermined(state_) && slot && store_.Slots[SlotIndex(*slot)].ListIndexField < 0) {
        ReportMessage(host_, "No sprinkler selected");
        // CurrentTool has not been changed yet, so this sets the marks back to the tool still in
        // use.
        toolBar_.ShowCurrentTool();
        return;
    }
    state_.CurrentTool = static_cast<std::int16_t>(i);
    toolBar_.ShowCurrentTool();
    if (!slot)
        window_.SetStatusText("");
    else if (AreaDetermined(state_))
        window_.LoadSlotSprinkler(*slot);
    // Takes away the preview of the former tool; the next move draws the new one's.
    canvas_.Clear();
    if (slot) {
        // A slot tool starts with equal distances across and down and with unshifted rows. A tool
        // without a slot leaves the last distances standing.
        state_.Editing.FillAcrossStep = SlotFillStep(store_, *slot);
        state_.Editing.FillDownStep = state_.Editing.FillAcrossStep;
        state_.Editing.RowOffset = 0;
    }
    // The Eraser gets the cross here too; GridMouseMove() gives it its own cursor at the next move
    // in heads mode.
    view_.Drawing()->setCursor(i == kPointerTool ? Qt::ArrowCursor : Qt::CrossCursor);
}

void GridEditing::MenuToolClick(int index)
{
    canvas_.Clear();
    // Were the offset 3, item 5 would be tool 2, while item 1 would give -2 and be ignored.
    const int tool = index - LookOf(state_.Mode).toolSetOffset;
    if (tool >= 0 && tool <= 7)
        ToolClick(tool);
    // The menu item toggled itself; the marks follow the tool actually current.
    toolBar_.ShowCurrentTool();
}

void GridEditing::GridMouseMove(float x, float y)
{
    // In the results view a move shows the rate there and goes no further: no tool is asked and
    // LastMouseX and LastMouseY stay as they were.
    if (ShowsResults(state_)) {
        results_.ShowRateAt(x, y);
        return;
    }
    if (!panel_.isHidden())
        return;
    // During a drag DragSlot is left alone, so that it does not turn to the current tool's slot
    // halfway through.
    if (!state_.Editing.Dragging)
        state_.Editing.DragSlot = SlotOfTool(state_.CurrentTool);
    // The Eraser stops here: it has no preview, and the coordinate fields keep their values.
    if (AreaDetermined(state_) && state_.CurrentTool == kEraserTool) {
        view_.Drawing()->setCursor(eraser_);
        return;
    }
    GridTool* tool = CurrentGridTool();
    ToolContext context = MakeToolContext();
    // Move() is called with the position before snapping and can end the handling by returning
    // false; Preview() gets the snapped and clamped one.
    if (tool && !tool->Move(context, x, y))
        return;
    x = SnapPreview(store_.SnapStep, x);
    y = SnapPreview(store_.SnapStep, y);
    // Kept before the clamp, so the stored position may lie outside the field. Insert and Delete
    // start from it, and PlaceAt() clamps it for them.
    state_.LastMouseX = x;
    state_.LastMouseY = y;
    ClampToField(store_, x, y);
    toolBar_.ShowPosition(x, y);
    if (tool)
        tool->Preview(context, x, y);
}

// Every release opens a step, but one that changed nothing in the layout leaves no difference and
// so records nothing.
void GridEditing::GridMouseUp(float x, float y)
{
    // The end of a Pointer move.
    const EditHistory::Step step(document_.History(), "Move Head");
    if (GridTool* tool = CurrentGridTool()) {
        ToolContext context = MakeToolContext();
        tool->Release(context, x, y);
    }
}

void GridEditing::GridKeyTyped(int character)
{
    // No step is opened here: a change made by a tool's Key() enters the history only if a step is
    // opened further down.
    if (GridTool* tool = CurrentGridTool()) {
        ToolContext context = MakeToolContext();
        tool->Key(context, character);
    }
}

void GridEditing::GridKeyDown(int key)
{
    // The scrolling and zooming keys come before the test for the results view, so they work there
    // as well.
    switch (key) {
    case Qt::Key_PageUp:
        // Ten units a press, held at the end of the range: from 4 with a minimum of 0, max(0, -6)
        // gives 0.
        if (view_.VerticalBar()->isVisible())
            view_.VerticalBar()->setValue(std::max(view_.VerticalBar()->minimum(), view_.VerticalBar()->value() - 10));
        return;
    case Qt::Key_PageDown:
        if (view_.VerticalBar()->isVisible())
            view_.VerticalBar()->setValue(std::min(view_.VerticalBar()->maximum(), view_.VerticalBar()->value() + 10));
        return;
    case Qt::Key_End:
        view_.GrayBoxClick(0);
        return;
    case Qt::Key_Home:
        view_.GrayBoxDoubleClick(0);
        return;
    default:
        break;
    }
    if (ShowsResults(state_))
        return;
    // Copies, because PlaceAt() writes through its references and the stored pointer position is
    // not to change with it.
    float x = state_.LastMouseX;
    float y = state_.LastMouseY;
    switch (key) {
    case Qt::Key_Insert:
        PlaceAt(0, 0, x, y);
        break;
    case Qt::Key_Delete:
        // 2 is the right button's code, so Delete does what a right click at the last pointer
        // position does.
        PlaceAt(2, 0, x, y);
        // A move to the same place draws the preview again for the layout as the deletion left it.
        GridMouseMove(state_.LastMouseX, state_.LastMouseY);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // One snapping step of the pointer, or of the keys' own cursor, whose
        // move is the mouse's; at the view's edges a scroll.
        if (const std::optional<QPointF> to = keyboardCursor_->Step(key)) {
            GridMouseMove(static_cast<float>(to->x()), static_cast<float>(to->y()));
            // The move may redraw the preview, so the mark goes on after it.
            keyboardCursor_->DrawMark();
        }
        break;
    default:
        break;
    }
}

void GridEditing::FollowPointerAgain()
{
    // The results view keeps the SC box on the temporary layer.
    if (view_.Frame()->isHidden() || ShowsResults(state_) || state_.Editing.Dragging)
        return;
    canvas_.Clear();
    // The cursor is taken from screen pixels to the widget's own, in which rect() is measured, and
    // then to the grid units GridMouseMove() expects. With the pointer elsewhere, the grid just
    // stays cleared.
    const QPoint at = view_.Drawing()->mapFromGlobal(QCursor::pos());
    if (view_.Drawing()->rect().contains(at)) {
        const QPointF onGrid = view_.Drawing()->UserPositionAt(at);
        GridMouseMove(static_cast<float>(onGrid.x()), static_cast<float>(onGrid.y()));
    }
}

void GridEditing::ChangePickedHead()
{
    panel_.ChangePickedHead(state_.Editing.PickedHead);
}
