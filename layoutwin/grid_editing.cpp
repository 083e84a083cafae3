// Presses, moves and keys on the grid picture, the typed coordinates, the
// corner boxes and the choice of tool: the window side of the tools.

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
#include "layoutwin/layout_document.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/results_view.h"
#include "layoutwin/sprinkler_panel.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"

namespace {

QString PositionText(float v)
{
    return QString::fromStdString(FormatMask(v, "##0.0"));
}

// The name of the step a press makes, by what it changed.
QString PressStepName(bool heads, int tool, int button, const LayoutEdit& edit)
{
    if (heads)
        return QString::fromLatin1(tool == kEraserTool ? "Erase Head" : "Place Head");
    if (button == 2)
        return QString::fromLatin1(edit.Polygons.After.size() < edit.Polygons.Before.size() ? "Take Back Outline"
                                                                                            : "Take Back Point");
    return QString::fromLatin1(edit.Polygons.After.size() > edit.Polygons.Before.size() ? "Close Outline"
                                                                                        : "Outline Point");
}

} // namespace

GridTool* Grid_Frm::CurrentGridTool()
{
    if (state_.Mode == WindowMode::Area && state_.CurrentTool >= 0 &&
        state_.CurrentTool < static_cast<int>(areaTools_.size()))
        return areaTools_[static_cast<std::size_t>(state_.CurrentTool)].get();
    if (state_.Mode == WindowMode::Heads && state_.CurrentTool >= 0 &&
        state_.CurrentTool < static_cast<int>(headTools_.size()))
        return headTools_[static_cast<std::size_t>(state_.CurrentTool)].get();
    return nullptr;
}

ToolContext Grid_Frm::MakeToolContext()
{
    return ToolContext{store_, canvas_, host_, state_};
}

void Grid_Frm::PlaceAt(int button, int /*shift*/, float& x, float& y)
{
    if (ShowsResults(state_))
        return;
    const bool heads = AreaDetermined(state_);
    const int tool = state_.CurrentTool;
    // The tools draw what their press did, but for the Eraser: the grid view draws the layout without its head.
    const EditHistory::Step step(
        document_->History(),
        [heads, tool, button](const LayoutEdit& edit) { return PressStepName(heads, tool, button, edit); },
        !(heads && tool == kEraserTool));
    SnapAndClamp(store_, x, y);
    txtX_->setText(PositionText(x));
    txtY_->setText(PositionText(y));
    if (GridTool* tool = CurrentGridTool()) {
        ToolContext context = MakeToolContext();
        tool->Press(context, button, x, y);
    }
}

void Grid_Frm::AnchorCommand()
{
    // A number beyond the single range is refused with the overflow message.
    float x = EntrySingle(txtX_->text());
    float y = EntrySingle(txtY_->text());
    PlaceAt(0, 0, x, y);
    txtX_->setFocus();
}

void Grid_Frm::ToolClick(int i)
{
    if (!view_->Frame()->isHidden())
        view_->Frame()->setFocus();
    // The tool in use chosen again changes nothing: its slot keeps its turn,
    // and the fills keep their distances (those of Use for Fill too).
    if (i == state_.CurrentTool && state_.Mode != WindowMode::StartScreen) {
        ShowCurrentTool();
        return;
    }
    const std::optional<Slot> slot = SlotOfTool(i);
    if (AreaDetermined(state_) && slot && store_.Slots[SlotIndex(*slot)].ListIndexField < 0) {
        ReportMessage(host_, "No sprinkler selected");
        ShowCurrentTool();
        return;
    }
    state_.CurrentTool = static_cast<std::int16_t>(i);
    ShowCurrentTool();
    if (!slot)
        SetStatusText("");
    else if (AreaDetermined(state_))
        LoadSlotSprinkler(*slot);
    canvas_.Clear();
    if (slot) {
        state_.Editing.FillAcrossStep = SlotFillStep(store_, *slot);
        state_.Editing.FillDownStep = state_.Editing.FillAcrossStep;
        state_.Editing.RowOffset = 0;
    }
    view_->Drawing()->setCursor(i == kPointerTool ? Qt::ArrowCursor : Qt::CrossCursor);
}

void Grid_Frm::ToolBarPress(float position)
{
    // Only the eight button positions stand for tools; the rest of the bar is empty.
    const double i = std::floor(position);
    if (i < 0 || i > 7)
        return;
    ToolClick(static_cast<int>(i));
}

