/*
 * Runs a spacing study in a window of its own: a sprinkler is loaded, the fields give a range of
 * spacings, and the figures computed for them fill a table, a chart and a picture of one
 * overlapped cell. LoadSprinkler sets the sprinkler and empties the results; RunCommand fills
 * results_ and studied_, from which ShowTable and ShowChart draw. The selected table row reaches
 * ShowCell and the fill callback through Selected(). Store is read but not changed here, and its
 * unit setting is looked up again at each drawing.
 */
#include "dialogs/study_frm.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "analysis/shading.h"
#include "analysis/study_job.h"
#include "core/errors.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "datafiles/sprinkler_source.h"
#include "dialogs/dialog_rules.h"
#include "draw/qt_text.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"
#include "platform/ui_dialogs.h"
#include "platform/window_commands.h"

namespace {

constexpr int kHelpContext = 1208;
// Holds the index into results_; it needs a role of its own because Qt::UserRole already carries
// the number a cell sorts by.
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kCellPicture = 240; // pixels the overlapped cell may take
// The order is that of the columns filled in ShowTable, which also sorts by column 3 as CU.
// ShowSortArrow rebuilds the headings from this list, so a new column has to be added in both
// places.
constexpr const char* kHeadings[] = {"Spacing", "Rows", "Points", "CU", "DU lq", "DU lh",
                                     "Mean",    "Min",  "Max",    "SC", "Gross"};

// A table cell that sorts by its number, not by its text.
class NumberItem : public QTableWidgetItem {
  public:
    NumberItem(const QString& text, double value) : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, value);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    // The table calls this when it sorts. Compared as text "100" would come before "25"; compared
    // by the stored number it comes after.
    bool operator<(const QTableWidgetItem& other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

QString Number(double v)
{
    return QString::fromStdString(Trim(NumberToText(v)));
}

QString Mask(double v, const char* mask)
{
    return QString::fromStdString(Trim(FormatMask(v, mask)));
}

// Loaded afresh at each call, since the unit setting can be switched while the window is open.
UnitTable UnitsOf(bool metric)
{
    UnitTable units;
    metric ? LoadMetricUnits(units) : LoadEnglishUnits(units);
    return units;
}

QLineEdit* NumberField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaximumWidth(70);
    SelectAllOnFocus(field);
    KeyRule rule;
    rule.accepted = kDigitsAndPoint;
    InstallKeyFilter(field, rule);
    return field;
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

Study_Frm::Study_Frm(const Store& store, Host& host, UiDialogs& dialogs, UseForFill useForFill, QWidget* parent,
                     StudyMemory* memory)
    : QWidget(parent, Qt::Window), store_(store), host_(host), dialogs_(dialogs), useForFill_(std::move(useForFill)),
      memory_(memory)
{
    setObjectName("Study_Frm");
    setWindowTitle("Spacing Study");
    setFont(DialogFont());
    BuildControls();
    // The search goes through nested children too, and must follow BuildControls, which creates
    // them.
    for (QWidget* child : findChildren<QWidget*>())
        SetHelpContext(child, kHelpContext);
    SetHelpContext(this, kHelpContext);
    // The memory is optional, and Kept is false until a window has been closed with it. Restoring
    // the spacing here also means that LoadSprinkler finds the first field filled and leaves the
    // range alone.
    if (memory_ && memory_->Kept) {
        cmbPattern_->setCurrentIndex(memory_->Pattern);
        for (std::size_t i = 0; i < 3; ++i) {
            txtSpacing_[i]->setText(memory_->Spacing[i]);
            txtRows_[i]->setText(memory_->Rows[i]);
        }
        txtSC_->setText(memory_->SCArea);
    }
    // Called outright because the combo box emits no signal when the restored index equals the one
    // it already has, or when nothing was restored.
    PatternChanged();
    ShowChart();
}

// Saves the fields for the next window before the base class decides about the event. The
// sprinkler, its record number and the results are not kept. Closing() is reported only for an
// accepted event, since an ignored one leaves the window open.
void Study_Frm::closeEvent(QCloseEvent* event)
{
    if (memory_) {
        memory_->Kept = true;
        memory_->Pattern = cmbPattern_->currentIndex();
        for (std::size_t i = 0; i < 3; ++i) {
            memory_->Spacing[i] = txtSpacing_[i]->text();
            memory_->Rows[i] = txtRows_[i]->text();
        }
        memory_->SCArea = txtSC_->text();
    }
    QWidget::closeEvent(event);
    if (event->isAccepted())
        commands_.Closing();
}

Study_Frm::~Study_Frm() = default;

void Study_Frm::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* sprinklerRow = new QHBoxLayout;
    lblSprinkler_ = new QLabel("No sprinkler chosen", this);
    lblSprinkler_->setObjectName("Lbl_Sprinkler");
    cmdFile_ = new QPushButton("Sprinkler &File...", this);
    cmdFile_->setObjectName("Cmd_File");
    txtRecord_ = NumberField(this, "Txt_Record");
    txtRecord_->setText("1");
    sprinklerRow->addWidget(lblSprinkler_, 1);
    sprinklerRow->addWidget(Caption(this, "&Record", txtRecord_));
    sprinklerRow->addWidget(txtRecord_);
    sprinklerRow->addWidget(cmdFile_);
    layout->addLayout(sprinklerRow);
    lblNote_ = new QLabel(this);
    lblNote_->setObjectName("Lbl_Note");
    lblNote_->setWordWrap(true);
    lblNote_->hide();
    layout->addWidget(lblNote_);

    auto* fields = new QGridLayout;
    cmbPattern_ = new QComboBox(this);
    cmbPattern_->setObjectName("Cmb_Pattern");
    cmbPattern_->addItems({"Square", "Rectangular", "Triangular"});
    fields->addWidget(Caption(this, "&Pattern", cmbPattern_), 0, 0);
    fields->addWidget(cmbPattern_, 0, 1, 1, 3);
    static const char* const kParts[] = {"from", "to", "step"};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is from, 1 is to and 2 is step; RangeOfFields and the suggested range in
        // LoadSprinkler rely on this order.
        txtSpacing_[i] = NumberField(this, QStringLiteral("Txt_Spacing(%1)").arg(i));
        txtRows_[i] = NumberField(this, QStringLiteral("Txt_Rows(%1)").arg(i));
        fields->addWidget(new QLabel(QString::fromLatin1(kParts[i]), this), 1, 1 + i);
        fields->addWidget(txtSpacing_[i], 2, 1 + i);
        fields->addWidget(txtRows_[i], 3, 1 + i);
    }
    fields->addWidget(Caption(this, "&Spacing", txtSpacing_[0]), 2, 0);
    lblRows_ = Caption(this, "R&ows", txtRows_[0]);
    fields->addWidget(lblRows_, 3, 0);
    txtSC_ = NumberField(this, "Txt_SC");
    fields->addWidget(Caption(this, "SC &area", txtSC_), 4, 0);
    fields->addWidget(txtSC_, 4, 1);
    cmdRun_ = new QPushButton("Ru&n", this);
    cmdRun_->setObjectName("Cmd_Run");
    cmdRun_->setDefault(true);
    fields->addWidget(cmdRun_, 4, 3);

