/*
 * Turns a finished analysis into what the user reads: the status text, the rate line, the legend,
 * the distribution panel and the SC rectangle over the picture. Begin drops the last run's state,
 * ShowFigures stores the new figures, and RunSC adds an SC that the status text, legend, panel and
 * exports then take up. The canvas belongs to the caller and is drawn on with persistence off for
 * passing marks and on for what Copy and Print keep. Drawing methods therefore set the scale and
 * persistence they need before they draw.
 */
#include "layoutwin/results_view.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QMetaMethod>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "core/errors.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/sc_frm.h"
#include "draw/analysis_job.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"
#include "draw/qt_text.h"
#include "draw/rate_legend.h"
#include "draw/results_picture.h"
#include "editing/results_export.h"
#include "exchange/exchange_layout.h"
#include "exchange/workbook_export.h"
#include "editing/results_text.h"
#include "layoutwin/distribution_panel.h"
#include "platform/clipboard.h"
#include "platform/export_target.h"
#include "platform/help_context.h"
#include "platform/ui_dialogs.h"

namespace {

constexpr int kButtonHeight = 22;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    // Hidden until SetShown brings the buttons in with the results.
    button->hide();
    return button;
}

} // namespace

ResultsView::ResultsView(Store& store, Host& host, Canvas& canvas, QWidget* toolBar)
    : QObject(toolBar), store_(store), host_(host), canvas_(canvas)
{
    rateLine_ = new QLabel(toolBar);
    rateLine_->setObjectName("Lbl_Xy(1)");
    rateLine_->setGeometry(200, 5, 240, 14);
    rateLine_->setFont(PictureFont("Small Fonts", 6.75f));
    // Plain text keeps Qt from reading a "<" in the line as markup.
    rateLine_->setTextFormat(Qt::PlainText);
    rateLine_->hide();

    cmdCopy_ = MakeButton(toolBar, "Cmd_Copy", "C&opy", {448, 0, 41, kButtonHeight});
    cmdSC_ = MakeButton(toolBar, "Cmd_SC", "&Sched. Coeff.", {488, 0, 89, kButtonHeight});
    SetHelpContext(cmdCopy_, 1401);
    SetHelpContext(cmdSC_, 1300);

    reading_ = new QLabel(toolBar);
    reading_->setObjectName("Lbl_Reading");
    reading_->setFont(PictureFont("MS Sans Serif", 8));
    reading_->setTextFormat(Qt::PlainText);
    reading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reading_->hide();
    PlaceReading();
    // Installed only now that reading_ exists, because eventFilter follows its parent pointer.
    toolBar->installEventFilter(this);

    cmdDistribution_ = MakeButton(toolBar, "Cmd_Distribution", "&Distribution", {576, 0, 77, kButtonHeight});
    cmdDistribution_->setCheckable(true);
    SetHelpContext(cmdDistribution_, 1106);
    // A dock of the main window, which places it (Grid_Frm).
    distribution_ = new DistributionPanel(store_, toolBar->window());
    // Unchecking the button sends toggled(false), so closing the panel by hand runs the same path
    // as clicking the button.
    connect(distribution_, &DistributionPanel::closedByUser, this, [this] { cmdDistribution_->setChecked(false); });
    connect(cmdDistribution_, &QPushButton::toggled, this, [this](bool on) {
        if (on) {
            // The button already counts as checked here, so UpdateDistribution does its work and
            // the panel opens with the present figures.
            UpdateDistribution();
            distribution_->show();
            distribution_->raise();
        } else {
            distribution_->hide();
        }
    });
}

bool ResultsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == reading_->parent() && event->type() == QEvent::Resize)
        PlaceReading();
    // The base class returns false, so the tool bar still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void ResultsView::PlaceReading()
{
    // At the right end of the tool bar, but never over the status text.
    constexpr int kWidth = 240;
    const int toolBar = reading_->parentWidget()->width();
    // On a tool bar 700 wide the label starts at 700 - 240 - 4 = 456. If the status text ends at
    // 500, it starts at 512 instead and shrinks to 184; on a very narrow bar its width falls to 0,
    // never below.
    int left = std::max(0, toolBar - kWidth - 4);
    if (statusLabel_ && !statusLabel_->text().isEmpty())
        left = std::max(left,
                        statusLabel_->x() + statusLabel_->fontMetrics().horizontalAdvance(statusLabel_->text()) + 12);
    reading_->setGeometry(left, 4, std::max(0, toolBar - left - 4), 16);
}

