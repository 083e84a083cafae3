/*
 * Turns the chosen reports into print jobs and, for PDF, into files. PrintReports walks the report
 * kinds; for each chosen one PrintReport gets a job from the output, draws on its page through
 * DrawReport and finishes it. A PDF job collects its document in memory and then either commits
 * the file or hands it to PdfReportOutput, which keeps it until Complete. The naming functions
 * build the paths and recover a base name from a picked file. Errors raised while a report prints
 * become its outcome, so the loop goes on to the next.
 */
#include "reports/report_output.h"

#include <algorithm>
#include <filesystem>

#include <QBuffer>
#include <QPdfWriter>

#include "core/errors.h"
#include "core/numtext.h"
#include "files/atomic_file.h"
#include "reports/densogram_report.h"
#include "reports/grid_listing.h"
#include "reports/layout_report.h"
#include "reports/sprinkler_list.h"

namespace {

class PdfJob : public ReportJob {
  public:
    // `hold`: where the written file waits to go into place; none puts it in place at once.
    using Hold = std::function<void(PendingFile)>;
    PdfJob(std::string path, const QPageLayout& layout, Hold hold) : path_(std::move(path)), hold_(std::move(hold))
    {
        // The buffer has to be open before the writer gets it, and the page is made last so that
        // it starts with the resolution and layout already set.
        buffer_.open(QIODevice::WriteOnly);
        writer_.emplace(&buffer_);
        writer_->setResolution(PdfResolution);
        writer_->setPageLayout(layout);
        writer_->setCreator("Velmora");
        writer_->setTitle(QString::fromStdString(std::filesystem::path(path_).stem().string()));
        page_.emplace(*writer_);
    }
    PageSurface& Page() override { return *page_; }
    void Finish() override
    {
        // Ends the document before the buffer is read; until then its bytes are not a complete
        // PDF.
        page_->EndDocument();
        const QByteArray& bytes = buffer_.data();
        PendingFile file(path_, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (hold_)
            hold_(std::move(file));
        else
            file.Commit();
    }

  private:
    std::string path_;
    Hold hold_;
    // Declaration order matters: the writer points at the buffer and the page at the writer, and
    // members are destroyed in reverse, so each goes before what it uses.
    QBuffer buffer_;
    std::optional<QPdfWriter> writer_;
    std::optional<PageSurface> page_;
};

} // namespace

std::string ReportName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::SprinklerList:
        return "Sprinkler List";
    case ReportKind::Layout:
        return "Layout";
    case ReportKind::GridListing:
        return "Grid Listing";
    case ReportKind::Densogram:
        return "Densogram";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string ReportFileSuffix(ReportKind kind)
{
    switch (kind) {
    case ReportKind::SprinklerList:
        return "list";
    case ReportKind::Layout:
        return "layout";
    case ReportKind::GridListing:
        return "grid";
    case ReportKind::Densogram:
        return "densogram";
    }
    return {};
}

std::string ReportBaseName(const std::string& layoutFile)
{
    // Only the last extension goes: "FIELD.V2.LYT" gives "FIELD.V2".
    std::string base = std::filesystem::path(layoutFile).stem().string();
    return base.empty() ? std::string("Untitled") : base;
}

std::string ReportFileName(const std::string& layoutFile, ReportKind kind)
{
    return ReportBaseName(layoutFile) + "-" + ReportFileSuffix(kind) + ".pdf";
}

std::string ReportFiles::PathOf(ReportKind kind) const
{
    return (std::filesystem::path(Folder) / (Base + "-" + ReportFileSuffix(kind) + ".pdf")).string();
}

std::vector<std::string> ExistingReportFiles(const ReportFiles& files, const std::vector<ReportKind>& chosen)
{
    std::vector<std::string> existing;
    for (ReportKind kind : AllReports) {
        // Walking AllReports instead of `chosen` gives the report order and lists a kind chosen
        // twice once.
        if (std::find(chosen.begin(), chosen.end(), kind) == chosen.end())
            continue;
        // With an error code, a path that cannot be checked counts as absent instead of throwing.
        std::error_code ec;
        const std::string path = files.PathOf(kind);
        if (std::filesystem::exists(path, ec))
            existing.push_back(path);
    }
    return existing;
}

std::string ReportBaseOf(const std::string& chosenName)
{
    std::string base = std::filesystem::path(chosenName).filename().string();
    const auto endsWith = [&](const std::string& end) {
        // The name must be longer than the ending, so stripping never leaves it empty: ".pdf"
        // stays as it is. Case is ignored.
        return base.size() > end.size() && ToUpper(base.substr(base.size() - end.size())) == ToUpper(end);
    };
    if (!endsWith(".pdf"))
        return base;
    // "FIELD-GRID.PDF" loses 4 characters, then the 5 of "-grid", and gives "FIELD".
    base.erase(base.size() - 4);
    for (ReportKind kind : AllReports) {
        const std::string suffix = "-" + ReportFileSuffix(kind);
        if (endsWith(suffix)) {
            base.erase(base.size() - suffix.size());
            // One suffix at most: "A-densogram-grid.pdf" gives "A-densogram", where going on would
            // strip that too.
            break;
        }
    }
    return base;
}

QPageLayout PdfPageLayout(QPageSize::PageSizeId paper)
{
    // 18 points of 72 to the inch make the quarter inch, 150 pixels at PdfResolution.
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

struct PdfReportOutput::Held {
    ReportKind Kind;
    PendingFile File;
};

PdfReportOutput::PdfReportOutput(PathFor pathFor, QPageLayout layout, PdfPlacement placement)
    : pathFor_(std::move(pathFor)), layout_(std::move(layout)), placement_(placement)
{
}

PdfReportOutput::PdfReportOutput(const ReportFiles& files, QPageLayout layout, PdfPlacement placement)
    : PdfReportOutput([files](ReportKind kind) { return std::optional<std::string>(files.PathOf(kind)); },
                      std::move(layout), placement)
{
}

// Defaulted here, where Held is complete; destroying the vector needs its full type.
PdfReportOutput::~PdfReportOutput() = default;

std::unique_ptr<ReportJob> PdfReportOutput::Start(ReportKind kind)
{
    std::optional<std::string> path = pathFor_(kind);
    if (!path)
        return nullptr;
    PdfJob::Hold hold;
    // The hold writes into this object, so the output must outlive its jobs. The kind is stored
    // because Complete matches files to outcomes by it.
    if (placement_ == PdfPlacement::AllTogether)
        hold = [this, kind](PendingFile file) { held_.push_back(Held{kind, std::move(file)}); };
    return std::make_unique<PdfJob>(*path, layout_, std::move(hold));
}

void PdfReportOutput::Complete(Host& host, PrintOutcome& outcome)
{
    // Taken into a local so that held_ is empty for a next print and uncommitted files are
    // released on return.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    // Worked out before the loop, which changes the states it depends on.
    const bool all = outcome.AllPrinted();
    for (ReportOutcome& report : outcome.Reports) {
        auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.Kind == report.Kind; });
        // Under EachAsWritten nothing is held, so every report is passed over here and keeps its
        // state.
        if (it == held.end() || report.State != ReportState::Printed)
            continue;
        if (!all) {
            // Written, but a set of two runs is worse than the old one.
            report.State = ReportState::Skipped;
            continue;
        }
        try {
            it->File.Commit();
        } catch (...) {
            const ErrorReport error = CurrentErrorReport();
            report.State = ReportState::Failed;
            report.Error = error.Text;
            host.ReportError(error);
        }
    }
    // Whatever was not put in place goes with `held`.
}

