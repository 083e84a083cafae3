#include "dialogs/grid_size.h"

#include <algorithm>
#include <string>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1202;
constexpr int kComboHeightTwips = 315;
constexpr int kRatioEntries = 5;

QComboBox* MakeCombo(QWidget* parent, const char* name, bool typing)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // The lists are fixed: Enter never adds the typed text to them, and the
    // typed text is never completed from them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // A list without typing keeps its text one of its entries, so the ratio read
    // on OK is always one of the five.
    combo->lineEdit()->setReadOnly(!typing);
    return combo;
}

// Shows `text` in a combo box, selecting the list entry that reads the same.
void SetComboText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    combo->setEditText(text);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

Grid_Size::Grid_Size(const Store& store, Host& host, Use use, QWidget* parent)
    : QDialog(parent), store_(store), host_(host), resizing_(use == Use::ResizeLayout)
{
    setObjectName("Grid_Size");
    setWindowTitle("Grid Size");
    ApplyDialogFrame(*this, 4455, 1785, false);
    setFont(DialogFont());
    BuildControls();
    InstallKeyRules();
    SetDialogButtons(*this, nullptr);
    // F1 on the window or any of its controls opens this topic.
    SetHelpContext(this, kHelpContext);
    Load();
}

void Grid_Size::BuildControls()
{
    frmGrid_ = new QGroupBox("Grid Size", this);
    frmGrid_->setObjectName("Frm_Grid");
    PlaceTwips(*frmGrid_, 120, 120, 2415, 1095);

    txtWidth_ = new QLineEdit(frmGrid_);
    txtWidth_->setObjectName("Txt_Grid(0)");
    PlaceTwips(*txtWidth_, 1440, 360, 735, 285);
    txtHeight_ = new QLineEdit(frmGrid_);
    txtHeight_->setObjectName("Txt_Grid(1)");
    PlaceTwips(*txtHeight_, 1440, 720, 735, 285);
    // Labels share their field's height so that caption and text line up.
    lblWidth_ = MakeLabel(frmGrid_, "Label1(1)", "&Width", txtWidth_);
    PlaceTwips(*lblWidth_, 240, 360, 1095, 285);
    lblHeight_ = MakeLabel(frmGrid_, "Label1(0)", "&Height", txtHeight_);
    PlaceTwips(*lblHeight_, 240, 720, 1095, 285);

    cmbPoint_ = MakeCombo(this, "Cmb_Point", true);
    PlaceTwips(*cmbPoint_, 3480, 240, 855, kComboHeightTwips);
    cmbDiv_ = MakeCombo(this, "Cmb_Div", true);
    PlaceTwips(*cmbDiv_, 3480, 600, 855, kComboHeightTwips);
    cmbSpc_ = MakeCombo(this, "Cmb_Spc", false);
    PlaceTwips(*cmbSpc_, 3480, 960, 855, kComboHeightTwips);
    lblPoint_ = MakeLabel(this, "Lbl_Combo(0)", "&Points", cmbPoint_);
    PlaceTwips(*lblPoint_, 2640, 240, 840, kComboHeightTwips);
    lblDiv_ = MakeLabel(this, "Lbl_Combo(1)", "&Divisions", cmbDiv_);
    PlaceTwips(*lblDiv_, 2640, 600, 840, kComboHeightTwips);
    lblSpc_ = MakeLabel(this, "Lbl_Combo(2)", "&Ratio", cmbSpc_);
    PlaceTwips(*lblSpc_, 2640, 960, 840, kComboHeightTwips);

    cmdOk_ = MakeDialogButton(*this, "Cmd_OK", "&OK", 1200, 1320, 735, 375);
    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 2400, 1320, 735, 375);
    connect(cmdOk_, &QPushButton::clicked, this, &Grid_Size::PerformOk);
    connect(cmdCancel_, &QPushButton::clicked, this, &Grid_Size::PerformCancel);

    setTabOrder(txtWidth_, txtHeight_);
    setTabOrder(txtHeight_, cmbPoint_);
    setTabOrder(cmbPoint_, cmbDiv_);
    setTabOrder(cmbDiv_, cmbSpc_);
    setTabOrder(cmbSpc_, cmdOk_);
    setTabOrder(cmdOk_, cmdCancel_);
    txtWidth_->setFocus(Qt::OtherFocusReason);
}

