/*
 * Builds the tool bar's widgets once and then rearranges them for each mode. ShowToolSet ties the
 * eight tool buttons to the mode's Tool menu actions, and ShowButtons captions, shows and places
 * the command buttons and the coordinate box. Presses leave as toolPressed or anchorRequested, or
 * through a button's action, so no tool is chosen here. The pictures and check marks are drawn
 * from state_.Mode and state_.CurrentTool, which must be up to date before ShowToolSet or
 * ShowCurrentTool runs.
 */
#include "layoutwin/window_tool_bar.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/numtext.h"
#include "dialogs/dialog_rules.h"
#include "draw/surface.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/results_view.h"
#include "layoutwin/tool_pictures.h"
#include "layoutwin/window_state.h"
#include "platform/help_context.h"

namespace {

constexpr int kToolBarHeight = 24;
// Both the spacing of the buttons and the divisor that turns a press on the bar into a button
// position.
constexpr int kToolWidth = 24;
constexpr int kToolHeight = 22;
// The width the window is designed at, before start-up sizes it to the screen.
constexpr int kDesignWidth = 630;
const QColor kToolBarColour(0xC0, 0xC0, 0xC0);

// Indexed("Img_Tools", 3) gives "Img_Tools(3)".
QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QString PositionText(float v)
{
    return QString::fromStdString(FormatMask(v, "##0.0"));
}

} // namespace

WindowToolBar::WindowToolBar(QWidget* client, const WindowState& state, const ToolMenuActions& toolActions)
    : state_(state), toolActions_(toolActions)
{
    auto* toolBar = new PictureControl(client);
    bar_ = toolBar;
    bar_->setObjectName("Pic_ToolBar");
    bar_->setGeometry(0, 0, kDesignWidth, kToolBarHeight);
    bar_->setFont(PictureFont("MS Sans Serif", 8));
    SetBackground(bar_, kToolBarColour);
    // Only the eight button positions stand for tools; the rest of the bar is empty.
    connect(toolBar, &PictureControl::pressed, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double) {
        // x = 50 gives 2, and 192 gives 8, which is past the last button. floor sends a slightly
        // negative x to -1, where a plain cast would make it button 0.
        const float i = std::floor(static_cast<float>(x / kToolWidth));
        if (i >= 0 && i <= 7)
            emit toolPressed(static_cast<int>(i));
    });

    for (int i = 0; i < 8; ++i) {
        auto* image = new LabelControl(bar_);
        image->setObjectName(Indexed("Img_Tools", i));
        image->setGeometry(kToolWidth * i, 0, kToolWidth, kToolHeight);
        // A button of the tool set triggers its Tool menu item; the others
        // stand for a tool position of their own.
        connect(image, &LabelControl::pressed, this, [this, image, i](Qt::MouseButton) {
            if (!image->Action())
                emit toolPressed(i);
        });
        imgTools_[static_cast<std::size_t>(i)] = image;
    }

    // The left edges of Clear and Close are only starting values; ShowButtons moves both to suit
    // the mode.
    cmdSpr_ = MakeButton(bar_, "Cmd_Spr", "Dra&w Sprinklers", {72, 0, 121, kToolHeight});
    cmdClear_ = MakeButton(bar_, "Cmd_Clear", "C&lear", {192, 0, 41, kToolHeight});
    cmdClose_ = MakeButton(bar_, "Cmd_Close", "&Done", {232, 0, 41, kToolHeight});
    cmdClose_->hide();
    cmdEditLayout_ = MakeButton(bar_, "Cmd_Edit_Layout", "&Edit Layout", {0, 0, 73, kToolHeight});
    cmdEditLayout_->hide();

    picXY_ = new QWidget(bar_);
    picXY_->setObjectName("Pic_XY");
    picXY_->setGeometry(272, 0, 177, 25);
    // The captions stand centred in their place, clear of the field before them.
    QLabel* captionX = MakeLabel(picXY_, "Lbl_Xy(0)", "&X", {0, 3, 16, 16});
    txtX_ = new QLineEdit(picXY_);
    txtX_->setObjectName("Txt_XY(0)");
    txtX_->setGeometry(16, 1, 41, 19);
    QLabel* captionY = MakeLabel(picXY_, "Lbl_Xy(2)", "&Y", {56, 3, 16, 16});
    txtY_ = new QLineEdit(picXY_);
    txtY_->setObjectName("Txt_XY(1)");
    txtY_->setGeometry(72, 1, 41, 19);
    // The buddy makes Alt+X and Alt+Y move the focus to the fields; without one, QLabel would show
    // the & as text.
    captionX->setBuddy(txtX_);
    captionY->setBuddy(txtY_);
    for (QLabel* caption : {captionX, captionY})
        caption->setAlignment(Qt::AlignCenter);
    cmdAnchor_ = MakeButton(picXY_, "Cmd_Anchor", "&Anchor", {120, 1, 50, 19});
    connect(cmdAnchor_, &QPushButton::clicked, this, &WindowToolBar::anchorRequested);
    picXY_->hide();

    // Only digits, the point and erase-left reach the coordinate fields; Enter
    // moves on from X and places from Y.
    for (QLineEdit* field : {txtX_, txtY_})
        SelectAllOnFocus(field);
    KeyRule xRule;
    xRule.accepted = kDigitsAndPoint;
    xRule.enter = KeyRule::Enter::MoveFocus;
    xRule.enterFocus = txtY_;
    InstallKeyFilter(txtX_, xRule);
    KeyRule yRule;
    yRule.accepted = kDigitsAndPoint;
    yRule.enter = KeyRule::Enter::Perform;
    // Enter in Y emits the same signal as a click on Cmd_Anchor, so placing has one path.
    yRule.enterAction = [this] { emit anchorRequested(); };
    InstallKeyFilter(txtY_, yRule);

    // The tool buttons and Cmd_Anchor take the help topics of the mode (ShowToolSet, ShowButtons).
    SetHelpContext(cmdSpr_, 1302);
    SetHelpContext(picXY_, 1302);
    SetHelpContext(cmdClose_, 1202);
    SetHelpContext(cmdClear_, 1502);
    SetHelpContext(bar_, 1503);

    bar_->hide();
    // Puts the bar above the siblings that already exist in the client area, which would otherwise
    // cover it where they overlap.
    bar_->raise();
}

