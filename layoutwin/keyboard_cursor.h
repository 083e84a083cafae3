#pragma once

#include <optional>

#include <QPoint>
#include <QPointF>

class Canvas;
class GridPictureView;
class QWidget;
struct Store;
struct WindowState;

// The cursor-step keys on the grid view: each arrow moves the mouse pointer
// by one snapping step, or scrolls the view within a division of its edges.
// Where the window system keeps the pointer where the user left it
// (Wayland), the keys move a cursor of their own, a small cross drawn on the
// grid, until the mouse moves again.
class KeyboardCursor {
  public:
    // Positions are in the pixels of the client area, whose left edge is the
    // view's; `toolBar` stands above the view.
    KeyboardCursor(QWidget& client, const GridPictureView& view, const QWidget& toolBar, const Store& store,
                   const WindowState& state, Canvas& canvas);

    // One step of arrow key `key`. When the keys' own cursor moved, the grid
    // position it reached, which the window moves to as the mouse would
    // before DrawMark.
    std::optional<QPointF> Step(int key);
    // The small cross at the grid's last position, over whatever the move drew.
    void DrawMark();
    // The mouse leads again.
    void Reset() { at_.reset(); }

  private:
    // The keys' cursor at `at`; its position on the grid.
    QPointF MoveTo(QPoint at);

    QWidget& client_;
    const GridPictureView& view_;
    const QWidget& toolBar_;
    const Store& store_;
    const WindowState& state_;
    Canvas& canvas_;
    // Where the keys' cursor stands while the pointer stays put.
    std::optional<QPoint> at_;
};
