/*
 * Runs the panel of six sprinkler lists with its arc field, search and tick boxes. A choice in a
 * list goes to the store's SprinklerLists and then through LoadSlot, which loads the sprinkler and
 * brings the box, the status text and the arc field into line with the store. Focus on a list sets
 * state_.ActiveSlot, which the search, the study button and the arc field follow. ChangeHeads and
 * ChangePickedHead only prepare a change: the placed heads take their new sprinklers in
 * ClosePanel, inside one EditHistory step.
 */
#include "layoutwin/sprinkler_panel.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "analysis/test_data_checks.h"
#include "core/errors.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/slot_geometry.h"
#include "core/store.h"
#include "datafiles/settings_file.h"
#include "datafiles/slot_loading.h"
#include "datafiles/sprinkler_search.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/search_dialog.h"
#include "draw/qt_text.h"
#include "draw/surface.h"
#include "editing/placement.h"
#include "layoutwin/edit_history.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/tool_pictures.h"
#include "layoutwin/window_state.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1201;
// Designed sizes in twips: the frame, and the frame widened for the tick boxes.
constexpr int kPanelWidth = 7695;
// The tick boxes reach from 7680 to 7935 twips and the picture beside them to 8190, so both need
// this width.
constexpr int kWidePanelWidth = 8310;
// The designed height, and a row below it for the spacing study's button.
constexpr int kPanelHeight = 3855 + 450;
// Row k stands at 600 + 360 * k: the last, k = 5, starts at 2400 and ends at 2730, above the
// search choices at 2865.
constexpr int kRowTop = 600;
constexpr int kRowStep = 360;
constexpr int kListLeft = 600;
constexpr int kListWidth = 6975;
constexpr int kHeadingTop = 360;
// The columns of a palette line: name, nozzle, pressure (5, after a blank)
// and the record column (7).
constexpr int kNozzleColumn = 27;
// Both ends are exclusive, counted from 0: the pressure fills columns 41 to 45 and the record
// column 46 to 52.
constexpr int kPressureEnd = 46;
constexpr int kRecordEnd = 53;

// A list line whose test data the checks warn about carries a "!" at its
// right end, in the list and in the closed box, with the warnings as its tooltip.
constexpr int kWarnedRole = Qt::UserRole + 1;
constexpr const char* kWarningSign = "!";

// Uses the font and pen the caller has set, and keeps the sign 4 pixels off the right edge in the
// list and in the closed box alike.
void DrawWarningSign(QPainter& painter, const QRect& rect)
{
    painter.drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromLatin1(kWarningSign));
}

// Paints the sign over the finished line instead of adding it to the text, so the columns of the
// line stay as they are.
class MarkedLineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // A line that never got the role returns an invalid QVariant, which reads as false, so
        // only warned lines need the data.
        if (!index.data(kWarnedRole).toBool())
            return;
        // The view goes on painting other lines with this painter, so its font and pen are put
        // back afterwards.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        DrawWarningSign(*painter, option.rect);
        painter->restore();
    }
};

// A slot's list: the lines with their marks, the chosen line's warnings as the box's tooltip.
class PaletteList : public QComboBox {
  public:
    explicit PaletteList(QWidget* parent) : QComboBox(parent) { setItemDelegate(new MarkedLineDelegate(this)); }

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        QComboBox::paintEvent(event);
        if (!currentData(kWarnedRole).toBool())
            return;
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The edit field leaves out the drop-down button, so the sign stands to the left of the
        // arrow and not under it.
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // Opened only after the base class has painted, because a widget takes one active painter
        // at a time.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        DrawWarningSign(painter, field);
    }
    bool event(QEvent* event) override
    {
        // The tip is read from the current line at each request, so it follows the selection
        // without being updated anywhere. With no warnings, a tip still on screen is taken away.
        if (event->type() == QEvent::ToolTip) {
            const QString tip = currentData(Qt::ToolTipRole).toString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
            return true;
        }
        return QComboBox::event(event);
    }
};

