/*
 * Lists the sprinklers a directory search finds, grid files in one list and library profiles in
 * the other, and gives the selected ones to a slot. The constructor builds both lists and then
 * hides the one the request leaves out. Search has to run before the dialog is shown: it fills
 * found_ and the lists, and its result tells whether there is anything to show. Row i of a list
 * stands for element i of the matching vector in found_, which PerformClose relies on to turn
 * selected rows back into entries.
 */
#include "dialogs/search_dialog.h"

#include <array>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "analysis/test_data_checks.h"
#include "core/host.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "draw/qt_text.h"
#include "draw/surface.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1201;
constexpr int kWidth = 8415;
constexpr int kHeight = 5865;
// Used when one list is hidden: the buttons then start at 2760 and, being 375 high, end at 3135,
// inside this height.
constexpr int kShortHeight = 3645;
constexpr int kFrameWidth = 8175;
constexpr int kFrameHeight = 2400;
constexpr int kButtonTop = 5160;
constexpr int kShortButtonTop = 2760;

// Where the four tab-separated columns of a line begin, in character widths of
// the lists' fixed-width font: the name, the 20-character nozzle field, the
// pressure (5) and the record column (7), a blank apart.
constexpr std::array<int, 4> kColumnStops = {0, 27, 48, 54};
// The record column starts at 54 and is 7 wide, so a line ends at 54 + 7 = 61.
constexpr int kLineWidth = 61;
// A line whose test data drew warnings carries this sign after its columns,
// and the warnings as its tooltip.
constexpr int kWarnedRole = Qt::UserRole + 1;
constexpr const char* kWarningSign = "!";

// Draws a list line in its columns, each at its stop.
class ColumnDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Works in two passes: the style draws the row without its text, then the tab-separated fields
    // are drawn one by one at their stops. Fields beyond the fourth are ignored, and a line with
    // fewer simply leaves the later columns blank.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text left in, the style would draw the whole line, tabs included, underneath
        // the columns.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        // The view uses the same painter for the other rows, so the font and pen set below must
        // not outlast this one.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const int charWidth = option.fontMetrics.horizontalAdvance(QLatin1Char('0'));
        const QStringList columns = text.split(QLatin1Char('\t'));
        for (int i = 0; i < columns.size() && i < static_cast<int>(kColumnStops.size()); ++i) {
            const int left = option.rect.left() + 4 + kColumnStops[i] * charWidth;
            // A field ends one character before the next stop, so the nozzle gets widths 27 to 46,
            // its 20 characters, and longer text is clipped there. The last field may run to the
            // edge of the row.
            const int right = i + 1 < static_cast<int>(kColumnStops.size())
                                  ? option.rect.left() + 4 + (kColumnStops[i + 1] - 1) * charWidth
                                  : option.rect.right();
            painter->drawText(QRect(left, option.rect.top(), right - left, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, columns[i]);
        }
        if (index.data(kWarnedRole).toBool()) {
            // One blank after the line's end at 61, so the sign stands at character width 62.
            const int left = option.rect.left() + 4 + (kLineWidth + 1) * charWidth;
            painter->drawText(QRect(left, option.rect.top(), 2 * charWidth, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromLatin1(kWarningSign));
        }
        painter->restore();
    }
};

// Builds one list and its four headings. The headings are measured with the list's own font and
// the same left offset of 4 that ColumnDelegate::paint uses, so both have to change together.
QListWidget* MakeList(QGroupBox* frame, const char* name, const std::array<const char*, 4>& headingNames,
                      const QString& pressureHeading)
{
    auto* list = new QListWidget(frame);
    list->setObjectName(name);
    list->setFont(PictureFont("Fixedsys", 9));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setItemDelegate(new ColumnDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PlaceTwips(*list, 120, 540, kFrameWidth - 240, kFrameHeight - 660);
    const int charWidth = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('0'));
    const QString headings[] = {"Sprinkler", "Nozzle", pressureHeading, "Record"};
    for (int i = 0; i < 4; ++i) {
        auto* heading = new QLabel(headings[i], frame);
        heading->setObjectName(QString::fromLatin1(headingNames[i]));
        heading->adjustSize();
        // The text columns are headed from their first character, the number
        // columns (right-aligned in theirs) up to their last.
        const int left = list->x() + list->frameWidth() + 4;
        // Sprinkler and Nozzle start at 0 and 27. Pressure ends at 54 - 1 = 53 and Record at 61,
        // each moved left by its own width.
        const int x = i < 2 ? left + kColumnStops[i] * charWidth
                            : left + (i + 1 < 4 ? kColumnStops[i + 1] - 1 : kLineWidth) * charWidth - heading->width();
        heading->move(x, TwipsToPixels(300));
    }
    return list;
}

} // namespace

Srch_Frm::Srch_Frm(Store& store, Host& host, Slot slot, const SearchRequest& request, QWidget* parent)
    : QDialog(parent), store_(store), host_(host), slot_(slot), request_(request)
{
    setObjectName("Srch_Frm");
    setFont(DialogFont());
    setWindowTitle(QString());
    ApplyDialogFrame(*this, kWidth, kHeight, false);
    BuildControls();
    // Must follow BuildControls, as findChildren returns only the widgets that exist by now.
    for (QWidget* child : findChildren<QWidget*>())
        SetHelpContext(child, kHelpContext);
    SetHelpContext(this, kHelpContext);
    ArrangeFor(request_);
    CentreOnScreen(*this);
}