    // Row 5 is empty and takes the spare height, which keeps the fields together at the top beside
    // the taller cell and chart.
    fields->setRowStretch(5, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    auto* cell = new QVBoxLayout;
    picCell_ = new QLabel(this);
    picCell_->setObjectName("Pic_Cell");
    picCell_->setMinimumSize(kCellPicture + 90, kCellPicture);
    picCell_->setAlignment(Qt::AlignCenter);
    lblCell_ = new QLabel(this);
    lblCell_->setObjectName("Lbl_Cell");
    cell->addWidget(picCell_);
    cell->addWidget(lblCell_);
    top->addLayout(cell);
    chartView_ = new QChartView(this);
    chartView_->setObjectName("Cht_Uniformity");
    chartView_->setMinimumSize(360, 260);
    top->addWidget(chartView_, 1);
    layout->addLayout(top);

    // What the figures of this test are to be read with (a lopsided full circle).
    lblWarnings_ = new QLabel(this);
    lblWarnings_->setObjectName("Lbl_Warnings");
    lblWarnings_->setWordWrap(true);
    QPalette colours = lblWarnings_->palette();
    colours.setColor(QPalette::WindowText, QColor(160, 0, 0));
    lblWarnings_->setPalette(colours);
    lblWarnings_->hide();
    layout->addWidget(lblWarnings_);

    grdResults_ = new QTableWidget(0, static_cast<int>(std::size(kHeadings)), this);
    grdResults_->setObjectName("Grd_Results");
    QStringList headings;
    for (const char* heading : kHeadings)
        headings << QString::fromLatin1(heading);
    grdResults_->setHorizontalHeaderLabels(headings);
    grdResults_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults_->verticalHeader()->hide();
    grdResults_->setSortingEnabled(true);
    // The style's own indicator points up for the largest first; the heading
    // carries an arrow that points the way the figures run instead.
    grdResults_->horizontalHeader()->setSortIndicatorShown(false);
    connect(grdResults_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { ShowSortArrow(column, order); });
    layout->addWidget(Caption(this, "Resul&ts", grdResults_));
    layout->addWidget(grdResults_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdUse_ = new QPushButton("Use for Fi&ll", this);
    cmdUse_->setObjectName("Cmd_Use");
    cmdUse_->setEnabled(false);
    cmdClose_ = new QPushButton("&Close", this);
    cmdClose_->setObjectName("Cmd_Close");
    buttons->addWidget(cmdUse_);
    buttons->addWidget(cmdClose_);
    layout->addLayout(buttons);

    for (QPushButton* button : {cmdFile_, cmdUse_, cmdClose_})
        PressOnEnter(button);

    // Every command is a boundary: a failure is reported and goes no further,
    // and the window stays until the command has returned.
    auto guarded = [this](auto command) {
        // The command is captured by copy, because the parameter of guarded is gone by the time
        // the button is clicked. Running is constructed before the command and destroyed after
        // RunGuarded has returned, so it spans the whole run, including any dialog the command
        // opens.
        return [this, command] {
            WindowCommands::Running running(commands_);
            RunGuarded(host_, command);
        };
    };
    connect(cmdFile_, &QPushButton::clicked, this, guarded([this] { ChooseFileCommand(); }));
    connect(cmdRun_, &QPushButton::clicked, this, guarded([this] { RunCommand(); }));
    connect(cmdUse_, &QPushButton::clicked, this, guarded([this] { UseForFillCommand(); }));
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmbPattern_, &QComboBox::currentIndexChanged, this, [this] { PatternChanged(); });
    // Selecting a row is what draws the cell, so ShowTable gets its picture merely by selecting
    // the first row.
    connect(grdResults_, &QTableWidget::itemSelectionChanged, this, guarded([this] { ShowCell(); }));
    // Qt lets a default button answer Enter only inside a dialog, and this window is a plain
    // QWidget, so each field clicks Run itself.
    for (QLineEdit* field :
         {txtSpacing_[0], txtSpacing_[1], txtSpacing_[2], txtRows_[0], txtRows_[1], txtRows_[2], txtSC_, txtRecord_})
        connect(field, &QLineEdit::returnPressed, cmdRun_, &QPushButton::click);
}

// A plain QWidget does not close on Esc as a QDialog does. Going through close() brings in
// closeEvent, so the fields are remembered this way too.
void Study_Frm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

SpacingPattern Study_Frm::Pattern() const
{
    // The order must match the items put into the combo box. An index of -1, which Qt gives for no
    // choice, is clamped to 0 and counts as square.
    static const SpacingPattern kPatterns[] = {SpacingPattern::Square, SpacingPattern::Rectangular,
                                               SpacingPattern::Triangular};
    return kPatterns[std::clamp(cmbPattern_->currentIndex(), 0, 2)];
}

// The rows apply to the rectangle and, instead of the equilateral rows, to the triangle.
void Study_Frm::PatternChanged()
{
    const SpacingPattern p = Pattern();
    // Disabling leaves the text in place, so row spacings typed earlier are there again when the
    // pattern changes back; RunCommand does not read them for a square.
    for (QLineEdit* field : txtRows_)
        field->setEnabled(p != SpacingPattern::Square);
    lblRows_->setEnabled(p != SpacingPattern::Square);
    lblRows_->setToolTip(p == SpacingPattern::Triangular ? "Blank: rows S·√3/2 apart, to the nearest can" : "");
}

// Loads the sprinkler selected in a slot's list and returns whether the study now has it. It marks
// itself as running but has no RunGuarded around it, so an exception from the loading reaches the
// caller.
bool Study_Frm::StudySlot(Slot slot)
{
    WindowCommands::Running running(commands_);
    // The two tables are indexed differently: ListEntries takes SlotNumber, SprinklerLists takes
    // SlotIndex. They must not be exchanged.
    const int k = SlotNumber(slot);
    const int line = store_.SprinklerLists[SlotIndex(slot)].Selected;
    if (line < 0 || !store_.ListEntries.InBounds(k, line)) {
        ShowDialogMessage(host_, "The slot holds no sprinkler: choose a file for the study.");
        return false;
    }
    const ListEntry& entry = store_.ListEntries(k, line);
    const std::string name = entry.DataFile.Trimmed();
    DataDirSource source(store_.DataDir);
    txtRecord_->setText(QString::number(entry.RecordNo));
    return LoadSprinkler(source.PathOf(name), entry.RecordNo);
}

void Study_Frm::ChooseFileCommand()
{
    FileDialogRequest request;
    request.title = "Sprinkler for the Spacing Study";
    request.filter = "Sprinkler Data (*.DT?;*.PRF)|*.DT?;*.dt?;*.PRF;*.prf";
    request.initialDir = store_.DataDir;
    request.fileName = "*.DT?";
    request.helpContext = kHelpContext;
    const std::optional<std::string> chosen = dialogs_.ChooseFile(request);
    // Closed while the dialog was up: there is no study to load it into.
    if (!chosen || commands_.ClosedMeanwhile())
        return;
    // Library records count from 1, so a typed 0 is raised to 1. A grid file holds a single
    // sprinkler and is given record 0.
    LoadSprinkler(*chosen, IsLibraryFileName(*chosen) ? std::max<int>(1, EntryIntegerHeld(txtRecord_->text())) : 0);
}

// Reads the sprinkler first and changes the window only when that succeeded, so after a false
// return the earlier sprinkler, its results and the fields still belong together.
bool Study_Frm::LoadSprinkler(const std::string& path, int record)
{
    const std::optional<StudySource> source = LoadStudySource(host_, path, record, store_.MetricMode);
    if (!source)
        return false;
    sprinkler_ = source->Sprinkler;
    const bool library = source->Library;
    // path_, library_ and record_ describe the loaded sprinkler as a set: RunCommand compares
    // record_ with the field and reads path_ again when they differ.
    path_ = path;
    library_ = library;
    record_ = record;
    txtRecord_->setEnabled(library);
    const ProfileRecord& p = source->Data.Profile;
    // A library record is a radial profile: the study repeats it as a full
    // circle whatever arc it was tested at, and says so.
    const double arc = LeadingNumber(p.Arc.Str());
    // A record tested at 180 degrees gets the note; an arc of 360, or one that reads as 0, does
    // not.
    if (library && arc > 0 && arc < 360) {
        lblNote_->setText(QStringLiteral("Record %1 was tested as a %2-degree part circle: the study takes its "
                                         "radial profile as a full circle, so the figures are those of full-circle "
                                         "heads with this profile.")
                              .arg(record)
                              .arg(Number(arc)));
        lblNote_->show();
    } else {
        lblNote_->clear();
        lblNote_->hide();
    }
    // The outer trim below is still needed, because a blank manufacturer or nozzle leaves its
    // separating blank at the end of the name.
    QString name = FromEngineText(Trim(p.Manufacturer.Str()) + " " + Trim(p.Model.Str()) + " " + Trim(p.Nozzle.Str()));
    const UnitTable units = UnitsOf(store_.MetricMode);
    lblSprinkler_->setText(name.trimmed() + "  (" + FromEngineText(path) +
                           (library ? QStringLiteral(", record %1").arg(record) : QString()) + "; cans " +
                           Number(sprinkler_->CanSpacing) + FromEngineText(units.LengthSymbol.Str()) + " apart)");
    // The first field decides for all three: if it is blank, the suggestion replaces whatever the
    // other two hold; if it is filled, a typed or remembered range survives the change of
    // sprinkler.
    if (txtSpacing_[0]->text().trimmed().isEmpty()) {
        const SpacingRange first = SuggestedRange(*source);
        txtSpacing_[0]->setText(Number(first.From));
        txtSpacing_[1]->setText(Number(first.To));
        txtSpacing_[2]->setText(Number(first.Step));
    }
    // The old figures belong to the previous sprinkler. They must go before the table and chart
    // are drawn, and the emptied table then clears the cell picture as well.
    results_.clear();
    ShowWarnings();
    ShowTable();
    ShowChart();
    return true;
}

void Study_Frm::ShowWarnings()
{
    QString text;
    if (sprinkler_) {
        // One line per warning: the first starts the text, the others bring their own line break.
        // With no warnings the label is hidden, so it takes no room in the layout.
        for (const CheckWarning& w : sprinkler_->Warnings)
            text += (text.isEmpty() ? "Warning: " : "\nWarning: ") + FromEngineText(w.Check + ": " + w.Message) + ".";
    }
    lblWarnings_->setText(text);
    lblWarnings_->setVisible(!text.isEmpty());
}

// An empty result has two meanings, told apart by failed: a blank first field is fine when the
// range is optional, and otherwise gives a message and sets failed. The flag is set but never
// cleared here, so the caller must start it at false. A blank first field makes the other two
// ignored even if they are filled.
std::optional<TypedRange> Study_Frm::RangeOfFields(QLineEdit* const (&fields)[3], const char* what, bool optional,
                                                   bool& failed)
{
    const QString from = fields[0]->text().trimmed();
    if (from.isEmpty()) {
        if (!optional) {
            ShowDialogMessage(host_, std::string("Type the ") + what + " to study.");
            failed = true;
        }
        return std::nullopt;
    }
    TypedRange range;
    range.From = EntryValueHeld(from);
    // A blank end or step keeps the initial state of TypedRange, so the study can tell a value
    // left out from one typed.
    if (!fields[1]->text().trimmed().isEmpty())
        range.To = EntryValueHeld(fields[1]->text());
    if (!fields[2]->text().trimmed().isEmpty())
        range.Step = EntryValueHeld(fields[2]->text());
    return range;
}

// Collects the request from the fields, runs the job and redraws. Each check that fails returns
// before results_ is touched, so the table then still shows what it did, except where the
// sprinkler had to be loaded again.
void Study_Frm::RunCommand()
{
    if (!sprinkler_) {
        ShowDialogMessage(host_, "Choose a sprinkler for the study first.");
        return;
    }
    // Another record typed, or the units switched since the sprinkler was read.
    const int record = library_ ? std::max<int>(1, EntryIntegerHeld(txtRecord_->text())) : record_;
    // The order matters: LoadSprinkler runs only if the record or the units differ, and its
    // failure ends the command. For a grid file the record equals record_ by construction, so only
    // a change of units reloads it.
    if ((record != record_ || sprinkler_->MetricMode != store_.MetricMode) && !LoadSprinkler(path_, record))
        return;

    StudyAsk ask;
    ask.Pattern = Pattern();
    bool failed = false;
    const std::optional<TypedRange> spacings = RangeOfFields(txtSpacing_, "spacing", false, failed);
    if (failed)
        return;
    // A required range comes back empty only with failed set, which was checked just above, so
    // there is a value to take.
    ask.Spacings = *spacings;
    if (ask.Pattern != SpacingPattern::Square) {
        // For a triangle blank rows are allowed and leave RowSpacings empty; for a rectangle they
        // are refused with a message.
        ask.RowSpacings = RangeOfFields(txtRows_, "row spacing", ask.Pattern == SpacingPattern::Triangular, failed);
        if (failed)
            return;
    }
    const QString sc = txtSC_->text().trimmed();
    // A blank area is passed on as 0.
    ask.SCArea = sc.isEmpty() ? 0 : EntryIntegerHeld(sc);
    if (ask.SCArea < 0) {
        ShowDialogMessage(host_, "The SC area must be above 0.");
        return;
    }

    std::optional<std::vector<SpacingFigures>> results =
        RunStudyJob(host_, *sprinkler_, ask, StudyRangeNames{"The spacing", "The row spacing"});
    // What the table shows belongs to the request the fields hold, or nothing.
    results_ = results ? std::move(*results) : std::vector<SpacingFigures>{};
    // studied_ is the pattern the figures were computed for. The combo box may be changed
    // afterwards without a new run, so the chart, the cell and the fill use studied_ and not
    // Pattern().
    if (results) {
        studied_ = ask.Pattern;
        scArea_ = ask.SCArea;
    }
    ShowTable();
    ShowChart();
}

void Study_Frm::ShowTable()
{
    const UnitTable units = UnitsOf(store_.MetricMode);
    const QString length = FromEngineText(units.LengthSymbol.Str());
    const std::string rateFormat = units.RateFormat.Str();
    // Sorting has to be off during the filling: with it on, setting a cell in the sorted column
    // could move its row, and the remaining cells would land in another one.
    grdResults_->setSortingEnabled(false);
    grdResults_->clearContents();
    grdResults_->setRowCount(static_cast<int>(results_.size()));
    // Each cell shows rounded text but carries the full value, so two rates that look alike still
    // sort correctly.
    auto rate = [&](float v) { return new NumberItem(Mask(v, rateFormat.c_str()), v); };
    // The figures are fractions, 0.85 standing for 85 %; ShowChart multiplies them by 100 for its
    // axis.
    auto percent = [](float v) { return new NumberItem(Mask(v, "##0.0%"), v); };
    for (int row = 0; row < static_cast<int>(results_.size()); ++row) {
        const SpacingFigures& f = results_[static_cast<std::size_t>(row)];
        auto* spacing = new NumberItem(Number(f.Spacing) + length, f.Spacing);
        // After sorting, a table row no longer matches its place in results_: the top row may be
        // entry 7. Column 0 therefore carries the index, and Selected() reads it back.
        spacing->setData(kIndexRole, row);
        grdResults_->setItem(row, 0, spacing);
        grdResults_->setItem(row, 1, new NumberItem(Number(f.RowSpacing) + length, f.RowSpacing));
        grdResults_->setItem(row, 2, new NumberItem(QString::number(f.Points), f.Points));
        grdResults_->setItem(row, 3, percent(f.ChristiansenCU));
        grdResults_->setItem(row, 4, percent(f.DistUniformity));
        grdResults_->setItem(row, 5, percent(f.DULowHalf));
        grdResults_->setItem(row, 6, rate(f.MeanRate));
        grdResults_->setItem(row, 7, rate(f.MinRate));
        grdResults_->setItem(row, 8, rate(f.MaxRate));
        // Without a coefficient the cell is blank and sorts as 0.
        grdResults_->setItem(row, 9,
                             f.SchedCoeff ? new NumberItem(Mask(*f.SchedCoeff, "##0.00"), *f.SchedCoeff)
                                          : new NumberItem("", 0));
        grdResults_->setItem(row, 10, rate(f.GrossRate));
    }
    grdResults_->setSortingEnabled(true);
    // Sorting shows the style's indicator again; the heading's own arrow stands instead.
    grdResults_->horizontalHeader()->setSortIndicatorShown(false);
    // Best CU first.
    grdResults_->sortItems(3, Qt::DescendingOrder);
    grdResults_->resizeColumnsToContents();
    // Selecting the first row triggers ShowCell through the selection signal. An empty table has
    // no row to select, so ShowCell is called directly to clear the old picture.
    if (!results_.empty())
        grdResults_->selectRow(0);
    else
        ShowCell();
    // With no callback given the button stays disabled even when there are results.
    cmdUse_->setEnabled(!results_.empty() && useForFill_ != nullptr);
}

void Study_Frm::ShowSortArrow(int column, Qt::SortOrder order)
{
    // Every heading is rewritten from its plain text, which removes the arrow from the column
    // sorted before; sorting by CU from the largest down gives "CU ▼". The heading items must
    // exist already, so the signal is connected after the labels are set.
    for (int c = 0; c < grdResults_->columnCount() && c < static_cast<int>(std::size(kHeadings)); ++c) {
        QString text = QString::fromLatin1(kHeadings[c]);
        if (c == column)
            text += order == Qt::AscendingOrder ? QStringLiteral(" \u25B2") : QStringLiteral(" \u25BC");
        grdResults_->horizontalHeaderItem(c)->setText(text);
    }
}

// Gives a copy of the figures in the selected row, or nothing. A selected row returns all its
// cells, and only the one in column 0 carries the index.
std::optional<SpacingFigures> Study_Frm::Selected() const
{
    const QList<QTableWidgetItem*> items = grdResults_->selectedItems();
    for (QTableWidgetItem* item : items) {
        if (item->column() != 0)
            continue;
        const int index = item->data(kIndexRole).toInt();
        // The selection can outlast the figures: LoadSprinkler empties results_ before the table
        // is rebuilt, and an index from the old rows must then find nothing.
        if (index >= 0 && index < static_cast<int>(results_.size()))
            return results_[static_cast<std::size_t>(index)];
    }
    return std::nullopt;
}

// The chart is replaced at each ShowChart and the old one deleted, so the pointer must not be kept
// across a redraw.
QChart* Study_Frm::Chart() const
{
    return chartView_->chart();
}

void Study_Frm::ShowChart()
{
    auto* chart = new QChart;
    chart->setTitle("Uniformity against spacing");
    const UnitTable units = UnitsOf(store_.MetricMode);
    // A rectangle has several row spacings at one spacing: points, not lines.
    const bool points = studied_ == SpacingPattern::Rectangular;
    std::vector<const SpacingFigures*> order;
    // Pointers suffice, since results_ does not change while the chart is built, and its own order
    // must stay because the table refers to it by index.
    for (const SpacingFigures& f : results_)
        order.push_back(&f);
    // In rising order the lines run from left to right, and the first and last entries give the
    // range of the axis. Equal spacings, as a rectangle has, keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [](const SpacingFigures* a, const SpacingFigures* b) { return a->Spacing < b->Spacing; });
    struct Measure {
        const char* name;
        float SpacingFigures::*field;
    };
    const Measure measures[] = {{"CU", &SpacingFigures::ChristiansenCU},
                                {"DU lq", &SpacingFigures::DistUniformity},
                                {"DU lh", &SpacingFigures::DULowHalf}};
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("Spacing (%1)").arg(units.LengthSymbol.Str() == "'" ? "ft" : "m"));
    auto* y = new QValueAxis;
    y->setTitleText("%");
    y->setRange(0, 100);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const Measure& m : measures) {
        // The cast gives both branches the common base type, so the naming and the appending are
        // written once.
        QXYSeries* series = points ? static_cast<QXYSeries*>(new QScatterSeries) : new QLineSeries;
        series->setName(QString::fromLatin1(m.name));
        if (points)
            static_cast<QScatterSeries*>(series)->setMarkerSize(6);
        for (const SpacingFigures* f : order)
            series->append(f->Spacing, 100.0 * f->*m.field);
        // Qt attaches an axis only to a series that is already in the same chart, so addSeries
        // comes first, as addAxis did above.
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    if (!order.empty()) {
        const double lo = order.front()->Spacing;
        const double hi = order.back()->Spacing;
        // A single spacing would give a range without width: 40 alone is drawn on 40 to 41.
        x->setRange(lo, hi > lo ? hi : lo + 1);
        // Ticks at round spacings (10, 20, 30 …), the range widened to them.
        x->applyNiceNumbers();
    }
    x->setLabelFormat("%g");
    y->setLabelFormat("%g");
    y->setTickCount(6); // every 20 %
    QChart* old = chartView_->chart();
    // QChartView hands the previous chart back to the caller when a new one is set, so it is
    // deleted here, after the exchange; its axes and series go with it.
    chartView_->setChart(chart);
    if (old != chart)
        delete old;
}

