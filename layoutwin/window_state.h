#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "draw/grid_drawing.h"
#include "editing/placement.h"

// The main window's own state: the mode it is in, the current tool, the status
// text and what the window remembers between events. None of it belongs to
// the layout; the engine never sees it.

// The four modes of the main window, in the order a layout goes through them.
enum class WindowMode {
    StartScreen, // before New or Open
    Area,        // drawing the outlines of what is not irrigated
    Heads,       // the area is determined; heads are placed
    Results,     // the analysis has run; the densogram is shown
};

// The tool numbers (kEraserTool, kPointerTool) are those of editing/placement.h.

struct WindowState {
    WindowMode Mode = WindowMode::StartScreen;
    std::int16_t CurrentTool = 0;
    // The grid-size dialog was opened for the current layout (the Grid
    // command) rather than for a new one.
    bool ResizingGrid = false;
    // The progress and result text at the right of the tool bar.
    std::string StatusText;

    Slot ActiveSlot = Slot::QuarterCircle;
    std::array<std::int16_t, kSlotCount> SlotArcs{90, 180, 0, 360, 180, 360};
    std::int16_t SearchArc = 90;
    // The view the grid picture was last sized in: the store's point size
    // while editing, the results view's own after Done. The scroll bars, the
    // zoom and the keyboard steps measure the picture in it.
    GridView PictureView;
    // Where the grid picture sits in the window, in pixels.
    float GridLeft = 10;
    float GridTop = 30;
    // The last snapped mouse position before clamping (Insert, Delete).
    float LastMouseX = 0;
    float LastMouseY = 0;
    bool AuxLibraryLoaded = false;
    // The picture's display scale (each picture pixel Zoom × Zoom), and
    // whether it follows the window (Zoom to Fit).
    int Zoom = 1;
    bool ZoomFit = false;
    // The editing view's zoom, kept while the results view (which starts at
    // Zoom to Fit) is shown.
    int EditingZoom = 1;
    bool EditingZoomFit = false;

    HeadEditing Editing;
};

// The area is determined: heads are placed on it, or their results are shown.
// The window asks this about its tools, commands and menus, not the store's
// HeadsMode: that flag is the layout's (its file and its undo history keep
// it), which the window follows after an Open, an undo or a redo, which
// entering heads mode raises, and by which Clear chooses what to take away.
inline bool AreaDetermined(const WindowState& state)
{
    return state.Mode == WindowMode::Heads || state.Mode == WindowMode::Results;
}

// The analysis has run and its results are shown: nothing on the grid is edited.
inline bool ShowsResults(const WindowState& state)
{
    return state.Mode == WindowMode::Results;
}
