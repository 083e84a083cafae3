#pragma once

#include <string>

#include "core/slot.h"
#include "layoutwin/edit_history.h"
#include "layoutwin/window_modes.h"

// What the command classes and the head tools ask of the main window itself:
// its mode, the status text, the palette's slots and menu marks, the fills,
// the results screen and the Eraser's cursor. The grid picture they reach as
// the GridPictureView, the grid's presses and the tools as GridEditing, the
// layout as the LayoutDocument.
class CommandWindow {
  public:
    virtual void EnterMode(WindowMode mode) = 0;
    // Into area mode with tool 0, as Clear, New and Open start it.
    virtual void ResetTools() = 0;
    // The progress and result text at the right of the tool bar.
    virtual void SetStatusText(const std::string& text) = 0;
    // The sprinkler of the slot's selected line loaded into the slot.
    virtual void LoadSlotSprinkler(Slot slot) = 0;
    // The lists of a settings file read shown and their sprinklers loaded.
    virtual void ShowStoredSprinklers() = 0;
    // The menu marks follow the store's options.
    virtual void ApplyMenuMarks() = 0;
    // The fills offered, or not (nothing placed yet to fill from).
    virtual void SetFillsEnabled(bool on) = 0;
    // The editing marks a history step keeps.
    virtual EditingMark CurrentEditingMark() const = 0;
    // The grid picture and the buttons of the results view shown or hidden together.
    virtual void ShowResultsScreen(bool shown) = 0;
    // The Eraser's cursor over the grid, unless the sprinkler panel is up.
    virtual void ShowEraserCursor() = 0;

  protected:
    ~CommandWindow() = default;
};