void Srch_Frm::BuildControls()
{
    frmGrid_ = new QGroupBox("&Grid Files", this);
    frmGrid_->setObjectName("Frm_Grid");
    PlaceTwips(*frmGrid_, 120, 120, kFrameWidth, kFrameHeight);
    // Every pressure is listed in the unit system in use (SearchDataDirectory).
    const QString pressure = request_.MetricMode ? "Pressure (kPa)" : "Pressure (psi)";
    lstGrid_ = MakeList(frmGrid_, "Lst_Grid", {"Lbl_Cap(0)", "Lbl_Cap(1)", "Lbl_Cap(2)", "Lbl_Cap(3)"}, pressure);

    frmPrf_ = new QGroupBox("&Profile Files", this);
    frmPrf_->setObjectName("Frm_Prf");
    PlaceTwips(*frmPrf_, 120, 2640, kFrameWidth, kFrameHeight);
    lstPrfs_ = MakeList(frmPrf_, "Lst_Prfs", {"Lbl_Cap(7)", "Lbl_Cap(8)", "Lbl_Cap(9)", "Lbl_Cap(4)"}, pressure);

    // The buttons all start in the row of the full-height layout; ArrangeFor moves them up when a
    // list is hidden.
    auto button = [this](const char* name, const char* caption, int left, int width) {
        auto* b = MakeDialogButton(*this, name, caption, left, kButtonTop, width, 375);
        PressOnEnter(b);
        return b;
    };
    cmdSelG_ = button("Cmd_Sel_G", "&Select All Grid Files", 120, 2055);
    cmdSelP_ = button("Cmd_Sel_P", "Se&lect All Profiles", 2280, 1935);
    cmdClose_ = button("Cmd_Close", "&Close", 4320, 945);
    cmdCancel_ = button("Cmd_Cancel", "C&ancel", 5280, 945);
    SetDialogButtons(*this, nullptr);

    connect(cmdSelG_, &QPushButton::clicked, lstGrid_, &QListWidget::selectAll);
    connect(cmdSelP_, &QPushButton::clicked, lstPrfs_, &QListWidget::selectAll);
    connect(cmdClose_, &QPushButton::clicked, this, [this] { PerformClose(); });
    // Cancel only closes: the slot's list stays as it was.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Closes the gap that a hidden list leaves. With both lists wanted none of the branches runs and
// the layout of BuildControls stands.
void Srch_Frm::ArrangeFor(const SearchRequest& request)
{
    if (!request.GridFiles) {
        frmGrid_->hide();
        // At 240 with a height of 2400 the frame ends at 2640, just above the short button row at
        // 2760.
        PlaceTwips(*frmPrf_, 120, 240, kFrameWidth, kFrameHeight);
        cmdSelG_->hide();
        cmdSelP_->move(TwipsToPixels(120), TwipsToPixels(kShortButtonTop));
    }
    if (!request.Profiles) {
        frmPrf_->hide();
        cmdSelP_->hide();
        cmdSelG_->move(TwipsToPixels(120), TwipsToPixels(kShortButtonTop));
    }
    if (!request.GridFiles || !request.Profiles) {
        cmdClose_->move(TwipsToPixels(4320), TwipsToPixels(kShortButtonTop));
        cmdCancel_->move(TwipsToPixels(5280), TwipsToPixels(kShortButtonTop));
        setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kShortHeight));
    }
}

namespace {

// A listed line, marked when the checks of its test data warn. The listing
// already read the file, so a failure to read it again is left unmarked.
void AddListLine(QListWidget& list, const std::string& dir, const FoundSprinkler& found)
{
    // Passing the list to the constructor appends the item and makes the list its owner, so it is
    // not deleted here.
    auto* item = new QListWidgetItem(FromEngineText(found.Line), &list);
    try {
        const TestDataReport report = CheckListEntry(dir, found.Entry);
        if (!report.Warnings.empty()) {
            item->setData(kWarnedRole, true);
            item->setToolTip(QString::fromStdString(WarningLines(report)));
        }
    } catch (const VelmoraError&) {
    }
}

} // namespace

// Fills found_ and appends one row per element in the same order. It is meant to run once per
// dialog: the lists are not emptied first, so the rows of a second call would no longer match the
// indexes of found_. A stopped search returns true even with empty lists, before the test that
// reports nothing found.
bool Srch_Frm::Search()
{
    found_ = SearchDataDirectory(store_.DataDir, request_, host_);
    for (const FoundSprinkler& f : found_.Grids)
        AddListLine(*lstGrid_, store_.DataDir, f);
    for (const FoundSprinkler& f : found_.Profiles)
        AddListLine(*lstPrfs_, store_.DataDir, f);
    // After a failure the window shows what was listed, with its designed caption.
    if (found_.Stopped)
        return true;
    const std::string caption = SearchCaption(request_.SearchArc);
    setWindowTitle(QString::fromStdString(caption));
    if (found_.Grids.empty() && found_.Profiles.empty()) {
        ReportMessage(host_, "No " + caption + " Found");
        return false;
    }
    return true;
}

// Walks the rows from the top instead of asking for the selection, so the chosen entries keep the
// listing order whatever order they were clicked in.
void Srch_Frm::PerformClose()
{
    std::vector<FoundSprinkler> chosen;
    for (int i = 0; i < lstGrid_->count(); ++i)
        if (lstGrid_->item(i)->isSelected())
            chosen.push_back(found_.Grids[static_cast<std::size_t>(i)]);
    for (int i = 0; i < lstPrfs_->count(); ++i)
        if (lstPrfs_->item(i)->isSelected())
            chosen.push_back(found_.Profiles[static_cast<std::size_t>(i)]);
    // With no row selected the vector is empty, and the slot is still set from it; only Cancel
    // passes the slot by.
    SetSlotList(store_, slot_, chosen);
    accept();
}
