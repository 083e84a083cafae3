#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "layoutwin/window_modes.h"

class Grid_Frm;
class QPushButton;

// The commands of the main window, one entry each (Grid_Frm::Actions,
// layoutwin/grid_frm_actions.cpp): the menus are built from the table, the
// buttons that run a command are bound to its action, and the mode table is
// applied action by action. A new command is one more entry.

// The menus in the order of the menu bar; None: the command has a button only.
enum class MenuOf : std::uint8_t { None, File, Edit, Tool, Fill, Units, View, Help };

// The actions whose state something else sets than the mode table: a check
// mark, a caption, the enabled state (the menus keep these).
enum class KeptAction : std::uint8_t {
    None,
    Undo,
    Redo,
    FillAcross,
    FillDown,
    FillAcrossAndDown,
    AutoRotate,
    OutsidePlacement,
    English,
    Metric,
    ZoomToFit,
    Count
};
inline constexpr std::size_t kKeptActionCount = static_cast<std::size_t>(KeptAction::Count);

struct WindowAction {
    const char* name;    // the objectName of the menu item ("Mnu_Save(0)")
    const char* caption; // with its access key ("&Save")
    MenuOf menu = MenuOf::None;
    // The keys, the first shown in the menu; nullptr: none. They act while
    // any of the window's controls has the focus.
    std::array<const char*, 2> keys{};
    // Enabled by WindowMode (start, area, heads, results); Keep: as the
    // commands set it (Undo and Redo follow the history, the fills what there
    // is to fill from).
    std::array<Avail, 4> in{Avail::On, Avail::On, Avail::On, Avail::On};
    void (*run)(Grid_Frm&) = nullptr; // the handler, behind the command boundary
    int help = 0;                     // help context; 0: the menu's
    const char* lineBefore = nullptr; // a separator before the item, named so
    bool checkable = false;
    // Which of the kept actions it is, when something else sets its state.
    KeptAction kept = KeptAction::None;
    // The Tool menu's item of tool `tool` (kept in the menus' list of tools).
    int tool = -1;
    // The button that runs the command too, as the window reaches it; its
    // enabled state follows the action's.
    QPushButton* (*button)(Grid_Frm&) = nullptr;
    // No command: the place of the recent layouts in the File menu.
    bool recentLayouts = false;
};