void ResultsView::SetShown(bool buttons, bool rateLine)
{
    // The results view's commands are there while its buttons are.
    for (QPushButton* button : {cmdCopy_, cmdSC_, cmdDistribution_}) {
        button->setVisible(buttons);
        button->setEnabled(buttons);
    }
    // Unchecking hides the panel through the toggled handler, so it does not outlive the results
    // view.
    if (!buttons)
        cmdDistribution_->setChecked(false);
    rateLine_->setVisible(rateLine);
    reading_->setVisible(rateLine);
    if (!rateLine)
        reading_->clear();
}

// Each button follows the right edge of the one before, so the widths set in the constructor
// decide the layout. With `left` 0, Sched. Coeff. lies at 41 and Distribution at 130, ending at
// 207; the rate line then starts at 213.
void ResultsView::PlaceButtons(int left)
{
    cmdCopy_->move(left, 0);
    cmdSC_->move(cmdCopy_->x() + cmdCopy_->width(), 0);
    cmdDistribution_->move(cmdSC_->x() + cmdSC_->width(), 0);
    // The rate line starts after the buttons, which reach past its designed
    // left edge (200), so that its beginning is never hidden behind them.
    rateLine_->move(std::max(200, cmdDistribution_->x() + cmdDistribution_->width() + 6), 5);
}

void ResultsView::SetStatus(const std::string& text)
{
    // The window shows it in its tool bar; a view of its own, through the host.
    if (isSignalConnected(QMetaMethod::fromSignal(&ResultsView::statusChanged)))
        emit statusChanged(text);
    else
        host_.SetStatus(text);
    // The status text may have grown or shrunk, and the reading's left edge depends on its width.
    PlaceReading();
}

void ResultsView::Begin()
{
    scAsked_ = false;
    scShown_ = false;
    sc_ = SCResult{};
    // figures_ keeps its old values; this flag is what stops the legend, the panel and the export
    // from using them.
    hasFigures_ = false;
    reading_->clear();
    cmdDistribution_->setChecked(false);
}

void ResultsView::ShowFigures(const AnalysisFigures& figures)
{
    // StatusText reads these three members, so they are set before the status is shown.
    du_ = figures.DistUniformity;
    cu_ = figures.ChristiansenCU;
    heads_ = figures.Heads;
    SetStatus(StatusText());
    rateLine_->setText(FromEngineText(RateLineText(store_, figures)));
    // Both the figures and the flag must be set before DrawLegend and UpdateDistribution, which
    // return at once without the flag.
    figures_ = figures;
    hasFigures_ = true;
    DrawLegend();
    UpdateDistribution();
}

std::string ResultsView::StatusText() const
{
    std::string text = UniformityText(du_, cu_);
    // 0% alone would read as a figure of the layout.
    if (heads_ == 0)
        text += std::string(" (") + kNoHeadsRemark + ")";
    // Asked but not found still adds a text, since SCText is given the empty result too.
    if (scAsked_) {
        text += SCText(store_, sc_.Found, sc_.Size.rows, sc_.Size.columns, scArea_);
    }
    return text;
}

void ResultsView::ShowDone(const std::string& done)
{
    // Built from StatusText each time, so a second message replaces the first instead of following
    // it.
    SetStatus(done.empty() ? StatusText() : StatusText() + "   " + done);
}

void ResultsView::RunSC(QWidget* dialogParent)
{
    // An earlier rectangle that was neither printed nor copied goes.
    canvas_.Clear();
    // Stays empty when the dialog is cancelled; its inner block destroys the dialog before the
    // calculation begins.
    std::optional<std::int16_t> area;
    {
        SC_Frm dialog(store_, host_, dialogParent);
        if (RunModal(dialog))
            area = dialog.WindowArea();
    }
    if (!area) {
        // Nothing is computed: the earlier rectangle stays cleared, the
        // text as it was; Print and Copy still keep the SC it shows.
        scShown_ = false;
        return;
    }

    {
        BusyGuard busy(host_);
        SetStatus("Calculating SC...");
        // Gives the window a chance to paint the message before ComputeSC holds the thread.
        host_.PumpEvents();
        scAsked_ = true;
        scArea_ = *area;
        // Without a window there is no figure, on the screen or on paper.
        sc_ = ComputeSC(store_, scArea_);
    }
    // Set before the drawing, which DrawSCRectangle refuses without it. If no window was found
    // nothing is outlined, and only the status text tells of it.
    scShown_ = true;
    DrawSCRectangle();
    SetStatus(StatusText());
    DrawLegend();
    UpdateDistribution();
}