void Grid_Frm::MenuToolClick(int index)
{
    canvas_.Clear();
    const int tool = index - LookOf(state_.Mode).toolSetOffset;
    if (tool >= 0 && tool <= 7)
        ToolClick(tool);
    // The menu item toggled itself; the marks follow the tool actually current.
    ShowCurrentTool();
}

void Grid_Frm::GridMouseMove(float x, float y)
{
    if (ShowsResults(state_)) {
        results_->ShowRateAt(x, y);
        return;
    }
    if (!frmSprs_->isHidden())
        return;
    if (!state_.Editing.Dragging)
        state_.Editing.DragSlot = SlotOfTool(state_.CurrentTool);
    if (AreaDetermined(state_) && state_.CurrentTool == kEraserTool) {
        view_->Drawing()->setCursor(eraserCursor_);
        return;
    }
    GridTool* tool = CurrentGridTool();
    ToolContext context = MakeToolContext();
    if (tool && !tool->Move(context, x, y))
        return;
    x = SnapPreview(store_.SnapStep, x);
    y = SnapPreview(store_.SnapStep, y);
    state_.LastMouseX = x;
    state_.LastMouseY = y;
    ClampToField(store_, x, y);
    txtX_->setText(PositionText(x));
    txtY_->setText(PositionText(y));
    if (tool)
        tool->Preview(context, x, y);
}

void Grid_Frm::GridMouseUp(float x, float y)
{
    // The end of a Pointer move.
    const EditHistory::Step step(document_->History(), "Move Head");
    if (GridTool* tool = CurrentGridTool()) {
        ToolContext context = MakeToolContext();
        tool->Release(context, x, y);
    }
}

void Grid_Frm::GridKeyTyped(int character)
{
    if (GridTool* tool = CurrentGridTool()) {
        ToolContext context = MakeToolContext();
        tool->Key(context, character);
    }
}

void Grid_Frm::GridKeyDown(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        if (view_->VerticalBar()->isVisible())
            view_->VerticalBar()->setValue(
                std::max(view_->VerticalBar()->minimum(), view_->VerticalBar()->value() - 10));
        return;
    case Qt::Key_PageDown:
        if (view_->VerticalBar()->isVisible())
            view_->VerticalBar()->setValue(
                std::min(view_->VerticalBar()->maximum(), view_->VerticalBar()->value() + 10));
        return;
    case Qt::Key_End:
        GrayBoxClick(0);
        return;
    case Qt::Key_Home:
        GrayBoxDoubleClick(0);
        return;
    default:
        break;
    }
    if (ShowsResults(state_))
        return;
    float x = state_.LastMouseX;
    float y = state_.LastMouseY;
    switch (key) {
    case Qt::Key_Insert:
        PlaceAt(0, 0, x, y);
        break;
    case Qt::Key_Delete:
        PlaceAt(2, 0, x, y);
        GridMouseMove(state_.LastMouseX, state_.LastMouseY);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        CursorStep(key);
        break;
    default:
        break;
    }
}

// One snapping step of the mouse pointer; within a division of the edge of the
// visible grid the view scrolls by one division instead. Edges are compared in
// the pixels of the window's client area, whose left edge is the view's.
void Grid_Frm::CursorStep(int key)
{
    const QPoint at = keyboardCursor_ ? *keyboardCursor_ : client_->mapFromGlobal(QCursor::pos());
    // A division as the screen shows it, at the zoom.
    const float p = static_cast<float>(view_->ShownCellPixels());
    const float step = p * store_.SnapStep;
    float x = static_cast<float>(at.x());
    float y = static_cast<float>(at.y());
    auto scroll = [](QScrollBar* bar, int by) { bar->setValue(bar->value() + by); };
    switch (key) {
    case Qt::Key_Left:
        if (view_->HorizontalBar()->isVisible() && x <= p &&
            view_->HorizontalBar()->value() > view_->HorizontalBar()->minimum())
            return scroll(view_->HorizontalBar(), -1);
        x -= step;
        break;
    case Qt::Key_Right:
        if (view_->HorizontalBar()->isVisible() && x > view_->VerticalBar()->x() - p &&
            view_->HorizontalBar()->value() < view_->HorizontalBar()->maximum())
            return scroll(view_->HorizontalBar(), 1);
        x += step;
        break;
    case Qt::Key_Up:
        if (view_->VerticalBar()->isVisible() && y <= picToolBar_->height() + 4 * p + 30 &&
            view_->VerticalBar()->value() > view_->VerticalBar()->minimum())
            return scroll(view_->VerticalBar(), -1);
        y -= step;
        break;
    case Qt::Key_Down:
        if (view_->VerticalBar()->isVisible() && y > view_->HorizontalBar()->y() - p &&
            view_->VerticalBar()->value() < view_->VerticalBar()->maximum())
            return scroll(view_->VerticalBar(), 1);
        y += step;
        break;
    default:
        return;
    }
    // The pointer's move updates the read-out and the preview.
    const QPoint to(static_cast<int>(RoundHalfEven(x)), static_cast<int>(RoundHalfEven(y)));
    if (!keyboardCursor_) {
        QCursor::setPos(client_->mapToGlobal(to));
        if (client_->mapFromGlobal(QCursor::pos()) == to)
            return;
    }
    // The window system keeps the pointer where the user left it (Wayland):
    // the keys move a cursor of their own.
    MoveKeyboardCursor(to);
}