void WindowToolBar::FitWidth(int width)
{
    bar_->resize(width, kToolBarHeight);
}

void WindowToolBar::ShowToolSet(const ModeLook& look)
{
    for (int i = 0; i < static_cast<int>(imgTools_.size()); ++i) {
        LabelControl* image = imgTools_[static_cast<std::size_t>(i)];
        image->setVisible(look.toolButtons);
        // In heads mode button 7 takes action 7 + 3 = 10. In area mode buttons 3 to 7 get none, so
        // a press on them is reported through toolPressed.
        image->SetAction(i < look.toolCount ? toolActions_[static_cast<std::size_t>(i + look.toolSetOffset)] : nullptr);
        SetHelpContext(image, look.toolHelp);
    }
    // Reads the mode from state_, not from `look`, so the two must describe the same mode.
    ShowCurrentTool();
}

// Buttons outside the set show nothing.
void WindowToolBar::SetToolPictures(int pressed)
{
    // `pressed` is a position within the mode's set, not a tool number: position 1 is tool 1 in
    // area mode and tool 4 in heads mode.
    const ModeLook& look = LookOf(state_.Mode);
    for (int i = 0; i < 8; ++i) {
        LabelControl* image = imgTools_[static_cast<std::size_t>(i)];
        if (i >= look.toolCount) {
            image->setPixmap(QPixmap());
            continue;
        }
        image->setPixmap(ToolPicture(i + look.toolSetOffset, i == pressed));
    }
}

void WindowToolBar::ShowCurrentTool()
{
    const ModeLook& look = LookOf(state_.Mode);
    SetToolPictures(state_.CurrentTool);
    // The second test matters in area mode: a CurrentTool of 5 lies outside the set of three, yet
    // 5 + 0 would match tool 5 and check it. All eleven actions must exist by now.
    for (int k = 0; k < kToolPictureCount; ++k)
        toolActions_[static_cast<std::size_t>(k)]->setChecked(k == state_.CurrentTool + look.toolSetOffset &&
                                                              state_.CurrentTool < look.toolCount);
}

int WindowToolBar::ShowButtons(const ModeLook& look, ResultsView& results)
{
    cmdSpr_->setVisible(look.drawSprinklers);
    // Visibility and enabled state are set together, so a button that was hidden in one mode is
    // usable again in the next.
    for (auto [button, role] : {std::pair{cmdClear_, look.clearRole}, std::pair{cmdClose_, look.closeRole}}) {
        button->setText(RoleCaption(role));
        button->setVisible(role != ButtonRole::Hidden);
        button->setEnabled(role != ButtonRole::Hidden);
    }
    // The result is the x at which the status text may start.
    const int statusLeft = PlaceToolButtons(look.buttonRow, results);
    picXY_->setVisible(look.coordinates);
    cmdAnchor_->setText(look.anchorCaption);
    SetHelpContext(cmdAnchor_, look.anchorHelp);
    return statusLeft;
}

int WindowToolBar::PlaceToolButtons(ButtonRow row, ResultsView& results)
{
    constexpr int kStatusLeft = 448;
    switch (row) {
    case ButtonRow::AfterDrawSprinklers:
        // Clear lands at 72 + 121 = 193 and Close at 193 + 41 = 234. Clear has to move first, as
        // Close is measured from it.
        cmdClear_->move(cmdSpr_->x() + cmdSpr_->width(), 0);
        cmdClose_->move(cmdClear_->x() + cmdClear_->width(), 0);
        break;
    case ButtonRow::AfterHeadTools:
        // The eighth tool button ends at 7 * 24 + 24 = 192, where Clear starts.
        cmdClear_->move(imgTools_[7]->x() + imgTools_[7]->width(), 0);
        cmdClose_->move(cmdClear_->x() + cmdClear_->width(), 0);
        break;
    case ButtonRow::Results: {
        // Runs from left to right, each button measured from the one just placed: 0, 41 and 82,
        // which leaves 82 + 73 = 155 for the results view's own buttons.
        cmdClose_->move(0, 0);
        cmdClear_->move(cmdClose_->x() + cmdClose_->width(), 0);
        cmdEditLayout_->move(cmdClear_->x() + cmdClear_->width(), 0);
        results.PlaceButtons(cmdEditLayout_->x() + cmdEditLayout_->width());
        // The status text follows the rate line.
        const QLabel* rate = results.RateLine();
        // A rate line ending at 460 puts the status text at 468; one ending at 430 would give 438,
        // so 448 is kept.
        return std::max(kStatusLeft, rate->x() + rate->width() + 8);
    }
    }
    return kStatusLeft;
}

void WindowToolBar::ShowPosition(float x, float y)
{
    // Replaces whatever was typed; QLineEdit::setText also clears the field's selection and undo
    // steps.
    txtX_->setText(PositionText(x));
    txtY_->setText(PositionText(y));
}