// Builds the object name of a control in a row: "Cmb_Sprs" and 2 give "Cmb_Sprs(2)".
QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// The tall picture beside the tick boxes: the heads of the ticked slots take
// the slot's sprinkler.
QPixmap ChangeHeadsPicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // drawRect puts its far lines at x + width and y + height, so one less keeps them inside the
    // picture.
    p.drawRect(0, 0, width - 1, height - 1);
    const QColor blue(0, 0, 128);
    const int x = width / 2;
    p.setPen(QPen(blue, 2));
    p.drawLine(x, 8, x, height - 16);
    QPolygon arrow({QPoint(x - 5, height - 18), QPoint(x + 5, height - 18), QPoint(x, height - 8)});
    p.setBrush(blue);
    p.drawPolygon(arrow);
    p.setBrush(QColor(0, 128, 0));
    p.setPen(Qt::NoPen);
    // The dots stop short of the arrow head, which begins at height - 18. At a height of 150 they
    // stand at 20, 44, 68, 92 and 116.
    for (int y = 20; y < height - 30; y += 24)
        p.drawEllipse(QPoint(x, y), 3, 3);
    return picture;
}

} // namespace

SprinklerPanel::SprinklerPanel(Store& store, Host& host, WindowState& state, EditHistory& history, QWidget* parent)
    : QGroupBox("Current Sprinklers", parent), store_(store), host_(host), state_(state), history_(history)
{
    setObjectName("Frm_Sprs");
    // The controls stand at their designed places: the panel keeps its size.
    setFixedSize(TwipsToPixels(kPanelWidth), TwipsToPixels(kPanelHeight));
    setFont(DialogFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The controls must exist before the loop below, which gives the help context only to the
    // children it finds.
    BuildControls();
    for (QWidget* child : findChildren<QWidget*>())
        SetHelpContext(child, kHelpContext);
    SetHelpContext(this, kHelpContext);
    // Esc closes the panel wherever the focus is in the window (the grid after
    // Ctrl+S, the tool bar); the shortcut lives only while the panel is shown.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { ClosePanel(); });
    // An explicit hide keeps the panel out of sight when its parent window is shown.
    hide();
}

// The order matters towards the end: SetArcField needs the arc field and its label, and
// PlaceHeadings measures the first list, so both run after these are made and placed.
void SprinklerPanel::BuildControls()
{
    static const char* const kHeadings[] = {"Sprinkler", "Nozzle", "Pressure", "&Modify Profile Arc", "Record"};
    for (int i = 0; i < 5; ++i) {
        lblCap_[i] = new QLabel(QString::fromLatin1(kHeadings[i]), this);
        lblCap_[i]->setObjectName(Indexed("Lbl_Cap", i));
    }

    const QFont listFont = PictureFont("Fixedsys", 9);
    for (int k = 0; k < 6; ++k) {
        const int top = kRowTop + kRowStep * k;
        auto* image = new LabelControl(this);
        image->setObjectName(Indexed("Img_Sprs", k));
        PlaceTwips(*image, 120, top, 360, 330);
        // A click on the picture only moves the focus to the list; the focus event then selects
        // the slot. A list disabled by ChangePickedHead is left alone.
        connect(image, &LabelControl::pressed, this, [this, k](Qt::MouseButton) {
            if (cmbSprs_[k]->isEnabled())
                cmbSprs_[k]->setFocus(Qt::MouseFocusReason);
        });
        imgSprs_[k] = image;

        auto* list = new PaletteList(this);
        list->setObjectName(Indexed("Cmb_Sprs", k));
        list->setEditable(false);
        list->setFont(listFont);
        PlaceTwips(*list, kListLeft, top, kListWidth, 330);
        // The filter is what turns focus on a list into SelectSlot.
        list->installEventFilter(this);
        // activated comes only from the user, so the setCurrentIndex calls in ShowList and
        // LoadSlot do not start another load. The choice must be in the store before LoadSlot,
        // which works from Selected and not from the box.
        connect(list, &QComboBox::activated, this, [this, k](int index) {
            store_.SprinklerLists[k].Selected = index;
            LoadSlot(kAllSlots[static_cast<std::size_t>(k)]);
        });
        cmbSprs_[k] = list;

        auto* tick = new QCheckBox(this);
        tick->setObjectName(Indexed("Chk_Head", k));
        PlaceTwips(*tick, 7680, top + 30, 255, 255);
        tick->hide();
        chkHead_[k] = tick;
    }
    lblCap_[3]->setBuddy(nullptr);

    image1_ = new QLabel(this);
    image1_->setObjectName("Image1");
    PlaceTwips(*image1_, 7920, 360 + 240, 270, 2475 - 240);
    // Drawn after the label is placed, since the picture takes its size in pixels from it.
    image1_->setPixmap(ChangeHeadsPicture(image1_->width(), image1_->height()));
    image1_->hide();

    static const char* const kChoices[] = {"&Grid Files Only", "&Profiles Only", "&Both"};
    static const int kChoiceLeft[] = {600, 2280, 3840};
    for (int i = 0; i < 3; ++i) {
        optSrch_[i] = new QRadioButton(QString::fromLatin1(kChoices[i]), this);
        optSrch_[i]->setObjectName(Indexed("Opt_Srch", i));
        PlaceTwips(*optSrch_[i], kChoiceLeft[i], 2865, i == 2 ? 900 : 1620, 300);
    }
    optSrch_[0]->setChecked(true);
    // clicked comes from the user and not from setChecked, so SelectSlot can show another button
    // without overwriting the remembered choice.
    for (int i = 0; i < 3; ++i)
        connect(optSrch_[i], &QRadioButton::clicked, this, [this, i] { searchChoice_ = i; });

    cmdSrch_ = MakeDialogButton(*this, "Cmd_Srch", "Searc&h...", 4800, 2850, 1095, 330);
    cmdCloseHead_ = MakeDialogButton(*this, "Cmd_Close_Head", "Cl&ose", 6120, 2850, 1095, 330);
    for (QPushButton* button : {cmdSrch_, cmdCloseHead_}) {
        button->setAutoDefault(false);
        PressOnEnter(button);
    }
    connect(cmdSrch_, &QPushButton::clicked, this, [this] { SearchSprinklers(); });
    connect(cmdCloseHead_, &QPushButton::clicked, this, [this] { ClosePanel(); });
    cmdStudy_ = MakeDialogButton(*this, "Cmd_Study", "Spacing Stud&y...", 5520, 3840, 1695, 330);
    cmdStudy_->setAutoDefault(false);
    PressOnEnter(cmdStudy_);
    // The active slot is read at the click, so the study gets the slot that is active then.
    connect(cmdStudy_, &QPushButton::clicked, this, [this] { emit studyWanted(state_.ActiveSlot); });

    shape1_ = new QFrame(this);
    shape1_->setObjectName("Shape1");
    shape1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    PlaceTwips(*shape1_, 600, 3270, 6615, 465);
    chkInclude_ = new QCheckBox("&Include all Part-Circle Profiles", this);
    chkInclude_->setObjectName("Chk_Include");
    PlaceTwips(*chkInclude_, 720, 3360, 3720, 285);
    // Caption 3 belongs to the arc field and not to a column, so it is placed here and
    // PlaceHeadings passes over it. As the field's buddy, its access key moves the focus there.
    lblCap_[3]->setParent(this);
    PlaceTwips(*lblCap_[3], 4500, 3360, 1680, 285);
    lblCap_[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtArc_ = new QLineEdit(this);
    txtArc_->setObjectName("Txt_Arc");
    PlaceTwips(*txtArc_, 6240, 3345, 735, 315);
    lblCap_[3]->setBuddy(txtArc_);
    SelectAllOnFocus(txtArc_);
    KeyRule arcRule;
    arcRule.accepted = kDigits;
    arcRule.length = KeyRule::Length::NumberBelowLimit;
    arcRule.limit = 361; // 360 degrees at most
    InstallKeyFilter(txtArc_, arcRule);
    connect(txtArc_, &QLineEdit::textChanged, this, [this] { ArcTextChanged(); });
    // The field starts empty and disabled until a part circle load reports a library profile.
    SetArcField(false, QString());
    chkInclude_->setEnabled(false);

    PlaceHeadings();
    ShowSlotPictures();
}

// The headings stand over the columns of the lines in the lists' font.
void SprinklerPanel::PlaceHeadings()
{
    // The first list can stand for all six, which share left edge, width and font.
    QComboBox* list = cmbSprs_[0];
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.rect = QRect(QPoint(0, 0), list->size());
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const int textLeft = list->x() + field.x() + 3;
    // One character's width serves for every column, which takes a font of fixed pitch. At 8
    // pixels a character, Nozzle starts 216 pixels right of textLeft and Pressure ends at 368.
    const int charWidth = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('0'));
    const int top = TwipsToPixels(kHeadingTop);
    auto place = [&](QLabel* label, int column, bool rightAligned) {
        // The size must be settled first, because a right-aligned heading is moved left by its own
        // width.
        label->adjustSize();
        const int x = textLeft + column * charWidth;
        label->move(rightAligned ? x - label->width() : x, top);
    };
    place(lblCap_[0], 0, false);
    place(lblCap_[1], kNozzleColumn, false);
    place(lblCap_[2], kPressureEnd, true);
    place(lblCap_[4], kRecordEnd, true);
}

void SprinklerPanel::ShowSlotPictures()
{
    // All the pictures are set again, so the slot that was active before loses its pressed look.
    for (Slot slot : kAllSlots)
        imgSprs_[SlotIndex(slot)]->setPixmap(ToolPicture(SlotNumber(slot) + 3, slot == state_.ActiveSlot));
}

// ---- Lists and loading -------------------------------------------------------------

void SprinklerPanel::ShowList(Slot slot)
{
    QComboBox* list = cmbSprs_[SlotIndex(slot)];
    const QSignalBlocker quiet(list);
    list->clear();
    const int k = SlotNumber(slot);
    const std::vector<std::string>& items = store_.SprinklerLists[SlotIndex(slot)].Items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        list->addItem(FromEngineText(items[static_cast<std::size_t>(i)]));
        // Entries are found by slot number and line. A line beyond their bounds still stands in
        // the list, but without a check.
        if (!store_.ListEntries.InBounds(k, i))
            continue;
        // A line whose file cannot be read is reported when the slot loads it.
        try {
            const TestDataReport report = CheckListEntry(store_.DataDir, store_.ListEntries(k, i));
            if (!report.Warnings.empty()) {
                // The role brings the sign; the tooltip text serves both the open list and,
                // through PaletteList::event, the closed box.
                list->setItemData(i, true, kWarnedRole);
                list->setItemData(i, QString::fromStdString(WarningLines(report)), Qt::ToolTipRole);
            }
        } catch (const VelmoraError&) {
        }
    }
    list->setCurrentIndex(store_.SprinklerLists[SlotIndex(slot)].Selected);
}

