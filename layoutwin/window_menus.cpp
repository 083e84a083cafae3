/*
 * Turns the action table into menus, items and button bindings, then keeps their state in step
 * with the window. Build runs first, since the other methods use the menus and actions it files
 * away in actions_, kept_ and tools_. After that EnterMode applies the mode's row, and
 * ShowUndoSteps, SetFillsEnabled, ShowOptions and ShowZoomFit set the states the table leaves
 * open. A choice from a menu, a key or a bound button ends in the same QAction, and so in the same
 * guarded handler.
 */
#include "layoutwin/window_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/host.h"
#include "core/store.h"
#include "layoutwin/edit_history.h"
#include "layoutwin/recent_files_menu.h"
#include "layoutwin/tool_pictures.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"

namespace {

// The name and help context go on both the menu and its menuAction, because the menu bar's entry
// is a separate QAction object.
QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption, int helpContext)
{
    QMenu* menu = bar.addMenu(QString::fromLatin1(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    SetHelpContext(menu, helpContext);
    SetHelpContext(menu->menuAction(), helpContext);
    return menu;
}

} // namespace

WindowMenus::WindowMenus(Host& host, QObject* parent) : QObject(parent), host_(host) {}

WindowMenus::~WindowMenus() = default;

void WindowMenus::Build(QMenuBar& bar, std::span<const WindowAction> actions, Grid_Frm& window,
                        StartScreen& startScreen)
{
    struct MenuRow {
        MenuOf menu;
        const char* name;
        const char* title;
        int help;
        // The member that remembers this menu for EnterMode to show or hide; nullptr for a menu
        // that stays visible in every mode.
        QMenu* WindowMenus::*kept;
    };
    static const MenuRow kMenus[] = {
        {MenuOf::File, "Mnu_File", "&File", 1100, nullptr},
        {MenuOf::Edit, "Mnu_Edit", "&Edit", 1101, &WindowMenus::edit_},
        {MenuOf::Tool, "Mnu_Tool", "&Tool", 1103, &WindowMenus::tool_},
        {MenuOf::Fill, "Mnu_Fill", "F&ill", 1104, &WindowMenus::fill_},
        {MenuOf::Units, "Mnu_Units", "&Units", 1102, &WindowMenus::units_},
        {MenuOf::View, "Mnu_View", "&View", 1106, nullptr},
        {MenuOf::Help, "Mnu_Hlp", "&Help", 1105, nullptr},
    };
    for (const MenuRow& row : kMenus) {
        QMenu* menu = AddMenu(bar, row.name, row.title, row.help);
        if (row.kept)
            this->*row.kept = menu;
        // The whole table is scanned for each menu, so items appear in table order within a menu,
        // and entries of different menus may be mixed.
        for (const WindowAction& entry : actions)
            if (entry.menu == row.menu)
                Add(menu, entry, window, startScreen);
    }
    for (const WindowAction& entry : actions)
        if (entry.menu == MenuOf::None)
            Add(nullptr, entry, window, startScreen);
    // Auto Rotate is on until the settings say otherwise.
    Kept(KeptAction::AutoRotate)->setChecked(true);
}

// The entry's item in `menu` (none: the action of a button alone), connected
// to its handler behind the command boundary and bound to its button.
void WindowMenus::Add(QMenu* menu, const WindowAction& entry, Grid_Frm& window, StartScreen& startScreen)
{
    // Needs a menu: an entry with MenuOf::None must leave lineBefore null.
    if (entry.lineBefore)
        menu->addSeparator()->setObjectName(entry.lineBefore);
    // Returns before actions_ is filled, so EnterMode doesn't enable or disable the recent
    // layouts.
    if (entry.recentLayouts) {
        recent_ = std::make_unique<RecentFilesMenu>(menu, entry.name, startScreen);
        connect(recent_.get(), &RecentFilesMenu::chosen, this, &WindowMenus::recentChosen);
        return;
    }
    // A menu item belongs to its menu; a button's action has no menu to own it and becomes a child
    // of this object.
    QAction* action = menu ? menu->addAction(QString::fromLatin1(entry.caption))
                           : new QAction(QString::fromLatin1(entry.caption), this);
    // A button's action leaves the name to the button.
    if (menu)
        action->setObjectName(entry.name);
    QList<QKeySequence> keys;
    for (const char* key : entry.keys)
        if (key)
            keys.push_back(QKeySequence(QString::fromLatin1(key)));
    action->setShortcuts(keys);
    // The program's own keys act while any of its controls has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(entry.checkable);
    if (menu)
        SetHelpContext(action, entry.help ? entry.help : HelpContextOf(menu));
    // The handler pointer is copied into the lambda, but the window is held by reference and must
    // outlive the connection.
    const auto run = entry.run;
    connect(action, &QAction::triggered, this, [this, run, &window] { RunGuarded(host_, [&] { run(window); }); });
    if (entry.kept != KeptAction::None)
        kept_[static_cast<std::size_t>(entry.kept)] = action;
    if (entry.tool >= 0)
        tools_[static_cast<std::size_t>(entry.tool)] = action;
    if (entry.button) {
        QPushButton* button = entry.button(window);
        // The click goes through the action, so a disabled action runs nothing. enabledChanged
        // reports only later changes, which is why the present state is copied to the button by
        // hand.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        button->setEnabled(action->isEnabled());
    }
    // Only the entry's address is stored, so the table must stay in place as long as this object
    // uses it.
    actions_.emplace_back(&entry, action);
}

void WindowMenus::EnterMode(const ModeLook& look, WindowMode mode)
{
    // Area mode (offset 0, count 3) shows tools 0 to 2, heads mode (offset 3, count 8) tools 3 to
    // 10. Every tool number needs an entry in the table, as the pointers aren't checked.
    for (int k = 0; k < kToolPictureCount; ++k)
        tools_[static_cast<std::size_t>(k)]->setVisible(k >= look.toolSetOffset &&
                                                        k < look.toolSetOffset + look.toolCount);
    edit_->menuAction()->setVisible(look.editMenu);
    // A hidden menu keeps its access key in the menu bar: without it, Alt+E
    // in the results view is Edit Layout's alone.
    edit_->setTitle(look.editMenu ? QStringLiteral("&Edit") : QStringLiteral("Edit"));
    tool_->menuAction()->setVisible(look.toolMenu);
    fill_->menuAction()->setVisible(look.fillMenu);
    units_->menuAction()->setVisible(look.unitsMenu);
    // Keep gives nullopt, which leaves the action as it was; testing the optional itself keeps
    // that apart from a false.
    for (const auto& [entry, action] : actions_)
        if (const std::optional<bool> enabled = EnabledInMode(entry->in, mode))
            action->setEnabled(*enabled);
}

void WindowMenus::ShowUndoSteps(EditHistory& history, WindowMode mode)
{
    // The results view edits nothing; Edit Layout leads back to the history.
    history.SetEnabled(mode == WindowMode::Area || mode == WindowMode::Heads);
    const QString undo = history.UndoName();
    const QString redo = history.RedoName();
    QAction* undoAction = Kept(KeptAction::Undo);
    QAction* redoAction = Kept(KeptAction::Redo);
    undoAction->setText(undo.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + undo);
    redoAction->setText(redo.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + redo);
    undoAction->setEnabled(history.CanUndo());
    redoAction->setEnabled(history.CanRedo());
}

void WindowMenus::SetFillsEnabled(bool on)
{
    for (KeptAction fill : {KeptAction::FillAcross, KeptAction::FillDown, KeptAction::FillAcrossAndDown})
        Kept(fill)->setEnabled(on);
}

bool WindowMenus::FillsEnabled() const
{
    // SetFillsEnabled sets the three fills alike, so one of them answers for all.
    return Kept(KeptAction::FillAcross)->isEnabled();
}

void WindowMenus::ShowOptions(const Store& store)
{
    // Metric and English are two marks of one flag, set to opposite values. setChecked doesn't
    // emit triggered, so showing the options doesn't run their handlers.
    Kept(KeptAction::Metric)->setChecked(store.MetricMode);
    Kept(KeptAction::English)->setChecked(!store.MetricMode);
    Kept(KeptAction::AutoRotate)->setChecked(store.AutoRotate);
    Kept(KeptAction::OutsidePlacement)->setChecked(store.OutsidePlacement);
}

void WindowMenus::ShowZoomFit(bool fit)
{
    // A table without a Zoom to Fit entry leaves this pointer null.
    if (QAction* zoomFit = Kept(KeptAction::ZoomToFit))
        zoomFit->setChecked(fit);
}
