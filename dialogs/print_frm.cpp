/*
 * Lets the user tick reports, runs them through a ReportOutput and returns a line of text on what
 * was printed. ShowPrintDialog picks the output, PDF files or a printer, hands it to the modal
 * Frm_Print and reads the outcome once the dialog has closed. Inside the dialog the ticks govern
 * the Print button, and PrintChosen turns them into the PrintRun that PrintReports works through.
 * For PDF, AskedPdfOutput::Prepare has to get a folder and base name from AskReportFiles before
 * Start can give a job. An optional PrintMemory, held by the caller, carries the choices from one
 * dialog to the next.
 */
#include "dialogs/print_frm.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/host.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "draw/qt_text.h"
#include "platform/help_context.h"
#include "platform/printer_output.h"
#include "platform/ui_dialogs.h"

namespace {

// Shared by the dialog and the save dialog of AskReportFiles, so help opens on the same topic from
// both.
constexpr int kHelpContext = 1204;

// One check box: `index` is its slot in chkPrnt_ and in PrintMemory::Ticked, not its place on
// screen; the position and width are in twips.
struct ChoiceRow {
    int index;
    const char* caption;
    int left;
    int top;
    int width;
};
// Rows stand in screen order, while the indices 0 to 4 each occur once. That has to stay so: the
// constructor and PrintChosen go through all of chkPrnt_ without a null check.
constexpr ChoiceRow kChoices[] = {
    {1, "&Sprinkler List", 840, 120, 1815},
    {4, "&Layout", 840, 480, 1815},
    {3, "&Grid Listing", 840, 840, 1815},
    {2, "&Densogram", 840, 1200, 1815},
    {0, "&Identify Sprinkler Heads", 480, 1800, 2535},
};

// Which report each box chooses.
constexpr std::pair<int, ReportKind> kReportBoxes[] = {
    {1, ReportKind::SprinklerList}, {4, ReportKind::Layout}, {3, ReportKind::GridListing}, {2, ReportKind::Densogram}};

} // namespace

Frm_Print::Frm_Print(Store& store, Host& host, ReportOutput& output, QWidget* parent, PrintMemory* memory)
    : QDialog(parent), store_(store), host_(host), output_(output), memory_(memory)
{
    // BuildControls comes before the remembered state is put back, since that writes straight into
    // the boxes and the heading field.
    setObjectName("Frm_Print");
    setWindowTitle("Print");
    ApplyDialogFrame(*this, 3240, 3960, false);
    setFont(DialogFont());
    BuildControls();
    SetDialogButtons(*this, nullptr);
    SetHelpContext(this, kHelpContext);
    if (memory_) {
        for (std::size_t k = 0; k < chkPrnt_.size(); ++k)
            chkPrnt_[k]->setChecked(memory_->Ticked[k]);
        txtHeading_->setText(QString::fromStdString(memory_->Heading));
    }
    // Needed even after the ticks are restored: a box left unticked sends no toggled signal, so
    // with nothing remembered the Print button and status line would never be set.
    FollowTicks();
}

void Frm_Print::FollowTicks()
{
    // Only the boxes in kReportBoxes count. Box 0 is an option of the densogram, so ticking it
    // alone leaves Print disabled.
    bool any = false;
    for (const auto& [index, kind] : kReportBoxes)
        any = any || chkPrnt_[static_cast<std::size_t>(index)]->isChecked();
    cmdPrint_->setEnabled(any);
    // The status line tells why Print waits; a report's progress takes it over.
    lblStatus_->setText(any ? QString() : QStringLiteral("Tick the reports to print."));
}