void Grid_Size::InstallKeyRules()
{
    KeyRule width;
    width.accepted = kDigits;
    width.length = KeyRule::Length::RefuseWhileUnselected;
    width.maxLength = 3;
    width.enter = KeyRule::Enter::MoveFocus;
    width.enterFocus = txtHeight_;
    width.downFocus = txtHeight_;
    InstallKeyFilter(txtWidth_, width);

    KeyRule height = width;
    height.enter = KeyRule::Enter::Perform;
    height.enterFocus = nullptr;
    height.enterAction = [this] { PerformOk(); };
    height.downFocus = nullptr;
    height.upFocus = txtWidth_;
    InstallKeyFilter(txtHeight_, height);

    KeyRule points;
    points.accepted = kNonZeroDigits;
    points.length = KeyRule::Length::RefuseWhileUnselected;
    points.maxLength = 2;
    InstallKeyFilter(cmbPoint_, points);

    KeyRule divisions;
    divisions.accepted = kNonZeroDigitsAndPoint;
    divisions.length = KeyRule::Length::RefuseWhileUnselected;
    divisions.maxLength = 3;
    InstallKeyFilter(cmbDiv_, divisions);

    KeyRule ratio;
    ratio.chars = KeyRule::Chars::None;
    InstallKeyFilter(cmbSpc_, ratio);

    for (QWidget* field : {static_cast<QWidget*>(txtWidth_), static_cast<QWidget*>(txtHeight_),
                           static_cast<QWidget*>(cmbPoint_), static_cast<QWidget*>(cmbDiv_)})
        SelectAllOnFocus(field);
}

void Grid_Size::Load()
{
    for (int points = 6; points <= 15; ++points)
        cmbPoint_->addItem(NumberField(points));
    cmbDiv_->addItems({"0.1", "0.5", "1.0"});
    cmbSpc_->addItems({"1:1", "1:2", "1:3", "1:4", "1:5"});

    // The entry 1:N stands for N feet, or N / 2 metres, per grid unit. A unit
    // length that is none of these (an edited layout file) shows the nearest.
    const double ratio = store_.MetricMode ? store_.UnitLength * 2.0 - 1.0 : store_.UnitLength - 1.0;
    cmbSpc_->setCurrentIndex(static_cast<int>(std::clamp(RoundHalfEven(ratio), 0.0, kRatioEntries - 1.0)));

    if (store_.GridHeight != 0)
        txtHeight_->setText(NumberField(store_.LayoutHeight));
    if (store_.GridWidth != 0)
        txtWidth_->setText(NumberField(store_.LayoutWidth));

    // With heads placed the size is fixed: the fields show it and cannot be entered.
    if (SizeIsFixed()) {
        txtWidth_->setText(NumberField(store_.GridWidth));
        txtHeight_->setText(NumberField(store_.GridHeight));
        for (QWidget* part : {static_cast<QWidget*>(txtWidth_), static_cast<QWidget*>(txtHeight_),
                              static_cast<QWidget*>(lblWidth_), static_cast<QWidget*>(lblHeight_)})
            part->setEnabled(false);
        cmbPoint_->setFocus(Qt::OtherFocusReason);
    }

    // The point size confirmed here last time wins over the live one, which the
    // results view sets to 6. It is only shown.
    pointSize_ = store_.SavedCellPixels != 0 ? store_.SavedCellPixels : store_.CellPixels;
    SetComboText(cmbPoint_, NumberField(pointSize_));
    SetComboText(cmbDiv_, MaskField(store_.SnapStep, "0.0"));
}

bool Grid_Size::SizeIsFixed() const
{
    return resizing_ && store_.HeadsMode;
}

void Grid_Size::Refuse(const char* message, QWidget* field)
{
    ShowDialogMessage(host_, message);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

void Grid_Size::PerformOk()
{
    // Pasted text can hold anything; values past the 16-bit (or any) range are
    // held at its ends, where the checks below refuse them.
    const std::int16_t width = SizeIsFixed() ? store_.GridWidth : EntryIntegerHeld(txtWidth_->text());
    const std::int16_t height = SizeIsFixed() ? store_.GridHeight : EntryIntegerHeld(txtHeight_->text());
    const std::int16_t points = EntryIntegerHeld(cmbPoint_->currentText());
    const float divisions = static_cast<float>(EntryValueHeld(cmbDiv_->currentText()));

    const GridSizeEntry entry{width, height, points, divisions};
    const GridSizeFault fault = CheckGridSize(entry, resizing_ ? &store_.LayoutValue() : nullptr);
    if (fault != GridSizeFault::None) {
        QWidget* field = nullptr;
        switch (fault) {
        case GridSizeFault::Divisions:
            cmbDiv_->setEditText(MaskField(store_.SnapStep, "0.0"));
            field = cmbDiv_;
            break;
        case GridSizeFault::PointSize:
            cmbPoint_->setEditText(MaskField(pointSize_, "##"));
            field = cmbPoint_;
            break;
        case GridSizeFault::Reduced:
            break;
        default: // a negative size can only be pasted; it is refused like zero
            field = GridSizeFaultInWidth(fault, entry) ? txtWidth_ : txtHeight_;
            break;
        }
        Refuse(GridSizeFaultText(fault, points).c_str(), field);
        return;
    }

    float unitLength = static_cast<float>(cmbSpc_->currentIndex() + 1);
    if (store_.MetricMode)
        unitLength /= 2;
    accepted_ = GridSize{width, height, width, height, unitLength, divisions, points, points};
    accept();
}

void Grid_Size::PerformCancel()
{
    accepted_.reset();
    CancelDialog(*this);
}

void Grid_Size::reject()
{
    PerformCancel();
}
