// velmora-cli report LAYOUT --out DIR | --printer NAME …: the analysis of the
// Done command and the printed reports of the results view, each written as a
// PDF file or printed as a job of its own on a print queue.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QLocale>
#include <QPageSize>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/layout_session.h"
#include "cli/run_reported.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/units.h"
#include "datafiles/layout_file.h"
#include "draw/analysis_job.h"
#include "platform/printer_output.h"
#include "reports/report_output.h"

namespace {

// The parsed command line. ParseRequest fills exactly one of outDir and printer, and an empty
// printer is what RunReportCommand tests to choose PDF files. The A4 default of paper is always
// replaced while parsing, by the locale's paper or by --paper.
struct ReportRequest {
    std::string layout;
    std::string outDir;
    std::string printer;
    std::string dataDir;
    std::optional<bool> metric;
    std::optional<int> scArea;
    std::vector<ReportKind> reports;
    ReportOptions options;
    QPageSize::PageSizeId paper = QPageSize::A4;
};

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Splits the list at commas, ignoring letter case and the blanks round a word: " Grid, list" gives
// grid, then list. The order typed is kept, and a name given twice is kept twice. A comma at the
// end adds no word, but an empty word between two commas is looked up like any other.
std::vector<ReportKind> ParseReports(const std::string& list)
{
    std::vector<ReportKind> kinds;
    std::stringstream words(list);
    std::string word;
    while (std::getline(words, word, ',')) {
        const std::string name = ToUpper(Trim(word));
        bool known = false;
        for (ReportKind kind : AllReports) {
            // The words accepted are the suffixes used in the report names, so changing a suffix
            // also changes what --reports takes, and the usage and error texts must follow.
            if (name == ToUpper(ReportFileSuffix(kind))) {
                kinds.push_back(kind);
                known = true;
            }
        }
        if (!known)
            throw UsageError("--reports takes list, layout, grid and densogram, not \"" + word + "\"");
    }
    // Reached with no kinds only when the list is an empty string, since any word either adds a
    // kind or throws.
    if (kinds.empty())
        throw UsageError("--reports is empty");
    return kinds;
}

ReportRequest ParseRequest(const std::vector<std::string>& words)
{
    Arguments args =
        ParseArguments(words, {"--identify-heads"},
                       {"--out", "--printer", "--reports", "--heading", "--sc", "--data", "--units", "--paper"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "LAYOUT is missing" : "too many arguments");
    ReportRequest request;
    request.layout = args.positional[0];
    if (IsBlank(request.layout))
        throw UsageError("LAYOUT is blank");
    auto out = args.Option("--out");
    auto printer = args.Option("--printer");
    if (out && printer)
        throw UsageError("--out and --printer exclude each other");
    if (printer) {
        if (IsBlank(*printer))
            throw UsageError("--printer is blank");
        request.printer = *printer;
    } else {
        // Reached only without --printer, so a missing --out means that neither destination was
        // given.
        if (!out || IsBlank(*out))
            throw UsageError(out ? "--out is blank" : "--out DIR or --printer NAME is missing");
        request.outDir = *out;
    }

    request.dataDir = DataDirOption(args, request.layout);
    request.metric = MetricOption(args);
    request.scArea = ScAreaOption(args);
    // Without --reports every kind is made, in the order of AllReports.
    request.reports = args.Option("--reports") ? ParseReports(*args.Option("--reports"))
                                               : std::vector<ReportKind>(std::begin(AllReports), std::end(AllReports));
    if (auto heading = args.Option("--heading"))
        request.options.Heading = *heading;
    request.options.IdentifyHeads = args.Has("--identify-heads");

    // The paper of the locale unless asked for.
    request.paper = QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
    // --paper overrides the locale's choice, which is Letter only for the US customary system; a
    // locale with UK imperial units gets A4.
    if (auto paper = args.Option("--paper")) {
        const std::string p = ToUpper(*paper);
        if (p != "LETTER" && p != "A4")
            throw UsageError("--paper must be letter or a4, not \"" + *paper + "\"");
        request.paper = p == "LETTER" ? QPageSize::Letter : QPageSize::A4;
    }
    return request;
}

} // namespace

int RunReportCommand(const CommandContext& context)
{
    ReportRequest request = ParseRequest(context.words);
    CliHost& host = context.host;

    Store store;
    // A failure here has already been reported. An --sc larger than the field is thrown as a
    // UsageError instead and ends with the usage line and status 2.
    if (!LoadLayoutForAnalysis(store, host, request.dataDir, request.metric, request.layout, request.scArea))
        return ExitOperationFailed;
    store.LayoutFile = request.layout;

    // Built for a printer run too, where outDir is empty: the line printed for each finished job
    // uses files.Base.
    const ReportFiles files{request.outDir, ReportBaseName(request.layout)};
    if (request.printer.empty()) {
        // A report never replaces what the run reads (a link in the folder to
        // the layout), nor another report of the same run.
        std::vector<std::string> paths;
        for (ReportKind kind : request.reports)
            paths.push_back(files.PathOf(kind));
        std::vector<std::string> protectedFiles = FilesTheRunReads(store, request.layout);
        // OutputsSpareTheInputs compares outputs with inputs but not with each other. So the paths
        // go in one at a time, and each one accepted joins the protected list: the first is
        // checked against the inputs, the second against the inputs and the first.
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (!OutputsSpareTheInputs(host, {paths[k]}, protectedFiles))
                return ExitOperationFailed;
            protectedFiles.push_back(paths[k]);
        }
    }