void Grid_Frm::FollowPointerAgain()
{
    // The results view keeps the SC box on the temporary layer.
    if (view_->Frame()->isHidden() || ShowsResults(state_) || state_.Editing.Dragging)
        return;
    canvas_.Clear();
    const QPoint at = view_->Drawing()->mapFromGlobal(QCursor::pos());
    if (view_->Drawing()->rect().contains(at)) {
        const QPointF onGrid = view_->Drawing()->UserPositionAt(at);
        GridMouseMove(static_cast<float>(onGrid.x()), static_cast<float>(onGrid.y()));
    }
}

void Grid_Frm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded(host_, [this] { FollowPointerAgain(); });
}

void Grid_Frm::MoveKeyboardCursor(QPoint at)
{
    keyboardCursor_ = at;
    const QPointF onGrid = view_->Drawing()->UserPositionAt(view_->Drawing()->mapFrom(client_, at));
    GridMouseMove(static_cast<float>(onGrid.x()), static_cast<float>(onGrid.y()));
    // A small cross at the position the keys reached, over whatever the move drew.
    float x = state_.LastMouseX;
    float y = state_.LastMouseY;
    ClampToField(store_, x, y);
    const QPoint c = canvas_.ToDevice(x, y);
    const bool persistent = canvas_.Persistent();
    canvas_.SetPersistent(false);
    canvas_.SetPixelScale();
    canvas_.Line(c.x() - 4, c.y(), c.x() + 5, c.y(), qRgb(255, 0, 0));
    canvas_.Line(c.x(), c.y() - 4, c.x(), c.y() + 5, qRgb(255, 0, 0));
    ApplyGridScale(store_, GridViewOf(store_), canvas_);
    canvas_.SetPersistent(persistent);
}

void Grid_Frm::GrayBoxClick(int box)
{
    switch (box) {
    case 0: // the far corner of the field
        if (view_->HorizontalBar()->isVisible())
            view_->HorizontalBar()->setValue(view_->HorizontalBar()->maximum());
        if (view_->VerticalBar()->isVisible())
            view_->VerticalBar()->setValue(view_->VerticalBar()->maximum());
        break;
    case 1: // top
        view_->VerticalBar()->setValue(view_->VerticalBar()->minimum());
        break;
    case 2: // left end
        view_->HorizontalBar()->setValue(view_->HorizontalBar()->minimum());
        break;
    default:
        return;
    }
    view_->FollowScrollBars();
}

void Grid_Frm::GrayBoxDoubleClick(int box)
{
    switch (box) {
    case 0: // the origin
        if (view_->HorizontalBar()->isVisible())
            view_->HorizontalBar()->setValue(view_->HorizontalBar()->minimum());
        if (view_->VerticalBar()->isVisible())
            view_->VerticalBar()->setValue(view_->VerticalBar()->minimum());
        break;
    case 1: // right end
        if (view_->HorizontalBar()->isVisible())
            view_->HorizontalBar()->setValue(view_->HorizontalBar()->maximum());
        break;
    case 2: // bottom
        if (view_->VerticalBar()->isVisible())
            view_->VerticalBar()->setValue(view_->VerticalBar()->maximum());
        break;
    default:
        break;
    }
}

void Grid_Frm::GridDoubleClick()
{
    if (state_.Editing.PickedHead >= 0)
        ChangePickedHead();
}

void Grid_Frm::GridCaptionPressed()
{
    if (frmSprs_->isHidden() && state_.Mode == WindowMode::Heads && state_.CurrentTool == kEraserTool)
        view_->Drawing()->setCursor(eraserCursor_);
}