// Each list is filled before its slot is loaded, since LoadSlot compares the box's current line
// with the store and may move it.
void SprinklerPanel::ShowStoredLists()
{
    for (Slot slot : kAllSlots) {
        ShowList(slot);
        LoadSlot(slot);
    }
}

void SprinklerPanel::LoadAllSlots()
{
    for (Slot slot : kAllSlots)
        LoadSlot(slot);
}

void SprinklerPanel::LoadSlot(Slot slot)
{
    const std::size_t k = SlotIndex(slot);
    // The load can change Selected, so the box and the status text are brought up to date only
    // after it.
    const SlotLoad load = LoadSlotSprinkler(store_, host_, slot);
    const SprinklerList& list = store_.SprinklerLists[k];
    // A line that could not be loaded gives way to the one the slot holds.
    if (cmbSprs_[k]->currentIndex() != list.Selected) {
        const QSignalBlocker quiet(cmbSprs_[k]);
        cmbSprs_[k]->setCurrentIndex(list.Selected);
    }
    // With a negative Selected there is no item to read, and the status text becomes empty.
    if (state_.CurrentTool == ToolOfSlot(slot))
        emit statusChanged(list.Selected >= 0 ? SlotStatusText(list.Items[list.Selected]) : std::string());
    // After a failed load the arc field keeps its text and state, just as the slot keeps its
    // sprinkler.
    if (slot == Slot::PartCircle && load.Loaded)
        SetArcField(load.FromLibrary, QString::fromStdString(load.ArcText));
    // A list or selection changed in a data directory that cannot keep it is said at once.
    NoteDataDirSettingsChange(store_, host_);
}