void ResultsView::DrawSCRectangle()
{
    // A hidden Sched. Coeff. button means either that the results are not offered or that
    // KeepSCRectangle has already put the rectangle into the picture. isHidden looks at the
    // button's own state, not at whether its parents are on the screen.
    if (cmdSC_->isHidden() || !scShown_ || !sc_.Found)
        return;
    const bool persistent = canvas_.Persistent();
    ApplyGridScale(store_, ResultsGridView, canvas_);
    canvas_.SetPersistent(false);
    ::DrawSCRectangle(store_, canvas_);
    canvas_.SetPersistent(persistent);
}

void ResultsView::KeepSCRectangle()
{
    // scShown_ is not asked for here: after a cancelled dialog the rectangle is off the screen,
    // but the status text still gives its SC, so it goes into the picture all the same.
    if (sc_.Found && !cmdSC_->isHidden()) {
        ApplyGridScale(store_, ResultsGridView, canvas_);
        canvas_.SetPersistent(true);
        ::DrawSCRectangle(store_, canvas_);
        canvas_.SetPersistent(false);
    }
    // Hiding the button also records that the rectangle is in the picture, so a second Copy or
    // Print does not draw it again.
    cmdSC_->hide();
}

void ResultsView::CopyToClipboard()
{
    // Must come first, because the image is taken from the canvas's persistent picture.
    KeepSCRectangle();
    CopyImageToClipboard(PictureWithLegend());
}

void ResultsView::PrintResults()
{
    KeepSCRectangle();
    OpenPrintDialog();
}

void ResultsView::OpenPrintDialog()
{
    emit printRequested();
}

// ---- Reading the picture ------------------------------------------------------------

void ResultsView::DrawLegend()
{
    if (!hasFigures_)
        return;
    std::optional<float> sc;
    // Without a window found `sc` stays empty, and the legend is made without an SC.
    if (sc_.Found)
        sc = sc_.Found->SchedCoeff;
    shownLegend_ = RateLegendOf(store_, figures_, sc);
    DrawRateLegend(store_, shownLegend_, legend_);
    zoomedLegendAt_ = 0; // drawn again when next shown zoomed
    emit legendChanged();
}

// Keeps one zoomed legend and draws it again only for another zoom or after DrawLegend has set
// zoomedLegendAt_ to 0. The reference returned is to a shared canvas, so a later call with a
// different zoom changes its contents.
Canvas& ResultsView::LegendAtZoom(int zoom)
{
    if (zoom <= 1 || !hasFigures_)
        return legend_;
    if (zoomedLegendAt_ != zoom) {
        DrawZoomedRateLegend(store_, shownLegend_, zoomedLegend_, zoom);
        zoomedLegendAt_ = zoom;
    }
    return zoomedLegend_;
}

QImage ResultsView::PictureWithLegend() const
{
    return ResultsImage(canvas_.Image(), legend_.Image());
}

void ResultsView::ShowRateAt(float x, float y)
{
    // The point is the cell's lower corner: (12.7, 30.2) reads point (12, 30). The bounds are
    // checked against both the field and the array, which may be empty, before rate(i, j) is read.
    const int i = static_cast<int>(std::floor(x));
    const int j = static_cast<int>(std::floor(y));
    const Array2D<std::int16_t>& rate = store_.Rates;
    if (i < 1 || i > store_.GridWidth || j < 1 || j > store_.GridHeight || rate.Empty() || i > rate.FirstHigh() ||
        j > rate.SecondHigh()) {
        reading_->clear();
        return;
    }
    const bool persistent = canvas_.Persistent();
    // Clearing removes the previous box and the SC rectangle with it, so the rectangle is drawn
    // again first and the new box lies over it.
    canvas_.Clear();
    DrawSCRectangle();
    // Needed even after DrawSCRectangle, which returns before setting the scale when there is no
    // rectangle to show.
    ApplyGridScale(store_, ResultsGridView, canvas_);
    canvas_.SetPersistent(false);

    const std::int16_t value = rate(i, j);
    const std::string format = store_.Units.RateFormat.Str();
    // Rates are stored as scaled whole numbers: with a RateScale of 1000, a stored 181 stands for
    // 0.181.
    const std::string text = FormatMask(static_cast<float>(value) / store_.Units.RateScale, format);
    const std::string point = "(" + std::to_string(i) + ", " + std::to_string(j) + "): ";
    if (value >= 0) {
        canvas_.SetFont("MS Sans Serif", 8);
        // Measured from the mask and not from the value, so the box keeps one size as the pointer
        // moves. It is centred on x and reaches from y - h to y, before rounding.
        const QString sample = FromEngineText(format);
        const double w = canvas_.TextWidth(sample);
        const double h = canvas_.TextHeight(sample);
        const double left = RoundHalfEven(x - w / 2);
        const double top = RoundHalfEven(y - h);
        canvas_.FilledBox(left, top, left + w, top + h, qRgb(255, 255, 255));
        canvas_.SetColour(qRgb(0, 0, 0));
        canvas_.PrintAt(left, top, FromEngineText(text));
        canvas_.SetFont("Small Fonts", 5.25f);
        reading_->setText(FromEngineText(point + TrimLeft(text) + " " + TrimLeft(store_.Units.RateUnit.Str())));
    } else {
        // An outside point has no rate: its -1 is a mark, not a value to show.
        reading_->setText(FromEngineText(point + "outside the irrigated area"));
    }
    canvas_.SetPersistent(persistent);
}

