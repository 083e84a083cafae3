/*
 * Builds the fixed-width lines that describe the placed heads and runs the list in which their run
 * times are edited. RunTimeLines reads each head's sprinkler data and refills the HeadSummary of
 * Store; the dialog takes those lines together with its own copy of the heads, and a list row, its
 * line and its entry in heads_ share one index. A line that becomes current goes through ShowLine
 * into the text field, and a change of that text goes through RunTimeChanged into the selected
 * heads of the copy. The caller collects the outcome with RunTimes().
 */
#include "dialogs/station_frm.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/store.h"
#include "datafiles/library_file.h"
#include "datafiles/sprinkler_source.h"
#include "dialogs/dialog_rules.h"
#include "draw/qt_text.h"
#include "draw/surface.h"

namespace {

// The columns of a run-time line.
constexpr int kNameWidth = 27;
constexpr int kNozzleColumn = kNameWidth;
// The end of the pressure: 27 for the name, 20 for the nozzle, 2 blanks and 5 digits make 54.
// These sums must change together with the line built in RunTimeLines, or the headings no longer
// stand over their columns.
constexpr int kPressureEnd = kNozzleColumn + 20 + 2 + 5;
constexpr int kArcEnd = kPressureEnd + 1 + 5;

// Pads on the left, so "45.0" in a width of 5 becomes " 45.0". Text that already fills the width
// is returned whole, which also keeps the unsigned subtraction from wrapping round.
std::string RightAligned(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Tells a library file, read by record number, from a data-grid file by its ending, in either case
// and with outer blanks ignored. The length test comes first because compare() would throw for a
// start beyond the text.
bool IsLibraryName(const std::string& name)
{
    const std::string upper = ToUpper(Trim(name));
    return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PRF") == 0;
}

} // namespace

std::vector<std::string> RunTimeLines(Store& store, SprinklerSource& source)
{
    // Blank entries are laid down for all heads first, so a head whose file cannot be read keeps
    // an empty summary and the later ones stay at the index of their head.
    store.HeadSummary.assign(store.Heads.size(), HeadSummaryEntry{});
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.Heads.size(); ++i) {
        const PlacedHead& head = store.Heads[i];
        const std::string name = Trim(head.DataFile.Str());
        ProfileRecord record;
        try {
            record = IsLibraryName(name) ? source.ReadRecord(name, head.RecordNo) : source.ReadGrid(name).Profile;
        } catch (const VelmoraError&) {
            // Listed all the same, so that its run time can still be set.
            lines.push_back(FixedWidth(name + " (cannot be read)", kNameWidth));
            continue;
        }
        HeadSummaryEntry& summary = store.HeadSummary[i];
        // A strip head takes its arc from the text of its record; the other heads have theirs
        // worked out from the placed head itself.
        summary.Arc = IsStripSlot(head.Slot) ? static_cast<float>(LeadingNumber(record.Arc.Str()))
                                             : static_cast<float>(HeadArcDegrees(head));
        summary.Manufacturer = record.Manufacturer.Str();
        summary.Model = record.Model.Str();
        summary.Nozzle = record.Nozzle.Str();
        summary.Pressure = static_cast<float>(LeadingNumber(record.Pressure.Str()));
        // Built from the copies in the summary, so the list shows what HeadSummary holds. The name
        // part is brought to 27 characters here, while the nozzle is appended as it comes and
        // counts on its field being 20 wide.
        lines.push_back(FixedWidth(Trim(summary.Manufacturer.Str()) + " " + summary.Model.Str(), kNameWidth) +
                        summary.Nozzle.Str() + "  " + RightAligned(FormatMask(summary.Pressure, "##0.0"), 5) + " " +
                        RightAligned(FormatMask(summary.Arc, "###"), 5));
    }
    return lines;
}