// The arc field of the part circle: editable only for a library profile.
// Set by a load, it leaves the arc the load gave the slot.
void SprinklerPanel::SetArcField(bool editable, const QString& text)
{
    // Remembered apart from the field's enabled state, so SelectSlot can enable the field again
    // when the focus comes back to the part circle.
    arcEditable_ = editable;
    {
        const QSignalBlocker quiet(txtArc_);
        txtArc_->setText(text);
    }
    // Two conditions must hold: a library profile is loaded, and the part circle is the active
    // slot. ShowStoredLists can load the part circle while another slot is active, and the field
    // then stays disabled.
    const bool on = editable && state_.ActiveSlot == Slot::PartCircle;
    txtArc_->setEnabled(on);
    lblCap_[3]->setEnabled(on);
}

void SprinklerPanel::ArcTextChanged()
{
    // Only StartAngle is taken from the arc that CircleSlotArc works out for the typed degrees;
    // the slot's other values are not touched here.
    const float degrees = static_cast<float>(EntryValueHeld(txtArc_->text()));
    store_.Slots[SlotIndex(Slot::PartCircle)].StartAngle = CircleSlotArc(Slot::PartCircle, degrees).StartAngle;
}

// ---- Focus -------------------------------------------------------------------------

void SprinklerPanel::SelectSlot(Slot slot)
{
    // Must come before ShowSlotPictures, which reads it to decide which picture is pressed.
    state_.ActiveSlot = slot;
    ShowSlotPictures();
    // The arc is copied when the slot is selected, and SearchSprinklers later passes on this copy.
    state_.SearchArc = state_.SlotArcs[SlotIndex(slot)];
    // With Both chosen (2), moving to a strip checks button 0 while searchChoice_ stays 2, so the
    // next slot that is no strip shows Both again.
    const bool strip = IsStripSlot(slot);
    // A strip is searched among the grid files only; leaving the strips, the
    // user's own choice comes back.
    optSrch_[strip ? 0 : searchChoice_]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        connect(optSrch_[i], &QRadioButton::clicked, this, [this, i] { searchChoice_ = i; });
    optSrch_[1]->setEnabled(!strip);
    optSrch_[2]->setEnabled(!strip);
    const bool part = slot == Slot::PartCircle;
    chkInclude_->setEnabled(part);
    txtArc_->setEnabled(part && arcEditable_);
    lblCap_[3]->setEnabled(part && arcEditable_);
}

