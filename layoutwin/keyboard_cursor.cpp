#include "layoutwin/keyboard_cursor.h"

#include <QCursor>
#include <QScrollBar>
#include <QWidget>

#include "core/numtext.h"
#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"
#include "editing/placement.h"
#include "layoutwin/window_state.h"
#include "platform/canvas_widget.h"

KeyboardCursor::KeyboardCursor(QWidget& client, CanvasWidget& drawing, QScrollBar& hScroll, QScrollBar& vScroll,
                               const QWidget& toolBar, const Store& store, const WindowState& state, Canvas& canvas)
    : client_(client), drawing_(drawing), hScroll_(hScroll), vScroll_(vScroll), toolBar_(toolBar), store_(store),
      state_(state), canvas_(canvas)
{
}

std::optional<QPointF> KeyboardCursor::Step(int key, int cellPixels)
{
    const QPoint at = at_ ? *at_ : client_.mapFromGlobal(QCursor::pos());
    // A division as the screen shows it, at the zoom.
    const float p = static_cast<float>(cellPixels);
    const float step = p * store_.SnapStep;
    float x = static_cast<float>(at.x());
    float y = static_cast<float>(at.y());
    auto scroll = [](QScrollBar& bar, int by) { bar.setValue(bar.value() + by); };
    switch (key) {
    case Qt::Key_Left:
        if (hScroll_.isVisible() && x <= p && hScroll_.value() > hScroll_.minimum()) {
            scroll(hScroll_, -1);
            return std::nullopt;
        }
        x -= step;
        break;
    case Qt::Key_Right:
        if (hScroll_.isVisible() && x > vScroll_.x() - p && hScroll_.value() < hScroll_.maximum()) {
            scroll(hScroll_, 1);
            return std::nullopt;
        }
        x += step;
        break;
    case Qt::Key_Up:
        if (vScroll_.isVisible() && y <= toolBar_.height() + 4 * p + 30 && vScroll_.value() > vScroll_.minimum()) {
            scroll(vScroll_, -1);
            return std::nullopt;
        }
        y -= step;
        break;
    case Qt::Key_Down:
        if (vScroll_.isVisible() && y > hScroll_.y() - p && vScroll_.value() < vScroll_.maximum()) {
            scroll(vScroll_, 1);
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
        if (client_.mapFromGlobal(QCursor::pos()) == to)
            return std::nullopt;
    }
    // The window system keeps the pointer where the user left it: the keys
    // move a cursor of their own.
    return MoveTo(to);
}

QPointF KeyboardCursor::MoveTo(QPoint at)
{
    at_ = at;
    return drawing_.UserPositionAt(drawing_.mapFrom(&client_, at));
}

void KeyboardCursor::DrawMark()
{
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