    if (request.printer.empty()) {
        // Comes after the check above, so a refused run creates no folder. The error code only
        // keeps create_directories from throwing; the directory test decides, so an existing
        // folder passes and a plain file of that name fails.
        std::error_code ec;
        std::filesystem::create_directories(request.outDir, ec);
        if (!std::filesystem::is_directory(request.outDir)) {
            host.ReportError(ErrorReport{ErrPathNotFound, ErrorText(ErrPathNotFound), request.outDir, {}});
            return ExitOperationFailed;
        }
    }

    // Must exist before anything is drawn. Declared ahead of `output`, it is also destroyed after
    // it.
    GuiSession gui;
    // Kept outside the operation because its messages are printed afterwards, and only when the
    // analysis was filled.
    AnalysisJobResult result;
    if (!RunReported(host, [&] {
            AnalysisRequest job;
            if (request.scArea)
                job.SCArea = static_cast<std::int16_t>(*request.scArea);
            result = RunAnalysisJob(store, host, job);
            return result.Filled;
        }))
        return ExitOperationFailed;
    for (const std::string& message : result.Messages)
        host.Note(message);

    std::unique_ptr<ReportOutput> output;
    if (request.printer.empty()) {
        // All the files together, or none: the folder never holds reports of two runs.
        output = std::make_unique<PdfReportOutput>(files, PdfPageLayout(request.paper), PdfPlacement::AllTogether);
    } else {
        PrinterChoice choice;
        // fromStdString reads the name as UTF-8.
        choice.printerName = QString::fromStdString(request.printer);
        choice.pageLayout.setPageSize(QPageSize(request.paper));
        output = std::make_unique<PrinterReportOutput>(choice, request.layout);
    }
    PrintRun run;
    run.Chosen = request.reports;
    // The job sent to the queue ("PDF: FIELD-grid") as each ends.
    if (!request.printer.empty()) {
        // Called while PrintReports is still running, so the lines of jobs already sent stand even
        // if a later one fails. The captures by reference hold because everything they name
        // outlives that call.
        run.Finished = [&](const ReportOutcome& report) {
            if (report.State == ReportState::Printed)
                context.out << request.printer << ": " << files.Base << "-" << ReportFileSuffix(report.Kind) << '\n';
        };
    }
    const PrintOutcome outcome = PrintReports(store, host, *output, request.options, run);
    if (request.printer.empty()) {
        // The files written, once they are in place.
        bool anyPlaced = false;
        // PDF names wait for the final outcome because the files are put in place together; a name
        // printed earlier could belong to a file that never appears.
        for (const ReportOutcome& report : outcome.Reports) {
            if (report.State == ReportState::Printed) {
                context.out << files.PathOf(report.Kind) << '\n';
                anyPlaced = true;
            }
        }
        if (!anyPlaced)
            host.Note(request.outDir + " keeps the reports it held: none of this run was put in place");
    }
    // Success needs every chosen report: if three of four jobs print, their lines are shown and
    // the status is still 1.
    return outcome.AllPrinted() ? ExitSuccess : ExitOperationFailed;
}