// The overlapped cell of the selected spacing in the densogram's shades, its
// scale beside it from 0 to the largest rate.
void Study_Frm::ShowCell()
{
    const std::optional<SpacingFigures> f = Selected();
    if (!f || !sprinkler_) {
        picCell_->clear();
        lblCell_->clear();
        return;
    }
    // Computed again for the selected row, with the pattern of the run and not the one now in the
    // combo box.
    const OverlapGrid grid = OverlapRates(*sprinkler_, studied_, f->Spacing, f->RowSpacing);
    int largest = 0;
    for (int row = 0; row < grid.CellRows; ++row)
        for (int col = 0; col < grid.CellColumns; ++col)
            largest = std::max<int>(largest, grid.At(col, row));
    // One factor, taken from the largest rate, serves both the cell and the scale, so equal shades
    // mean equal rates in the two.
    const float k = ShadeFactor(static_cast<float>(largest));
    // The longer side is fitted into 240 pixels: 30 by 20 points give 8 pixels each and a picture
    // of 240 by 160. A point never gets less than 2 pixels, so 200 columns become 400 pixels wide
    // and pass that size.
    const int cell = std::max(2, kCellPicture / std::max(grid.CellColumns, grid.CellRows));
    const int width = cell * grid.CellColumns;
    const int height = cell * grid.CellRows;
    const int scaleLeft = width + 12;
    // The extra 80 pixels hold the bar and its figures. The height is at least 120, so a flat cell
    // still has a readable scale.
    QPixmap picture(scaleLeft + 80, std::max(height, 120));
    picture.fill(palette().color(QPalette::Window));
    QPainter p(&picture);
    for (int row = 0; row < grid.CellRows; ++row) {
        for (int col = 0; col < grid.CellColumns; ++col) {
            const ShadeRgb c = ScreenColour(ScreenShade(grid.At(col, row), k));
            p.fillRect(col * cell, row * cell, cell, cell, QColor(c.red, c.green, c.blue));
        }
    }
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the size given, hence the 1 taken off each side
    // to stay on the cell.
    p.drawRect(0, 0, width - 1, height - 1);
    // The scale: the largest rate at the top, 0 at the bottom.
    const int barHeight = picture.height() - 20;
    for (int y = 0; y < barHeight; ++y) {
        const float v = static_cast<float>(largest) * static_cast<float>(barHeight - 1 - y) /
                        static_cast<float>(std::max(barHeight - 1, 1));
        const ShadeRgb c = ScreenColour(ScreenShade(v, k));
        p.fillRect(scaleLeft, 10 + y, 14, 1, QColor(c.red, c.green, c.blue));
    }
    p.drawRect(scaleLeft, 10, 13, barHeight - 1);
    const UnitTable units = UnitsOf(store_.MetricMode);
    const std::string format = units.RateFormat.Str();
    // The grid holds rates multiplied by RateScale, so the label divides by it to show the rate in
    // the user's unit.
    p.drawText(scaleLeft + 18, 18, Mask(static_cast<float>(largest) / units.RateScale, format.c_str()));
    p.drawText(scaleLeft + 18, 10 + barHeight, Mask(0, format.c_str()));
    // Painting must be finished before the pixmap is handed to the label.
    p.end();
    picCell_->setPixmap(picture);
    const QString length = FromEngineText(units.LengthSymbol.Str());
    lblCell_->setText(Number(f->Spacing) + length + " x " + Number(f->RowSpacing) + length + ": " +
                      QString::number(grid.CellColumns) + " x " + QString::number(grid.CellRows) +
                      " points, rates in " + FromEngineText(Trim(units.RateUnit.Str())));
}

void Study_Frm::UseForFillCommand()
{
    const std::optional<SpacingFigures> f = Selected();
    if (!f || !useForFill_)
        return;
    // The third value is the shift between neighbouring rows: half the spacing for a triangle, so
    // 20 at a spacing of 40, and 0 for the square and the rectangle.
    useForFill_(f->Spacing, f->RowSpacing, studied_ == SpacingPattern::Triangular ? f->Spacing / 2 : 0.0f);
}
