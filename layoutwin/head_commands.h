#pragma once

#include "layoutwin/window_state.h"

class Canvas;
class CommandWindow;
class GridEditing;
class GridPictureView;
class LayoutDocument;
class Host;
class QWidget;
struct Store;

// The commands that edit the layout on the grid: Clear, Draw Sprinklers, the
// fills, the run-time list, the Grid command and the rotation step. Each
// command that changes the layout is one step of the undo history. Their
// dialogs belong to `dialogParent`.
class HeadCommands {
  public:
    HeadCommands(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                 QWidget* dialogParent, GridPictureView& view, GridEditing& editing, CommandWindow& window);

    // Clear: the heads of a layout in heads mode, else its outlines.
    void Clear();
    // Draw Sprinklers: the irrigated area read back from the picture, then
    // heads mode with the first slot that holds a sprinkler as the tool.
    void DetermineArea();
    // Fill ▸ Across, Down, Across and Down, each after its dialog.
    void FillAcross();
    void FillDown();
    void FillAcrossAndDown();
    // Edit ▸ Run Time: the list of the heads and their run times.
    void RunTime();
    // Edit ▸ Grid: the grid-size dialog for the open layout.
    void Grid();
    // Fill ▸ Degree of Rotation.
    void DegreeOfRotation();
    // Use for Fill of the spacing study: the fill steps across and down and
    // the row offset of Fill Across and Down, given in the length unit, in
    // grid units; a snapping step that cannot hold them is offered to change.
    void UseSpacingForFill(float across, float down, float rowOffset);

  private:
    enum class FillKind { Across, Down, AcrossAndDown };
    void Fill(FillKind kind);

    Store& store_;
    Host& host_;
    WindowState& state_;
    Canvas& canvas_;
    LayoutDocument& document_;
    QWidget* dialogParent_;
    GridPictureView& view_;
    GridEditing& editing_;
    CommandWindow& window_;
};
