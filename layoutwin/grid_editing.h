#pragma once

#include <array>
#include <memory>

#include <QObject>

class AreaOutlineTool;
class Canvas;
class CommandWindow;
class GridPictureView;
class GridTool;
class Host;
class KeyboardCursor;
class LayoutDocument;
class QCursor;
class QWidget;
class ResultsView;
class SprinklerPanel;
class WindowToolBar;
struct Store;
struct ToolContext;
struct WindowState;

// The window side of the tools: the grid picture's presses, moves, releases,
// keys and double-clicks handed to the current tool (the area outline tools,
// the slot tools, the Eraser, the Pointer), the typed coordinates and Anchor,
// the choice of tool and the keyboard's cursor on the grid. A press is one
// step of the document's history.
class GridEditing : public QObject {
    Q_OBJECT
  public:
    // The controls it reads and shows on: the grid view, the tool bar, the
    // results view (the rate under the pointer) and the sprinkler panel (a
    // head's sprinkler changed by a double-click); `eraser` is the Eraser's
    // cursor as the window holds it.
    GridEditing(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                GridPictureView& view, WindowToolBar& toolBar, ResultsView& results, SprinklerPanel& panel,
                CommandWindow& window, QWidget& client, const QCursor& eraser, QObject* parent);
    ~GridEditing() override;

    // A press on the grid (button 1 left, 2 right, 0 typed or Insert) at
    // (x, y) in grid units; x and y come back snapped and clamped.
    void PlaceAt(int button, int shift, float& x, float& y);
    // "&Anchor" / "&Place": PlaceAt at the typed coordinates.
    void AnchorCommand();
    // Tool button i (0..7) clicked; the Tool menu's item `index` (0..10, the
    // mode's tools after its offset).
    void ToolClick(int i);
    void MenuToolClick(int index);
    void GridMouseMove(float x, float y);
    void GridMouseUp(float x, float y);
    void GridKeyDown(int key);
    void GridKeyTyped(int character);
    // Back from a dialog or another window: the preview left on the grid
    // cleared, and the pointer's position (and the preview there) shown when
    // it stands over the grid.
    void FollowPointerAgain();
    // A double-click while the Pointer holds a head: the panel shows that
    // head's slot; when it closes, the head takes the slot's sprinkler.
    void ChangePickedHead();

  private:
    // The tool that takes the grid's events now, or nullptr.
    GridTool* CurrentGridTool();
    ToolContext MakeToolContext();

    Store& store_;
    Host& host_;
    WindowState& state_;
    Canvas& canvas_;
    LayoutDocument& document_;
    GridPictureView& view_;
    WindowToolBar& toolBar_;
    ResultsView& results_;
    SprinklerPanel& panel_;
    CommandWindow& window_;
    const QCursor& eraser_;
    std::array<std::unique_ptr<AreaOutlineTool>, 8> areaTools_;
    std::array<std::unique_ptr<GridTool>, 8> headTools_;
    // The keyboard's own cursor on the grid while the pointer stays put.
    std::unique_ptr<KeyboardCursor> keyboardCursor_;
};