bool SprinklerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse, Tab and setFocus all arrive here, so the active slot follows the focus however it
    // came. The event then goes on to the list as usual.
    if (event->type() == QEvent::FocusIn) {
        for (Slot slot : kAllSlots)
            if (watched == cmbSprs_[SlotIndex(slot)])
                SelectSlot(slot);
    }
    return QGroupBox::eventFilter(watched, event);
}

void SprinklerPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ClosePanel();
        event->accept();
        return;
    }
    QGroupBox::keyPressEvent(event);
}

void SprinklerPanel::setVisible(bool visible)
{
    // show() and hide() both pass through this virtual method, so one signal covers every way of
    // showing the panel. It is sent even when the visibility was already as asked.
    QGroupBox::setVisible(visible);
    emit shownChanged(visible);
}

void SprinklerPanel::ShowPanel(int currentTool)
{
    show();
    raise();
    // Given after the panel is shown; the focus event then makes this slot the active one. A tool
    // without a slot, or a disabled list, leaves the focus where it was.
    if (const std::optional<Slot> slot = SlotOfTool(currentTool); slot && cmbSprs_[SlotIndex(*slot)]->isEnabled())
        cmbSprs_[SlotIndex(*slot)]->setFocus(Qt::OtherFocusReason);
}

// ---- Changing placed heads ---------------------------------------------------------

void SprinklerPanel::SetWidened(bool widened)
{
    // Used for widening and for going back. The fixed size has to be set again, because the panel
    // cannot otherwise change its width.
    for (QCheckBox* tick : chkHead_)
        tick->setVisible(widened);
    image1_->setVisible(widened);
    setFixedSize(TwipsToPixels(widened ? kWidePanelWidth : kPanelWidth), height());
}

void SprinklerPanel::ChangeHeads()
{
    // Ticks left from an earlier round would change heads the user has not chosen this time.
    for (QCheckBox* tick : chkHead_)
        tick->setChecked(false);
    SetWidened(true);
    // ClosePanel reads this flag to name the step and to decide whether the ticks count.
    changeHeadsMode_ = true;
    show();
    raise();
}

