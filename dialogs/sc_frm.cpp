/*
 * Builds a one-field dialog and turns the text typed into a checked 16-bit area. The key filter
 * limits what can be typed and lets Enter run PerformOk, the same path as the OK button; PerformOk
 * then checks the number against the field held in Store. Cancel and reject() share PerformCancel,
 * so area_ stays empty unless PerformOk has accepted a value.
 */
#include "dialogs/sc_frm.h"

#include <cstdint>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1300;
// Four digits: the largest area that can be typed is 9999.
constexpr int kLongestArea = 4;

} // namespace

SC_Frm::SC_Frm(Store& store, Host& host, QWidget* parent) : QDialog(parent), store_(store), host_(host)
{
    setObjectName("SC_Frm");
    setWindowTitle("Scheduling Coefficient");
    ApplyDialogFrame(*this, 3030, 1590, false);
    setFont(DialogFont());

    txtWindow_ = new QLineEdit(this);
    txtWindow_->setObjectName("Txt_Window");
    PlaceTwips(*txtWindow_, 2040, 360, 855, 285);
    // The unit is chosen once, as the dialog is built; PerformOk takes the number as typed and
    // converts nothing.
    lblWindow_ = new QLabel(store_.MetricMode ? "&Window Size (sq M):" : "&Window Size (sq ft):", this);
    lblWindow_->setObjectName("Lbl_Window");
    lblWindow_->setBuddy(txtWindow_);
    lblWindow_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PlaceTwips(*lblWindow_, 120, 360, 1815, 255);

    cmdOk_ = MakeDialogButton(*this, "Cmd_OK", "&OK", 360, 840, 975, 375);
    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 1680, 840, 975, 375);
    connect(cmdOk_, &QPushButton::clicked, this, &SC_Frm::PerformOk);
    connect(cmdCancel_, &QPushButton::clicked, this, &SC_Frm::PerformCancel);
    SetDialogButtons(*this, cmdOk_);

    KeyRule rule;
    rule.accepted = kDigits;
    rule.length = KeyRule::Length::AtMost;
    rule.maxLength = kLongestArea;
    rule.enter = KeyRule::Enter::Perform;
    rule.enterAction = [this] { PerformOk(); };
    InstallKeyFilter(txtWindow_, rule);

    setTabOrder(txtWindow_, cmdOk_);
    setTabOrder(cmdOk_, cmdCancel_);
    txtWindow_->setFocus(Qt::OtherFocusReason);
    SetHelpContext(this, kHelpContext);
}

void SC_Frm::PerformOk()
{
    // A pasted number beyond the 16-bit range is held at its end, where the
    // bound below refuses it.
    const std::int16_t area = EntryIntegerHeld(txtWindow_->text());
    // The product is kept in 32 bits: a field of 200 by 200 gives 40000, past the 16-bit limit of
    // 32767. The bound itself is allowed, so on a field of 60 by 40 an area of 2400 passes and
    // 2401 is refused.
    const std::int32_t field = std::int32_t{store_.GridWidth} * store_.GridHeight;
    if (area <= 0 || area > field) {
        txtWindow_->clear();
        ShowDialogMessage(host_, "Invalid window size");
        txtWindow_->setFocus(Qt::OtherFocusReason);
        return;
    }
    area_ = area;
    accept();
}

void SC_Frm::PerformCancel()
{
    CancelDialog(*this);
}

void SC_Frm::reject()
{
    PerformCancel();
}
