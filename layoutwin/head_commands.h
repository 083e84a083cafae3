#pragma once

#include <functional>
#include <string>

#include "core/slot.h"
#include "layoutwin/window_modes.h"
#include "layoutwin/window_state.h"

class Canvas;
class EditHistory;
class Host;
class QWidget;
struct Store;

// What the heads-mode commands need of the main window.
struct HeadCommandWindow {
    std::function<void(WindowMode)> enterMode;
    std::function<void(const std::string&)> setStatus;
    // The sprinkler of the slot's selected line loaded (Grid_Frm::LoadSlotSprinkler).
    std::function<void(Slot)> loadSlotSprinkler;
    std::function<void(bool)> setFillsEnabled;
    std::function<void()> setCrossCursor;
    // The grid takes the keys, where it is shown.
    std::function<void()> focusGrid;
    // A press of the left button at (x, y) in grid units, as the mouse makes it.
    std::function<void(float&, float&)> placeAt;
    // Back from a dialog: the grid follows the pointer again.
    std::function<void()> followPointerAgain;
    std::function<void()> sizeGridPicture;
    std::function<void()> redrawGridBase;
    std::function<void()> drawOutlines;
    std::function<void()> redrawLayout;
    std::function<void()> arrangeView;
    std::function<void()> setGridCaption;
    std::function<void()> showGrid;
    // Into area mode with tool 0 (Grid_Frm::ResetTools).
    std::function<void()> resetTools;
    std::function<void()> scrollBarsToMinimum;
};

// The commands that edit the layout on the grid: Clear, Draw Sprinklers, the
// fills, the run-time list, the Grid command and the rotation step. Each
// command that changes the layout is one step of the undo history. Their
// dialogs belong to `dialogParent`.
class HeadCommands {
  public:
    HeadCommands(Store& store, Host& host, WindowState& state, Canvas& canvas, EditHistory& history,
                 QWidget* dialogParent, HeadCommandWindow window);

    // Clear: the heads of a layout in heads mode, else its outlines.
    void Clear();
    // Draw Sprinklers: the irrigated area read back from the picture, then
    // heads mode with the first slot that holds a sprinkler as the tool.
    void DetermineArea();
    // The fills: 0 Across, 1 Down, 2 Across and Down, each after its dialog.
    void Fill(int kind);
    // Edit ▸ Run Time: the list of the heads and their run times.
    void RunTime();
    // Edit ▸ Grid: the grid-size dialog for the open layout.
    void Grid();
    // Fill ▸ Degree of Rotation.
    void DegreeOfRotation();

  private:
    Store& store_;
    Host& host_;
    WindowState& state_;
    Canvas& canvas_;
    EditHistory& history_;
    QWidget* dialogParent_;
    HeadCommandWindow window_;
};
