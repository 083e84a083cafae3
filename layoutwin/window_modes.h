#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "layoutwin/window_state.h"

// What each mode of the main window shows, enables and captions. The window
// applies a mode's row in one place (Grid_Frm::EnterMode); commands learn the
// mode from WindowState::Mode, never from a caption.

// The role of a tool-bar button whose caption and action change with the mode.
enum class ButtonRole {
    Hidden,
    Clear, // "C&lear": Clear
    Print, // "&Print": the reports of the results view
    Done,  // "&Done": the analysis
    Exit,  // "E&xit": closes the window
};

// Where Cmd_Clear and Cmd_Close (and the results buttons) sit in the tool bar.
enum class ButtonRow {
    AfterDrawSprinklers, // Cmd_Clear at the right edge of Cmd_Spr, Cmd_Close after it
    AfterHeadTools,      // Cmd_Clear at the right edge of Img_Tools(7), Cmd_Close after it
    Results,             // Cmd_Close at the left edge, then Cmd_Clear, Cmd_Copy, Cmd_SC
};

struct ModeLook {
    bool startScreen;    // Img_ZIR, Img_Lyt, Cmd_New
    bool toolBar;        // Pic_ToolBar
    bool grid;           // Pic_Grid
    bool gridCaption;    // Lbl_Grid
    bool scrollBars;     // HScroll1, VScroll1 and the corner boxes, where the picture needs them
    bool toolButtons;    // Img_Tools(0..7)
    int toolCount;       // tools in the set: 3 area tools or 8 head tools
    int toolSetOffset;   // tool button i stands for Mnu_Spr(i + offset)
    int toolHelp;        // help context of the tool buttons
    bool drawSprinklers; // Cmd_Spr
    ButtonRole clearRole;
    ButtonRole closeRole;
    ButtonRow buttonRow;
    bool coordinates; // Pic_XY
    const char* anchorCaption;
    int anchorHelp;
    bool resultsButtons; // Cmd_Copy, Cmd_SC
    bool rateLine;       // Lbl_Xy(1)
    // Menus shown.
    bool editMenu, toolMenu, fillMenu, unitsMenu;
};

const ModeLook& LookOf(WindowMode mode);

// The caption of a role ("" for Hidden).
const char* RoleCaption(ButtonRole role);

// Whether a command is enabled in a mode: on, off, or left as the commands set
// it (Undo and Redo follow the history, the fills what there is to fill from).
// Each command of the window's action table (layoutwin/window_actions.h) says
// it for every mode.
enum class Avail : std::uint8_t { Off, On, Keep };

// Enabled or not in `mode`, by WindowMode; nullopt when the commands decide (Keep).
std::optional<bool> EnabledInMode(const std::array<Avail, 4>& in, WindowMode mode);
