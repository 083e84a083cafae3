#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <QObject>

#include "layoutwin/window_actions.h"
#include "layoutwin/window_modes.h"
#include "layoutwin/window_state.h"
#include "layoutwin/window_tool_bar.h"

class EditHistory;
class Grid_Frm;
class Host;
class QAction;
class QMenu;
class QMenuBar;
class RecentFilesMenu;
class StartScreen;
struct Store;

// The main window's menu bar, built from the action table (WindowAction): the
// menus and their items, each connected to its handler behind the command
// boundary and bound to its button; the mode's menus and each action's
// enabled state as its row in the table says; the captions of Undo and Redo,
// the fills offered, the check marks of the options and of Zoom to Fit; the
// recent layouts where the table marks their place.
class WindowMenus : public QObject {
    Q_OBJECT
  public:
    explicit WindowMenus(Host& host, QObject* parent);
    ~WindowMenus() override;

    // The menus in `bar`, each entry's handler run on `window`; the recent
    // layouts offered on the start screen too.
    void Build(QMenuBar& bar, std::span<const WindowAction> actions, Grid_Frm& window, StartScreen& startScreen);

    // What `look` shows of the menus and the Tool menu's items, and the
    // actions enabled as their rows say for `mode`.
    void EnterMode(const ModeLook& look, WindowMode mode);
    // Undo and Redo captioned with their steps and enabled while there is one;
    // the results view edits nothing, so the history takes steps only in
    // area and heads mode.
    void ShowUndoSteps(EditHistory& history, WindowMode mode);
    // The three fills offered, or not.
    void SetFillsEnabled(bool on);
    bool FillsEnabled() const;
    // The check marks show the options they stand for.
    void ShowOptions(const Store& store);
    void ShowZoomFit(bool fit);

    const ToolMenuActions& ToolActions() const { return tools_; }
    RecentFilesMenu& Recent() { return *recent_; }

  signals:
    // File ▸ 1..4 (0 newest).
    void recentChosen(int index);

  private:
    void Add(QMenu* menu, const WindowAction& entry, Grid_Frm& window, StartScreen& startScreen);
    QAction* Kept(KeptAction which) const { return kept_[static_cast<std::size_t>(which)]; }

    Host& host_;
    QMenu* edit_ = nullptr;
    QMenu* tool_ = nullptr;
    QMenu* fill_ = nullptr;
    QMenu* units_ = nullptr;
    // Each entry of the table with its action (the mode table applies to these).
    std::vector<std::pair<const WindowAction*, QAction*>> actions_;
    std::array<QAction*, kKeptActionCount> kept_{};
    ToolMenuActions tools_{};
    std::unique_ptr<RecentFilesMenu> recent_;
};