void SprinklerPanel::ChangePickedHead(int head)
{
    // An index outside the placed heads, such as -1 for none, leaves the panel and its lists as
    // they are.
    if (head < 0 || head >= static_cast<int>(store_.Heads.size()))
        return;
    state_.Editing.PickedHead = head;
    const Slot s = store_.Heads[static_cast<std::size_t>(head)].Slot;
    // A head stays in its slot, so only that slot's list can be used until ClosePanel enables them
    // all.
    for (Slot slot : kAllSlots)
        cmbSprs_[SlotIndex(slot)]->setEnabled(slot == s);
    show();
    raise();
    // Must come before the arc is written below, since a part circle load puts its own arc text
    // into the field.
    LoadSlot(s);
    cmbSprs_[SlotIndex(s)]->setFocus(Qt::OtherFocusReason);
    if (s == Slot::PartCircle) {
        const PlacedHead& h = store_.Heads[static_cast<std::size_t>(head)];
        // The angles are in radians: a start of pi / 2 and an end of 0 give 90 degrees.
        const double degrees = RoundHalfEven((h.StartAngle - h.EndAngle) * 180.0 / PiValue);
        // No signals are blocked here, unlike in SetArcField: a changed text runs ArcTextChanged,
        // which carries the head's arc into the slot.
        txtArc_->setText(QString::number(static_cast<int>(degrees)));
    }
}

// A placed head takes its slot's sprinkler and the slot's arc or strip
// extents (a part circle keeps its own arc).
void SprinklerPanel::GiveSlotSprinkler(std::size_t headIndex)
{
    PlacedHead& head = store_.Heads[headIndex];
    if (!TakeSlotSprinkler(store_, head))
        return; // the slot has no sprinkler to give
    if (head.Slot != Slot::PartCircle)
        TakeSlotShape(store_, head);
}

void SprinklerPanel::ClosePanel()
{
    hide();
    // The heads that take their slot's sprinkler now are one step, whose
    // heads the grid view draws again when it ends.
    const EditHistory::Step step(history_, changeHeadsMode_ ? "Change Heads" : "Change Sprinkler");
    // The lists are enabled again even if the index no longer fits the placed heads; only the
    // change of the head depends on that.
    if (state_.Editing.PickedHead >= 0) {
        for (QComboBox* list : cmbSprs_)
            list->setEnabled(true);
        if (state_.Editing.PickedHead < static_cast<int>(store_.Heads.size()))
            GiveSlotSprinkler(static_cast<std::size_t>(state_.Editing.PickedHead));
        // Back to none, so that the next close does not change this head again.
        state_.Editing.PickedHead = -1;
    }
    if (changeHeadsMode_) {
        // Goes through all the placed heads, so one tick changes every head of that slot.
        for (std::size_t i = 0; i < store_.Heads.size(); ++i) {
            if (chkHead_[SlotIndex(store_.Heads[i].Slot)]->isChecked())
                GiveSlotSprinkler(i);
        }
        // Cleared only now, because the step above took its name from the flag.
        changeHeadsMode_ = false;
        SetWidened(false);
    }
    // Sent on every close, whether or not a head was changed. The step is still open here and goes
    // out of scope after it.
    emit gridFocusWanted();
}

// ---- Search ------------------------------------------------------------------------

void SprinklerPanel::SearchSprinklers()
{
    // Kept in a local, so the result goes to the slot the search began with even if the active
    // slot changes meanwhile.
    const Slot slot = state_.ActiveSlot;
    SearchRequest request;
    request.SearchArc = state_.SearchArc;
    // The third button, Both, sets this flag and the next one.
    request.GridFiles = optSrch_[0]->isChecked() || optSrch_[2]->isChecked();
    request.Profiles = optSrch_[1]->isChecked() || optSrch_[2]->isChecked();
    request.IncludePartCircles = chkInclude_->isChecked();
    request.MetricMode = store_.MetricMode;

    Srch_Frm dialog(store_, host_, slot, request, window());
    bool show = false;
    {
        // The inner block ends the guard before exec, so the busy state does not last while the
        // user works in the dialog.
        BusyGuard busy(host_);
        host_.PumpEvents();
        show = dialog.Search();
    }
    // Nothing found: the message has been given and the dialog is not shown.
    if (!show)
        return;
    // An accepted search may have changed the slot's lines and selection in the store, so the list
    // is filled again before the slot loads. After a cancel neither is touched.
    if (dialog.exec() == QDialog::Accepted) {
        ShowList(slot);
        LoadSlot(slot);
    }
}
