/*
 * Asks for a rotation step in degrees, starting from the caller's current one. OK goes to
 * PerformOk, which either stores the value in accepted_ and closes, or restores the starting step
 * and stays open. Cancelling empties accepted_, so a value there means the user confirmed one.
 */
#include "dialogs/rot_frm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/host.h"
#include "core/numtext.h"
#include "dialogs/dialog_rules.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"

namespace {

QString StepText(std::int16_t step)
{
    return QString::number(step);
}

} // namespace

Rot_Frm::Rot_Frm(Host& host, std::int16_t step, QWidget* parent) : QDialog(parent), host_(host), step_(step)
{
    setObjectName("Rot_Frm");
    setWindowTitle("Rotation");
    ApplyDialogFrame(*this, 2790, 1755, false);
    setFont(DialogFont());
    SetHelpContext(this, 1104);

    txtFill_ = new QLineEdit(StepText(step_), this);
    txtFill_->setObjectName("Txt_Fill");
    PlaceTwips(*txtFill_, 960, 600, 855, 285);
    SelectAllOnFocus(txtFill_);
    // Digits and a point still allow entries such as 0 or 400, so PerformOk checks the range
    // itself.
    KeyRule rule;
    rule.accepted = kDigitsAndPoint;
    InstallKeyFilter(txtFill_, rule);
    lblRot_ = new QLabel("&Degree to Rotate?", this);
    lblRot_->setObjectName("Lbl_Rot");
    lblRot_->setAlignment(Qt::AlignCenter);
    lblRot_->setBuddy(txtFill_);
    PlaceTwips(*lblRot_, 240, 120, 2295, 255);

    cmdOk_ = MakeDialogButton(*this, "Cmd_OK", "&OK", 240, 1080, 855, 375);
    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 1560, 1080, 855, 375);
    SetDialogButtons(*this, cmdOk_);
    PressOnEnter(cmdCancel_);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { RunGuarded(host_, [this] { PerformOk(); }); });
    connect(cmdCancel_, &QPushButton::clicked, this, &Rot_Frm::PerformCancel);
    setTabOrder(txtFill_, cmdOk_);
    setTabOrder(cmdOk_, cmdCancel_);
    txtFill_->setFocus(Qt::OtherFocusReason);
}

// Takes values above 0 up to and including 360: 360 passes, 0 and 361 are refused with a message.
void Rot_Frm::PerformOk()
{
    const float d = EntrySingle(txtFill_->text());
    if (d <= 0 || d > 360) {
        ShowDialogMessage(host_, "Must enter a value between 0 - 360");
        txtFill_->setText(StepText(step_));
        return;
    }
    accepted_ = ToInt16(d);
    accept();
}

void Rot_Frm::PerformCancel()
{
    accepted_.reset();
    CancelDialog(*this);
}

// Qt calls this for Escape and the window's close button, so both clear accepted_ just as Cancel
// does.
void Rot_Frm::reject()
{
    PerformCancel();
}
