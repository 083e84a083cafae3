/*
 * Makes the separator and a fixed number of menu items once, in the constructor, and afterwards
 * only changes them. Show fills, shows or hides those items from the list it is given and passes
 * the same list on to the start screen. An item's index is bound to its chosen signal when it is
 * made, so the items must keep their order.
 */
#include "layoutwin/recent_files_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "draw/qt_text.h"
#include "layoutwin/start_screen.h"
#include "platform/help_context.h"

namespace {

// "&2 /home/a/b&&c.lyt": the access key its number, an ampersand of the path doubled.
QString MenuText(std::size_t index, const std::string& path)
{
    QString text = FromEngineText(path);
    text.replace('&', "&&");
    // The path goes in last, so that a "%1" within it is not taken for a place marker.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}

} // namespace

RecentFilesMenu::RecentFilesMenu(QMenu* menu, const char* lineName, StartScreen& startScreen)
    : startScreen_(startScreen)
{
    mnuRecentLine_ = menu->addSeparator();
    mnuRecentLine_->setObjectName(lineName);
    for (std::size_t i = 0; i < mnuRecent_.size(); ++i) {
        QAction* recent = menu->addAction(QString());
        recent->setObjectName(QStringLiteral("Mnu_Recent(%1)").arg(i + 1));
        recent->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i))));
        recent->setShortcutContext(Qt::WindowShortcut);
        SetHelpContext(recent, HelpContextOf(menu));
        connect(recent, &QAction::triggered, this, [this, i] { emit chosen(static_cast<int>(i)); });
        mnuRecent_[i] = recent;
    }
}

void RecentFilesMenu::Show(const std::vector<std::string>& recent)
{
    for (std::size_t i = 0; i < mnuRecent_.size(); ++i) {
        // A hidden item also loses its Alt shortcut, so a missing entry cannot be chosen from the
        // keyboard.
        mnuRecent_[i]->setVisible(i < recent.size());
        mnuRecent_[i]->setText(i < recent.size() ? MenuText(i, recent[i]) : QString());
    }
    mnuRecentLine_->setVisible(!recent.empty());
    startScreen_.ShowRecentLayouts(recent);
}