void Frm_Print::BuildControls()
{
    for (const ChoiceRow& row : kChoices) {
        auto* box = new QCheckBox(QString::fromLatin1(row.caption), this);
        box->setObjectName(QString("Chk_Prnt(%1)").arg(row.index));
        PlaceTwips(*box, row.left, row.top, row.width, 255);
        chkPrnt_[static_cast<std::size_t>(row.index)] = box;
    }
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    PlaceTwips(*line, 360, 1665, 2520, 30);

    txtHeading_ = new QLineEdit(this);
    txtHeading_->setObjectName("Txt_Heading");
    PlaceTwips(*txtHeading_, 120, 2520, 3015, 285);
    SelectAllOnFocus(txtHeading_);
    auto* lblSub = new QLabel("Sub-&Heading", this);
    lblSub->setObjectName("Lbl_Sub");
    lblSub->setBuddy(txtHeading_);
    PlaceTwips(*lblSub, 720, 2280, 1815, 255);

    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 480, 2880, 975, 375);
    cmdPrint_ = MakeDialogButton(*this, "Cmd_Print", "&Print", 1800, 2880, 975, 375);
    PressOnEnter(cmdCancel_);
    PressOnEnter(cmdPrint_);

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("Lbl_Status");
    lblStatus_->setTextFormat(Qt::PlainText);
    PlaceTwips(*lblStatus_, 120, 3480, 3015, 255);

    // Txt_Heading, Chk_Prnt(3), (1), (2), (0), Print, Cancel, then Chk_Prnt(4).
    QWidget* order[] = {txtHeading_, chkPrnt_[3], chkPrnt_[1], chkPrnt_[2],
                        chkPrnt_[0], cmdPrint_,   cmdCancel_,  chkPrnt_[4]};
    // setTabOrder links one pair at a time, so the chain is built front to back: the eight widgets
    // take seven calls.
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);
    txtHeading_->setFocus();

    connect(cmdPrint_, &QPushButton::clicked, this, [this] { PrintChosen(); });
    for (const auto& [index, kind] : kReportBoxes)
        connect(chkPrnt_[static_cast<std::size_t>(index)], &QCheckBox::toggled, this, [this] { FollowTicks(); });
    // The flag is set before the dialog is dismissed, so a PrintChosen still running finds it
    // through run.Cancelled and does not accept the dialog afterwards.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        CancelDialog(*this);
    });
}

void Frm_Print::PrintChosen()
{
    // Cleared at each Print, because the flag speaks for the current run only.
    cancelled_ = false;
    options_.IdentifyHeads = chkPrnt_[0]->isChecked();
    // Typed text, kept whole: a character beyond the 8-bit code page prints too.
    options_.Heading = txtHeading_->text().toUtf8().toStdString();
    // Stored before the run starts, so the choices are kept even when the file question is
    // cancelled or a report fails.
    if (memory_) {
        for (std::size_t k = 0; k < chkPrnt_.size(); ++k)
            memory_->Ticked[k] = chkPrnt_[k]->isChecked();
        memory_->Heading = txtHeading_->text().toStdString();
    }
    PrintRun run;
    // Reports are queued in table order, whatever order they were ticked in: boxes 2 and 4 give
    // Layout first, then Densogram.
    for (const auto& [index, kind] : kReportBoxes)
        if (chkPrnt_[static_cast<std::size_t>(index)]->isChecked())
            run.Chosen.push_back(kind);
    // setText only schedules a paint, which would wait for the event loop; repaint draws the text
    // at once while PrintReports is still at work.
    run.Progress = [this](const std::string& text) {
        lblStatus_->setText(FromEngineText(text));
        lblStatus_->repaint();
    };
    run.Cancelled = [this] { return cancelled_; };
    {
        // The inner block ends the busy state before the outcome is looked at and the dialog
        // closed.
        BusyGuard busy(host_);
        outcome_ = PrintReports(store_, host_, output_, options_, run);
    }
    // Where to was not chosen: the dialog stays for another try or Cancel.
    // A report that failed has been reported as it failed.
    if (!outcome_.Prepared)
        return;
    // After a Cancel the dialog has already been dismissed by CancelDialog, and accepting it here
    // would overrule that.
    if (!cancelled_)
        accept();
}

namespace {

// The PDF files of one print, asked for when Print is pressed.
class AskedPdfOutput : public ReportOutput {
  public:
    // Host, dialogs, store and memory are borrowed and must outlive this object; `memory` may be
    // null.
    AskedPdfOutput(Host& host, UiDialogs& dialogs, const Store& store, QPageLayout layout, PrintMemory* memory)
        : host_(host), dialogs_(dialogs), store_(store), layout_(std::move(layout)), memory_(memory)
    {
    }
    bool Prepare(const std::vector<ReportKind>& chosen) override
    {
        // The proposal is the layout's own folder and base name, or the data directory when the
        // layout path has no folder part.
        const std::filesystem::path file(store_.LayoutFile);
        ReportFiles proposed{file.has_parent_path() ? file.parent_path().string() : store_.DataDir,
                             ReportBaseName(store_.LayoutFile)};
        // Remembered files are proposed only for the layout they were chosen for; after another
        // layout is opened the proposal starts afresh from its name.
        if (memory_ && memory_->Files && memory_->FilesLayout == store_.LayoutFile)
            proposed = *memory_->Files;
        const std::optional<ReportFiles> files = AskReportFiles(host_, dialogs_, chosen, proposed);
        if (!files)
            return false;
        // Reached only with an agreed answer, so a cancelled question leaves the earlier
        // remembered files as they were.
        if (memory_) {
            memory_->Files = files;
            memory_->FilesLayout = store_.LayoutFile;
        }
        pdf_.emplace(*files, layout_);
        files_ = files;
        return true;
    }
    // Gives no job until Prepare has succeeded, as pdf_ is created there.
    std::unique_ptr<ReportJob> Start(ReportKind kind) override { return pdf_ ? pdf_->Start(kind) : nullptr; }
    // Where the files went, once asked.
    const std::optional<ReportFiles>& Files() const { return files_; }

