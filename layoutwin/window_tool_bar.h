#pragma once

#include <array>

#include <QObject>

#include "layoutwin/window_modes.h"

class LabelControl;
class QAction;
class QLineEdit;
class QPushButton;
class QWidget;
class ResultsView;
struct WindowState;

// The Tool menu's actions by tool number (Mnu_Spr(0..10)).
using ToolMenuActions = std::array<QAction*, 11>;

// The main window's tool bar (Pic_ToolBar): the eight tool buttons
// (Img_Tools(0..7)), Draw Sprinklers, the role buttons Cmd_Clear and
// Cmd_Close, Edit Layout, and the typed position (Pic_XY: Txt_XY(0), Txt_XY(1),
// Cmd_Anchor). It shows the current tool and places its buttons in the row a
// mode gives them; what a tool or Anchor does is the window's, which it learns
// from toolPressed and anchorRequested.
class WindowToolBar : public QObject {
    Q_OBJECT
  public:
    // The bar in the window's client area, hidden until a mode shows it;
    // `toolActions` are the Tool menu's actions, which the window fills in
    // once its menus are built.
    WindowToolBar(QWidget* client, const WindowState& state, const ToolMenuActions& toolActions);

    // The bar as wide as the client area.
    void FitWidth(int width);
    // The tool set of `look`: each button stands for its Tool menu action,
    // with the mode's help topic; the current tool pressed.
    void ShowToolSet(const ModeLook& look);
    // The current tool, pressed on the tool bar and marked in the Tool menu.
    void ShowCurrentTool();
    // The buttons of `look` shown, captioned by their roles and placed in its
    // row (the results view's buttons after them in the results row), and
    // the typed position with its Anchor or Place. Gives where the status
    // text starts.
    int ShowButtons(const ModeLook& look, ResultsView& results);
    // A position in the coordinate fields, as the grid's read-out shows it.
    void ShowPosition(float x, float y);

    QWidget* Bar() const { return bar_; }
    QPushButton* DrawSprinklersButton() const { return cmdSpr_; }
    QPushButton* ClearButton() const { return cmdClear_; }
    QPushButton* CloseButton() const { return cmdClose_; }
    QPushButton* EditLayoutButton() const { return cmdEditLayout_; }
    QLineEdit* XField() const { return txtX_; }
    QLineEdit* YField() const { return txtY_; }
    QPushButton* AnchorButton() const { return cmdAnchor_; }

  signals:
    // A press on tool position `tool` (0..7) that no Tool menu action takes:
    // a button outside the mode's set, or the bar where such a button stands.
    void toolPressed(int tool);
    // Cmd_Anchor, or Enter in the Y field.
    void anchorRequested();

  private:
    // The tool buttons of the current set: `pressed` shows its pressed
    // picture, the others their released ones.
    void SetToolPictures(int pressed);
    // Cmd_Clear and Cmd_Close in `row`, the results buttons after them; where
    // the status text starts.
    int PlaceToolButtons(ButtonRow row, ResultsView& results);

    const WindowState& state_;
    const ToolMenuActions& toolActions_;
    QWidget* bar_ = nullptr;
    std::array<LabelControl*, 8> imgTools_{};
    QPushButton* cmdSpr_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdEditLayout_ = nullptr;
    QWidget* picXY_ = nullptr;
    QLineEdit* txtX_ = nullptr; // Txt_XY(0), Txt_XY(1): the typed position
    QLineEdit* txtY_ = nullptr;
    QPushButton* cmdAnchor_ = nullptr;
};
