#pragma once

class Canvas;
class Host;
struct Store;
struct WindowState;

// What a tool works on: the layout, the grid picture, the Host for messages,
// and the window's state. What a press changes in the layout becomes a step of
// the window's undo history.
struct ToolContext {
    Store& store;
    Canvas& canvas;
    Host& host;
    WindowState& state;
};

// One tool of the tool bar and the Tool menu. The window snaps, clamps and
// shows the position first and then hands the event to the current tool.
// Positions are in grid units.
class GridTool {
  public:
    virtual ~GridTool() = default;

    // A press at the snapped and clamped (x, y): button 1 left, 2 right, 0 typed
    // coordinates or the Insert key.
    virtual void Press(ToolContext& context, int button, float x, float y) = 0;
    // The mouse moved to the unsnapped (x, y). False: the tool has dealt with
    // it, and the position read-out and the preview are left as they are.
    virtual bool Move(ToolContext& /*context*/, float /*x*/, float /*y*/) { return true; }
    // The mouse button went up at the unsnapped (x, y).
    virtual void Release(ToolContext& /*context*/, float /*x*/, float /*y*/) {}
    // A character typed on the grid (Ctrl+R is 18); true when the tool used it.
    virtual bool Key(ToolContext& /*context*/, int /*character*/) { return false; }
    // The preview on the temporary layer at the snapped and clamped (x, y).
    virtual void Preview(ToolContext& /*context*/, float /*x*/, float /*y*/) {}
};
