#pragma once

#include <functional>
#include <string>

#include "core/slot.h"
#include "layoutwin/window_modes.h"

// The main window's grid view as every command class works it: the mode, the
// status text, the tool's marks and the picture sized, drawn, arranged and
// captioned. Grid_Frm::BuildCommands fills it once; each command class names
// what else it needs of the window in a struct of its own.
struct GridWindow {
    std::function<void(WindowMode)> enterMode;
    // Into area mode with tool 0, as Clear, New and Open start it (Grid_Frm::ResetTools).
    std::function<void()> resetTools;
    // The progress and result text at the right of the tool bar.
    std::function<void(const std::string&)> setStatus;
    // The sprinkler of the slot's selected line loaded (Grid_Frm::LoadSlotSprinkler).
    std::function<void(Slot)> loadSlotSprinkler;
    std::function<void(bool)> setFillsEnabled;
    std::function<void(bool)> setArrowCursor; // else the cross
    // The picture sized at the layout's point size.
    std::function<void()> sizeGridPicture;
    std::function<void()> redrawGridBase;
    std::function<void()> drawOutlines;
    // The picture the area is read from: the grid base and the outlines.
    std::function<void()> drawAreaPicture;
    // Grid base, outlines and heads.
    std::function<void()> redrawLayout;
    std::function<void()> arrangeView;
    std::function<void()> scrollBarsToMinimum;
    std::function<void()> setGridCaption;
    std::function<void()> showGrid;
    // The grid takes the keys, where it is shown.
    std::function<void()> focusGrid;
};