QImage ResultsView::PictureForExport()
{
    // The temporary layer holds only the SC rectangle while the picture is
    // taken, as Copy would draw it into the picture; then the screen is put
    // back as it was.
    canvas_.Clear();
    QImage picture = canvas_.Image();
    if (sc_.Found && !cmdSC_->isHidden()) {
        const bool persistent = canvas_.Persistent();
        ApplyGridScale(store_, ResultsGridView, canvas_);
        canvas_.SetPersistent(false);
        ::DrawSCRectangle(store_, canvas_);
        canvas_.SetPersistent(persistent);
        // Image gives the persistent picture alone; the composite is taken here to include the
        // rectangle just drawn on the temporary layer.
        picture = canvas_.Composite();
        canvas_.Clear();
    }
    // Draws only while scShown_ is set, so a rectangle cleared by a cancelled dialog is exported
    // but does not return to the screen.
    DrawSCRectangle();
    return ResultsImage(picture, legend_.Image());
}

void ResultsView::ExportResults(UiDialogs& dialogs)
{
    if (!hasFigures_)
        return;
    FileDialogRequest request;
    request.save = true;
    request.title = "Export Results";
    request.filter = "Rate Grid (*.csv)|*.csv|Picture (*.png)|*.png|Figures (*.json)|*.json|Workbook (*.xlsx)|*.xlsx";
    request.defaultExt = "csv";
    request.initialDir = store_.DataDir;
    request.fileName = "*.csv";
    const std::optional<ExportTarget> chosen =
        ChooseExportTarget(host_, dialogs, request, {".CSV", ".PNG", ".JSON", ".XLSX"},
                           "Export writes a file ending in .csv (the rate grid), .png (the picture), .json "
                           "(the figures) or .xlsx (a workbook of the figures, rates and heads)");
    if (!chosen)
        return;
    const std::string& target = chosen->path;
    const std::string& kind = chosen->kind;

    BusyGuard busy(host_);
    try {
        // The kinds compared here are the upper-case endings in the list given to
        // ChooseExportTarget. The last branch takes whatever is left, now .XLSX, so an ending
        // added to that list needs a branch of its own.
        if (kind == ".CSV") {
            WriteRateGridCsv(store_, target);
        } else if (kind == ".PNG") {
            SavePng(PictureForExport(), target);
        } else if (kind == ".JSON") {
            WriteFiguresJson(figures_, sc_.Found, store_.MetricMode, target);
        } else {
            WriteResultsWorkbook(ExchangeLayoutOf(store_, &figures_, sc_.Found), target);
        }
    } catch (...) {
        // The old file, if any, is as it was.
        ReportCurrentError(host_, target);
        // Leaves before ShowDone, so a failed export is not announced as written.
        return;
    }
    ShowDone("Results written to " + target);
}

void ResultsView::UpdateDistribution()
{
    // Nothing is lost while the panel is closed: checking the button calls this again with the
    // figures and SC of that moment.
    if (!hasFigures_ || !cmdDistribution_->isChecked())
        return;
    SCState sc;
    // Asked and Found are passed separately, so that "not asked yet" differs from "asked, but no
    // window fits".
    sc.Asked = scAsked_;
    sc.Found = sc_.Found;
    sc.Rows = sc_.Size.rows;
    sc.Columns = sc_.Size.columns;
    distribution_->ShowFigures(figures_, sc);
}