// The heads are copied, so edits touch nothing of the caller's. The lines must come in the same
// order, one per head, because a row number is used directly as an index into heads_.
Station_Frm::Station_Frm(const std::vector<PlacedHead>& heads, const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), heads_(heads)
{
    setObjectName("Station_Frm");
    setWindowTitle("Sprinkler Run Times");
    ApplyDialogFrame(*this, 8055, 3465, false);
    setFont(DialogFont());

    lstSprs_ = new QListWidget(this);
    lstSprs_->setObjectName("Lst_Sprs");
    lstSprs_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The columns are made with blanks alone, so they line up only in a font of fixed pitch.
    lstSprs_->setFont(PictureFont("Fixedsys", 9));
    PlaceTwips(*lstSprs_, 120, 360, 7815, 2505);
    for (const std::string& line : lines)
        lstSprs_->addItem(FromEngineText(line));
    PlaceHeadings();

    lblPos_ = new QLabel(this);
    lblPos_->setObjectName("Lbl_Pos");
    PlaceTwips(*lblPos_, 120, 3000, 2775, 285);
    txtRuntime_ = new QLineEdit(this);
    txtRuntime_->setObjectName("Txt_Runtime");
    PlaceTwips(*txtRuntime_, 5640, 3000, 855, 285);
    SelectAllOnFocus(txtRuntime_);
    KeyRule rule;
    rule.accepted = kDigitsAndPoint;
    InstallKeyFilter(txtRuntime_, rule);
    auto* label = new QLabel("&Run Time (% of full-circle):", this);
    label->setObjectName("Lbl_Sprs(1)");
    label->setBuddy(txtRuntime_);
    PlaceTwips(*label, 3240, 3000, 2400, 285);
    cmdClose_ = MakeDialogButton(*this, "Cmd_Close", "&Close", 6840, 3000, 1095, 375);
    SetDialogButtons(*this, nullptr);
    PressOnEnter(cmdClose_);

    setTabOrder(lstSprs_, txtRuntime_);
    setTabOrder(txtRuntime_, cmdClose_);

    // The read-out follows the current line, whether the mouse or the keys move it.
    connect(lstSprs_, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { ShowLine(lstSprs_->row(item)); });
    // This signal stays silent when the pressed line is already current, which is why itemPressed
    // is connected as well.
    connect(lstSprs_, &QListWidget::currentRowChanged, this, &Station_Frm::ShowLine);
    connect(lstSprs_, &QListWidget::itemDoubleClicked, this, [this] { FocusRunTime(); });
    connect(txtRuntime_, &QLineEdit::textChanged, this, &Station_Frm::RunTimeChanged);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
    lstSprs_->installEventFilter(this);

    if (lstSprs_->count() > 0) {
        lstSprs_->setCurrentRow(0);
        ShowLine(0);
    }
    CentreOnScreen(*this);
}

// The headings stand over the columns of the lines (see RunTimeLines) in the
// list's font: the name at the left, the nozzle from column 27, the pressure
// and the arc right-aligned on columns 54 and 60.
void Station_Frm::PlaceHeadings()
{
    struct Heading {
        const char* name;
        const char* caption;
        int column;
        bool rightAligned;
    };
    const Heading headings[] = {{"Lbl_Sprs(0)", "&Sprinkler", 0, false},
                                {"Lbl_Sprs(2)", "Nozzle", kNozzleColumn, false},
                                {"Lbl_Sprs(3)", "Pressure", kPressureEnd, true},
                                {"Lbl_Sprs(4)", "Arc", kArcEnd, true}};
    // Qt's common style indents the text of an item by this focus margin plus one pixel; adding
    // the frame gives the place where column 0 starts.
    const int margin = lstSprs_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstSprs_) + 1;
    const int textLeft = lstSprs_->x() + lstSprs_->frameWidth() + margin;
    const QFontMetrics metrics(lstSprs_->font());
    for (const Heading& h : headings) {
        auto* label = new QLabel(QString::fromLatin1(h.caption), this);
        label->setObjectName(h.name);
        // The label must have its final size before the move below, which subtracts its width for
        // the right-aligned headings.
        label->adjustSize();
        // The width of as many zeros as there are columns gives the pixel offset. With characters
        // 8 pixels wide the nozzle starts 216 pixels in, and the pressure heading ends 432 pixels
        // in.
        const int x = textLeft + metrics.horizontalAdvance(QString(h.column, QLatin1Char('0')));
        label->move(h.rightAligned ? x - label->width() : x, TwipsToPixels(120));
        if (h.column == 0)
            label->setBuddy(lstSprs_);
    }
}

void Station_Frm::ShowLine(int line)
{
    // Qt reports row -1 when there is no current line.
    if (line < 0 || line >= static_cast<int>(heads_.size()))
        return;
    const PlacedHead& head = heads_[static_cast<std::size_t>(line)];
    lblPos_->setText(
        QString::fromStdString("X = " + FormatMask(head.X, "##0.0") + "  Y = " + FormatMask(head.Y, "##0.0")));
    // Showing the value writes it into every selected head, as typing would.
    txtRuntime_->setText(QString::fromStdString(FormatMask(head.RunPercent, "#0.0")));
}

void Station_Frm::RunTimeChanged(const QString& text)
{
    float percent = 0;
    try {
        percent = EntrySingle(text);
    } catch (const VelmoraError&) {
        return; // a pasted number past the single range changes nothing
    }
    for (const QListWidgetItem* item : lstSprs_->selectedItems()) {
        const int i = lstSprs_->row(item);
        if (i >= 0 && i < static_cast<int>(heads_.size()))
            heads_[static_cast<std::size_t>(i)].RunPercent = percent;
    }
}

// Gives an entry for each head, changed or not, so the caller can assign the values by index.
std::vector<float> Station_Frm::RunTimes() const
{
    std::vector<float> times;
    times.reserve(heads_.size());
    for (const PlacedHead& head : heads_)
        times.push_back(head.RunPercent);
    return times;
}

void Station_Frm::FocusRunTime()
{
    txtRuntime_->setFocus(Qt::OtherFocusReason);
    // With the old value selected, the next character typed replaces it.
    txtRuntime_->selectAll();
}

bool Station_Frm::eventFilter(QObject* watched, QEvent* event)
{
    // A character typed on the list goes on to the run time.
    if (watched == lstSprs_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Arrow keys carry no text and Enter carries a control character, so these go on to the
        // list and keep their usual effect there.
        if (text.size() == 1 && text[0].isPrint()) {
            FocusRunTime();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