void DrawReport(ReportKind kind, ReportContext& report)
{
    switch (kind) {
    case ReportKind::SprinklerList:
        PrintPageHeader(report);
        if (report.PrintError)
            return;
        // The list reads the current line and sets its columns in grid units, while the heading
        // works in page units, hence the switch after it and back.
        SetReportGrid(report);
        PrintSprinklerList(report);
        SetPageUnits(report);
        return;
    case ReportKind::Layout:
        PrintLayoutReport(report);
        return;
    case ReportKind::GridListing:
        PrintGridListing(report);
        return;
    case ReportKind::Densogram:
        PrintDensogramReport(report);
        return;
    }
}

ReportOutcome PrintReport(ReportKind kind, const Store& store, Host& host, ReportOutput& output,
                          const ReportOptions& options)
{
    ReportOutcome outcome;
    outcome.Kind = kind;
    try {
        std::unique_ptr<ReportJob> job = output.Start(kind);
        // The outcome still has its default state, Skipped.
        if (!job)
            return outcome;
        PageSurface& page = job->Page();
        ReportContext report{store, host, options, ReportPage{page, page.PageWidthTwips(), page.PageHeightTwips()}};
        DrawReport(kind, report);
        // An exception while drawing bypasses this and destroys the job, so a PDF report that
        // fails leaves no file from this run.
        job->Finish();
        outcome.State = ReportState::Printed;
        return outcome;
    } catch (const VelmoraError& e) {
        outcome.State = ReportState::Failed;
        if (e.Code() == ErrPrinterError) {
            outcome.Error = e.Detail().empty() ? std::string("Printer Error") : "Printer Error: " + e.Detail();
            ReportMessage(host, outcome.Error);
            return outcome;
        }
        const ErrorReport error = CurrentErrorReport();
        outcome.Error = error.Text;
        host.ReportError(error);
        return outcome;
    } catch (...) {
        const ErrorReport error = CurrentErrorReport();
        outcome.State = ReportState::Failed;
        outcome.Error = error.Text;
        host.ReportError(error);
        return outcome;
    }
}

bool PrintOutcome::AllPrinted() const
{
    // Also true for an empty list, so a cancelled Prepare shows only in Prepared.
    return std::all_of(Reports.begin(), Reports.end(),
                       [](const ReportOutcome& r) { return r.State == ReportState::Printed; });
}

PrintOutcome PrintReports(const Store& store, Host& host, ReportOutput& output, const ReportOptions& options,
                          const PrintRun& run)
{
    PrintOutcome outcome;
    if (run.Chosen.empty())
        return outcome;
    if (!output.Prepare(run.Chosen)) {
        outcome.Prepared = false;
        return outcome;
    }
    bool cancelled = false;
    for (ReportKind kind : AllReports) {
        if (std::find(run.Chosen.begin(), run.Chosen.end(), kind) == run.Chosen.end())
            continue;
        ReportOutcome report;
        report.Kind = kind;
        // Once true it stays true and Cancelled is not asked again: a cancel seen before the third
        // of four reports leaves two run and two Skipped.
        cancelled = cancelled || (run.Cancelled && run.Cancelled());
        if (!cancelled) {
            if (run.Progress)
                run.Progress("Printing " + ReportName(kind) + "...");
            // Runs after the question above, so a Cancel clicked during these events takes effect
            // from the next report.
            host.PumpEvents();
            report = PrintReport(kind, store, host, output, options);
        }
        outcome.Reports.push_back(report);
        if (run.Finished)
            run.Finished(report);
    }
    // Called after a cancel too, so that held files are dropped. It may change states that
    // Finished has already been told.
    output.Complete(host, outcome);
    return outcome;
}