  private:
    Host& host_;
    UiDialogs& dialogs_;
    const Store& store_;
    QPageLayout layout_;
    PrintMemory* memory_;
    std::optional<PdfReportOutput> pdf_;
    std::optional<ReportFiles> files_;
};

} // namespace

// Loops until a name is agreed or the save dialog is cancelled. `start` carries the last answer
// into the next round, so the user goes on from there and not from `proposed`.
std::optional<ReportFiles> AskReportFiles(Host& host, UiDialogs& dialogs, const std::vector<ReportKind>& chosen,
                                          const ReportFiles& proposed)
{
    ReportFiles start = proposed;
    for (;;) {
        FileDialogRequest request;
        request.save = true;
        request.title = "Save Reports As";
        request.filter = "PDF Files (*.pdf)|*.pdf";
        request.initialDir = start.Folder;
        request.fileName = start.Base;
        request.helpContext = kHelpContext;
        const std::optional<std::string> chosenPath = dialogs.ChooseFile(request);
        if (!chosenPath)
            return std::nullopt;
        const std::filesystem::path path(*chosenPath);
        ReportFiles files{path.has_parent_path() ? path.parent_path().string() : start.Folder,
                          ReportBaseOf(path.filename().string())};
        // Without a usable base name the question comes again, in the folder just picked but with
        // the previous base name.
        if (files.Base.empty()) {
            start.Folder = files.Folder;
            continue;
        }
        // The check covers the files of the chosen reports only, and a single Yes lets all of
        // those listed be overwritten.
        const std::vector<std::string> existing = ExistingReportFiles(files, chosen);
        if (existing.empty())
            return files;
        std::string question = "File Exists, Overwrite?\n";
        for (const std::string& name : existing)
            question += "\n" + std::filesystem::path(name).filename().string();
        if (ReportMessage(host, question, MbYesNo | MbIconStop) == IdYes)
            return files;
        start = files;
    }
}

// Counts only reports whose state is Printed, so a run that was cancelled or failed partway names
// just those that were finished. `files` decides the wording: with it file names are listed,
// without it report names.
std::string PrintedText(const PrintOutcome& outcome, const std::optional<ReportFiles>& files,
                        const QString& printerName)
{
    std::string names;
    for (const ReportOutcome& report : outcome.Reports) {
        if (report.State != ReportState::Printed)
            continue;
        names += names.empty() ? "" : ", ";
        names +=
            files ? std::filesystem::path(files->PathOf(report.Kind)).filename().string() : ReportName(report.Kind);
    }
    if (names.empty())
        return "";
    if (files)
        return "Reports written to " + files->Folder + ": " + names;
    const std::string printer = printerName.isEmpty() ? std::string("the printer") : printerName.toStdString();
    return "Reports sent to " + printer + ": " + names;
}

std::string ShowPrintDialog(Store& store, Host& host, UiDialogs& dialogs, const PrinterChoice& printer, QWidget* parent,
                            PrintMemory* memory)
{
    std::unique_ptr<ReportOutput> output;
    // A non-owning view of the object in `output`, kept because Files() is not reached through
    // ReportOutput here; it stays null for a printer.
    AskedPdfOutput* pdf = nullptr;
    if (ReportsToPdf(printer)) {
        auto asked = std::make_unique<AskedPdfOutput>(host, dialogs, store, PdfLayoutOf(printer), memory);
        pdf = asked.get();
        output = std::move(asked);
    } else {
        output = std::make_unique<PrinterReportOutput>(printer, store.LayoutFile);
    }
    // The dialog holds `output` by reference, so it is declared after it and destroyed first.
    Frm_Print dialog(store, host, *output, parent, memory);
    CentreOnScreen(dialog);
    dialog.exec();
    return PrintedText(dialog.Outcome(), pdf ? pdf->Files() : std::nullopt, printer.printerName);
}
