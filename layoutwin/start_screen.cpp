/*
 * Lays out and runs the start screen on the client widget: two pictures, the New and Open buttons
 * and a row of buttons for recent layouts. The constructor sets sizes and heights, and Centre
 * later replaces the left positions to suit the width. ShowRecentLayouts fills the recent buttons,
 * while Show decides through Widgets which controls are seen; both go by the number of recent
 * layouts, so the two must be given matching lists and counts.
 */
#include "layoutwin/start_screen.h"

#include <initializer_list>

#include <QColor>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "draw/qt_text.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/tool_pictures.h"
#include "platform/help_context.h"

namespace {

// The buttons of the recent layouts, as wide as the screen's picture.
constexpr int kRecentButtonWidth = 458;

} // namespace

StartScreen::StartScreen(QWidget* client, const QWidget& window) : client_(client), window_(window)
{
    imgZIR_ = new QLabel(client_);
    imgZIR_->setObjectName("Img_ZIR");
    imgZIR_->setPixmap(StartLogoPicture());
    imgZIR_->setGeometry(0, 0, kLogoWidth, kLogoHeight);
    imgLyt_ = new QLabel(client_);
    imgLyt_->setObjectName("Img_Lyt");
    imgLyt_->setPixmap(StartLayoutPicture());
    imgLyt_->setGeometry(88, 136, kLayoutPictureWidth, kLayoutPictureHeight);
    cmdNew_ = MakeButton(client_, "Cmd_New", "&New Layout", {272, 400, 81, 25});
    cmdOpen_ = MakeButton(client_, "Cmd_Open", "&Open Layout...", {0, 400, 97, 25});
    lblRecent_ = MakeLabel(client_, "Lbl_Recent", "Recent layouts:", {0, 438, kRecentButtonWidth, 16});
    // Light on the start screen's dark ground.
    QPalette recentPalette = lblRecent_->palette();
    recentPalette.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    lblRecent_->setPalette(recentPalette);
    for (std::size_t i = 0; i < cmdRecent_.size(); ++i) {
        // Names count from 1, so index 0 becomes Cmd_Recent(1). Each button is 25 pixels high in
        // steps of 26: the first stands at 456, the second at 482.
        const QByteArray name = QStringLiteral("Cmd_Recent(%1)").arg(i + 1).toLatin1();
        // No access key: Alt+1 to Alt+4 are the File menu's for the same layouts.
        cmdRecent_[i] =
            MakeButton(client_, name.constData(), "", {0, 456 + static_cast<int>(i) * 26, kRecentButtonWidth, 25});
        cmdRecent_[i]->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px"));
    }

    SetHelpContext(cmdNew_, 1202);
    SetHelpContext(cmdOpen_, 1100);
    for (QPushButton* button : cmdRecent_)
        SetHelpContext(button, 1100);
}

void StartScreen::Centre()
{
    // A client that has no real width yet is at most 1 pixel wide; the window's width then stands
    // in.
    const int width = client_->width() > 1 ? client_->width() : window_.width();
    for (QWidget* widget : std::initializer_list<QWidget*>{imgZIR_, imgLyt_, lblRecent_})
        widget->move((width - widget->width()) / 2, widget->y());
    // These take their left edge from the label, so it must have been moved first.
    for (QPushButton* button : cmdRecent_)
        button->move(lblRecent_->x(), button->y());
    // New and Open side by side.
    constexpr int kGap = 8;
    // Centres the pair as one block: at a width of 800, with buttons 81 and 97 wide, New goes to
    // 307 and Open to 396.
    const int left = (width - cmdNew_->width() - kGap - cmdOpen_->width()) / 2;
    cmdNew_->move(left, cmdNew_->y());
    cmdOpen_->move(left + cmdNew_->width() + kGap, cmdOpen_->y());
}

void StartScreen::Show(bool shown, std::size_t recentCount)
{
    // Everything is hidden first, so recent buttons beyond a smaller new count do not stay on
    // screen.
    for (QWidget* widget : std::initializer_list<QWidget*>{imgZIR_, imgLyt_, cmdNew_, cmdOpen_, lblRecent_})
        widget->setVisible(false);
    for (QPushButton* button : cmdRecent_)
        button->setVisible(false);
    if (shown)
        for (QWidget* widget : Widgets(recentCount))
            widget->setVisible(true);
}

std::vector<QWidget*> StartScreen::Widgets(std::size_t recentCount) const
{
    std::vector<QWidget*> widgets = {imgZIR_, imgLyt_, cmdNew_, cmdOpen_};
    if (recentCount > 0)
        widgets.push_back(lblRecent_);
    // Bounded by both numbers: more recent layouts than buttons show only the first ones.
    for (std::size_t i = 0; i < recentCount && i < cmdRecent_.size(); ++i)
        widgets.push_back(cmdRecent_[i]);
    return widgets;
}

void StartScreen::ShowRecentLayouts(const std::vector<std::string>& recent)
{
    for (std::size_t i = 0; i < cmdRecent_.size(); ++i) {
        QPushButton* button = cmdRecent_[i];
        const QString path = i < recent.size() ? FromEngineText(recent[i]) : QString();
        // A long path keeps its file name and loses its middle; the tooltip has it whole.
        QString text = button->fontMetrics().elidedText(path, Qt::ElideMiddle, button->width() - 16);
        // Doubled because a single & would mark an access key. Done after shortening, so the added
        // characters do not count towards the width.
        text.replace('&', "&&");
        button->setText(text);
        button->setToolTip(path.isEmpty() ? QString() : QStringLiteral("Open ") + path);
    }
    // isHidden tells whether Show has hidden the screen, even while the parent itself is not
    // visible. On a hidden screen only the texts change.
    if (!cmdNew_->isHidden()) {
        lblRecent_->setVisible(!recent.empty());
        for (std::size_t i = 0; i < cmdRecent_.size(); ++i)
            cmdRecent_[i]->setVisible(i < recent.size());
    }
}
