/*
 * Lets the arrow keys move the grid position by one snapping step, scrolling instead when the
 * position is near an edge and the picture goes on beyond it. Step first tries to move the real
 * pointer; if that does not take, MoveTo keeps a position in at_, and later steps start from there
 * and leave the pointer alone. Only that second way returns a position, in the drawing's user
 * units, for the caller to act on. DrawMark draws a red cross at the last mouse position.
 */
#include "layoutwin/keyboard_cursor.h"

#include <QCursor>
#include <QScrollBar>
#include <QWidget>

#include "core/numtext.h"
#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"
#include "editing/placement.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/window_state.h"
#include "platform/canvas_widget.h"

KeyboardCursor::KeyboardCursor(QWidget& client, const GridPictureView& view, const QWidget& toolBar, const Store& store,
                               const WindowState& state, Canvas& canvas)
    : client_(client), view_(view), toolBar_(toolBar), store_(store), state_(state), canvas_(canvas)
{
}

std::optional<QPointF> KeyboardCursor::Step(int key)
{
    QScrollBar& hScroll = *view_.HorizontalBar();
    QScrollBar& vScroll = *view_.VerticalBar();
    const QPoint at = at_ ? *at_ : client_.mapFromGlobal(QCursor::pos());
    // A division as the screen shows it, at the zoom.
    const float p = static_cast<float>(view_.ShownCellPixels());
    // In screen pixels: a division shown 20 pixels wide with a snapping step of 0.5 moves the
    // position by 10.
    const float step = p * store_.SnapStep;
    float x = static_cast<float>(at.x());
    float y = static_cast<float>(at.y());
    auto scroll = [](QScrollBar& bar, int by) { bar.setValue(bar.value() + by); };
    switch (key) {
    case Qt::Key_Left:
        // Within one division of the edge the picture scrolls and the position stays; with the bar
        // at its minimum the key moves the position again.
        if (hScroll.isVisible() && x <= p && hScroll.value() > hScroll.minimum()) {
            scroll(hScroll, -1);
            return std::nullopt;
        }
        x -= step;
        break;
    case Qt::Key_Right:
        // The vertical bar's left side stands for the right edge: with the bar at 500 and
        // divisions of 20, scrolling starts beyond 480.
        if (hScroll.isVisible() && x > vScroll.x() - p && hScroll.value() < hScroll.maximum()) {
            scroll(hScroll, 1);
            return std::nullopt;
        }
        x += step;
        break;
    case Qt::Key_Up:
        // The top limit lies lower than one division: a tool bar 40 high and divisions of 20 give
        // 40 + 80 + 30 = 150.
        if (vScroll.isVisible() && y <= toolBar_.height() + 4 * p + 30 && vScroll.value() > vScroll.minimum()) {
            scroll(vScroll, -1);
            return std::nullopt;
        }
        y -= step;
        break;
    case Qt::Key_Down:
        if (vScroll.isVisible() && y > hScroll.y() - p && vScroll.value() < vScroll.maximum()) {
            scroll(vScroll, 1);
            return std::nullopt;
        }
        y += step;
        break;
    default:
        return std::nullopt;
    }
    // The pointer's move updates the read-out and the preview.
    const QPoint to(static_cast<int>(RoundHalfEven(x)), static_cast<int>(RoundHalfEven(y)));
    if (!at_) {
        QCursor::setPos(client_.mapToGlobal(to));
        // setPos reports no result, so the pointer is read back. A move refused, or cut short at
        // the edge of the screen, gives another point and leads to MoveTo.
        if (client_.mapFromGlobal(QCursor::pos()) == to)
            return std::nullopt;
    }
    // The window system keeps the pointer where the user left it: the keys
    // move a cursor of their own.
    return MoveTo(to);
}

QPointF KeyboardCursor::MoveTo(QPoint at)
{
    // Kept in the client's pixels, the units Step reckons in; only the returned value is
    // converted. Setting it also stops Step from trying the real pointer.
    at_ = at;
    const CanvasWidget& drawing = *view_.Drawing();
    return drawing.UserPositionAt(drawing.mapFrom(&client_, at));
}

void KeyboardCursor::DrawMark()
{
    float x = state_.LastMouseX;
    float y = state_.LastMouseY;
    ClampToField(store_, x, y);
    // Converted before the switch to pixel scale, so the arms of the cross keep their length in
    // pixels at every zoom.
    const QPoint c = canvas_.ToDevice(x, y);
    const bool persistent = canvas_.Persistent();
    canvas_.SetPersistent(false);
    canvas_.SetPixelScale();
    canvas_.Line(c.x() - 4, c.y(), c.x() + 5, c.y(), qRgb(255, 0, 0));
    canvas_.Line(c.x(), c.y() - 4, c.x(), c.y() + 5, qRgb(255, 0, 0));
    // The grid scale and the persistent flag are put back, since later drawing in grid units would
    // otherwise be taken as pixels.
    ApplyGridScale(store_, GridViewOf(store_), canvas_);
    canvas_.SetPersistent(persistent);
}
