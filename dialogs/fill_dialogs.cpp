#include "dialogs/fill_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/host.h"
#include "dialogs/dialog_rules.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1104;
constexpr const char* kMustEnter = "Must enter a distance";

QLineEdit* MakeField(QWidget* parent, const QString& name, float value)
{
    auto* field = new QLineEdit(MaskField(value, "##0.0"), parent);
    field->setObjectName(name);
    SelectAllOnFocus(field);
    return field;
}

} // namespace

// ---- Fill_Frm ----------------------------------------------------------------------

Fill_Frm::Fill_Frm(Host& host, float step, FillDirection direction, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName("Fill_Frm");
    setWindowTitle(direction == FillDirection::Down ? "Fill Down" : "Fill Across");
    ApplyDialogFrame(*this, 4515, 1815, false);
    setFont(DialogFont());
    SetHelpContext(this, kHelpContext);

    txtFill_ = MakeField(this, "Txt_Fill", step);
    PlaceTwips(*txtFill_, 1800, 840, 855, 285);
    lblFill_ = new QLabel("&Distance between Sprinkler Heads?", this);
    lblFill_->setObjectName("Lbl_Fill");
    lblFill_->setAlignment(Qt::AlignCenter);
    lblFill_->setBuddy(txtFill_);
    PlaceTwips(*lblFill_, 240, 360, 4095, 255);
    cmdOk_ = MakeDialogButton(*this, "Cmd_OK", "&OK", 1080, 1320, 855, 375);
    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 2400, 1320, 855, 375);
    SetDialogButtons(*this, cmdOk_);
    PressOnEnter(cmdCancel_);

    KeyRule rule;
    rule.accepted = kDigitsAndPoint;
    InstallKeyFilter(txtFill_, rule);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { RunGuarded(host_, [this] { PerformOk(); }); });
    connect(cmdCancel_, &QPushButton::clicked, this, &Fill_Frm::PerformCancel);
    setTabOrder(txtFill_, cmdOk_);
    setTabOrder(cmdOk_, cmdCancel_);
    txtFill_->setFocus(Qt::OtherFocusReason);
}

void Fill_Frm::PerformOk()
{
    const float d = EntrySingle(txtFill_->text());
    if (d <= 0) {
        ShowDialogMessage(host_, kMustEnter);
        return;
    }
    distance_ = d;
    accept();
}

void Fill_Frm::PerformCancel()
{
    distance_.reset();
    CancelDialog(*this);
}

// QDialog calls this for Esc and for closing the window; sending it through PerformCancel lets the
// store learn of those cancels too.
void Fill_Frm::reject()
{
    PerformCancel();
}

// ---- ACDN_Frm ----------------------------------------------------------------------

ACDN_Frm::ACDN_Frm(Host& host, const FillSpacing& spacing, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName("ACDN_Frm");
    setWindowTitle("Fill Across and Down");
    ApplyDialogFrame(*this, 4815, 2325, false);
    setFont(DialogFont());
    SetHelpContext(this, kHelpContext);

    static const char* const kLabels[] = {
        "&Horizontal Distance between Sprinklers:", "&Vertical Distance between Sprinklers:", "Offset &Distance:"};
    const float values[] = {spacing.Across, spacing.Down, spacing.Offset};
    constexpr int kTops[] = {360, 720, 1080};
    QWidget* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        lblFill_[i] = new QLabel(QString::fromLatin1(kLabels[i]), this);
        lblFill_[i]->setObjectName(QStringLiteral("Lbl_Fill(%1)").arg(i));
        PlaceTwips(*lblFill_[i], 240, kTops[i], 3495, 285);
        txtFill_[i] = MakeField(this, QStringLiteral("Txt_Fill(%1)").arg(i), values[i]);
        PlaceTwips(*txtFill_[i], 3840, kTops[i], 855, 285);
        lblFill_[i]->setBuddy(txtFill_[i]);
        if (previous)
            setTabOrder(previous, txtFill_[i]);
        previous = txtFill_[i];
    }
    cmdOk_ = MakeDialogButton(*this, "Cmd_OK", "&OK", 1200, 1680, 855, 375);
    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 2640, 1680, 855, 375);
    SetDialogButtons(*this, nullptr);
    PressOnEnter(cmdOk_);
    PressOnEnter(cmdCancel_);
    setTabOrder(txtFill_[2], cmdOk_);
    setTabOrder(cmdOk_, cmdCancel_);

    // Enter moves down the fields and performs OK from the last.
    for (int i = 0; i < 3; ++i) {
        KeyRule rule;
        rule.accepted = kDigitsAndPoint;
        if (i < 2) {
            rule.enter = KeyRule::Enter::MoveFocus;
            rule.enterFocus = txtFill_[i + 1];
        } else {
            rule.enter = KeyRule::Enter::Perform;
            rule.enterAction = [this] { RunGuarded(host_, [this] { PerformOk(); }); };
        }
        InstallKeyFilter(txtFill_[i], rule);
    }
    connect(cmdOk_, &QPushButton::clicked, this, [this] { RunGuarded(host_, [this] { PerformOk(); }); });
    connect(cmdCancel_, &QPushButton::clicked, this, &ACDN_Frm::PerformCancel);
    txtFill_[0]->setFocus(Qt::OtherFocusReason);
}

void ACDN_Frm::PerformOk()
{
    const float across = EntrySingle(txtFill_[0]->text());
    const float down = EntrySingle(txtFill_[1]->text());
    const float offset = EntrySingle(txtFill_[2]->text());
    entry_ = FillSpacing{across, down, offset};
    if (across <= 0 || down <= 0) {
        ShowDialogMessage(host_, kMustEnter);
        return;
    }
    accepted_ = true;
    accept();
}

void ACDN_Frm::PerformCancel()
{
    accepted_ = false;
    CancelDialog(*this);
}

void ACDN_Frm::reject()
{
    PerformCancel();
}
