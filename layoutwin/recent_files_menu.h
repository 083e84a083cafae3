#pragma once

#include <array>
#include <string>
#include <vector>

#include <QObject>

#include "datafiles/program_conf.h"

class QAction;
class QMenu;
class StartScreen;

// The recent layouts at the foot of the File menu (Mnu_Recent(1..4), Alt+1
// to Alt+4, after the line Mnu_Recent(0)), and on the start screen's buttons.
class RecentFilesMenu : public QObject {
    Q_OBJECT
  public:
    // The line named `lineName` and the items, added to `menu` where it ends now.
    RecentFilesMenu(QMenu* menu, const char* lineName, StartScreen& startScreen);

    // The menu and the start screen show `recent`, newest first; the line
    // only while there is one.
    void Show(const std::vector<std::string>& recent);

  signals:
    // The recent layout `index` (0: the newest) chosen in the menu.
    void chosen(int index);

  private:
    StartScreen& startScreen_;
    QAction* mnuRecentLine_ = nullptr;
    std::array<QAction*, kRecentLayoutCount> mnuRecent_{};
};
