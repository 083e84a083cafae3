#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "datafiles/program_conf.h"

class QLabel;
class QPushButton;
class QWidget;

// The window's start screen: the name plate (Img_ZIR), the picture of a
// layout (Img_Lyt), New and Open (Cmd_New, Cmd_Open) and the recent layouts
// (Lbl_Recent, Cmd_Recent(1..4)), centred in the client area.
class StartScreen {
  public:
    // In the client area, shown and hidden with the mode (Show); `window`
    // gives the width to centre in while the client area has none yet.
    StartScreen(QWidget* client, const QWidget& window);

    // Centred across the client area, New and Open side by side.
    void Centre();
    // Everything hidden; with `shown`, the screen, with the recent layouts'
    // caption and buttons while there are `recentCount` of them.
    void Show(bool shown, std::size_t recentCount);
    // The buttons of the recent layouts show `recent`; shown at once while the
    // screen is.
    void ShowRecentLayouts(const std::vector<std::string>& recent);

    QPushButton* NewButton() const { return cmdNew_; }
    QPushButton* OpenButton() const { return cmdOpen_; }
    // Cmd_Recent(i + 1).
    QPushButton* RecentButton(std::size_t i) const { return cmdRecent_[i]; }

  private:
    // The screen's widgets, those of the recent layouts only while there are any.
    std::vector<QWidget*> Widgets(std::size_t recentCount) const;

    QWidget* client_;
    const QWidget& window_;
    QLabel* imgZIR_ = nullptr;
    QLabel* imgLyt_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    // Open and the recent layouts beside New, as the File menu has them.
    QPushButton* cmdOpen_ = nullptr;
    QLabel* lblRecent_ = nullptr;
    std::array<QPushButton*, kRecentLayoutCount> cmdRecent_{};
};
