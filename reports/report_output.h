#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPageLayout>

#include "core/host.h"
#include "core/store.h"
#include "draw/page_surface.h"
#include "reports/report_page.h"

// The four reports, in the order they are always printed.
enum class ReportKind { SprinklerList, Layout, GridListing, Densogram };
inline constexpr ReportKind AllReports[] = {ReportKind::SprinklerList, ReportKind::Layout, ReportKind::GridListing,
                                            ReportKind::Densogram};

// "Sprinkler List", "Layout", "Grid Listing", "Densogram".
std::string ReportName(ReportKind kind);
// The end of a report's file name: "list", "layout", "grid", "densogram".
std::string ReportFileSuffix(ReportKind kind);
// "<layout base>-<suffix>.pdf"; "Untitled" for a layout without a file.
std::string ReportFileName(const std::string& layoutFile, ReportKind kind);
// The layout's base name ("FIELD" for /fields/FIELD.LYT), "Untitled" without a file.
std::string ReportBaseName(const std::string& layoutFile);

// The PDF files of one print: Folder/Base-list.pdf, -layout.pdf, -grid.pdf,
// -densogram.pdf.
struct ReportFiles {
    std::string Folder;
    std::string Base;
    std::string PathOf(ReportKind kind) const;
    bool operator==(const ReportFiles&) const = default;
};
// The files of the chosen reports that exist already, in report order.
std::vector<std::string> ExistingReportFiles(const ReportFiles& files, const std::vector<ReportKind>& chosen);
// The base name in a name typed or picked in the save dialog: "FIELD",
// "FIELD.pdf" and "FIELD-grid.pdf" (an earlier report picked) all give "FIELD".
std::string ReportBaseOf(const std::string& chosenName);

// One print job: a document of its own, on a printer or in a PDF file.
class ReportJob {
  public:
    virtual ~ReportJob() = default;
    virtual PageSurface& Page() = 0;
    // Ends the document: the printer starts, the PDF file is written.
    virtual void Finish() = 0;
};

struct PrintOutcome;

// Where the reports go. Start opens the job of one report; it gives none when
// the user chose not to print it (a file dialog cancelled), and raises
// VelmoraError: ErrPrinterError for a printer that fails.
class ReportOutput {
  public:
    virtual ~ReportOutput() = default;
    // Called once before the chosen reports (none when nothing is chosen):
    // where they go may be asked here. False: the user cancelled, nothing
    // is printed.
    virtual bool Prepare(const std::vector<ReportKind>& /*chosen*/) { return true; }
    virtual std::unique_ptr<ReportJob> Start(ReportKind kind) = 0;
    // Called once after the chosen reports: an output that held its files
    // back puts them in place now, or drops them, and updates the outcome.
    virtual void Complete(Host& /*host*/, PrintOutcome& /*outcome*/) {}
};

// The page of a PDF report: the paper and its 1/4 inch margins, 600 pixels an inch.
inline constexpr int PdfResolution = 600;
QPageLayout PdfPageLayout(QPageSize::PageSizeId paper);

// When the PDF files of one print go into place: each as its job finishes (a
// report that fails leaves the others printed), or all together once every
// chosen report was written, so that a folder holds either the reports it
// held or a whole new set, never some of each.
enum class PdfPlacement { EachAsWritten, AllTogether };

// Each report as its own PDF file, at the path that `pathFor` gives (none:
// the report is skipped). The file is built in memory and written atomically
// when the job finishes; held back AllTogether, every file goes into place in
// Complete when all chosen reports were printed, and none otherwise (those
// written are then Skipped, their temporary files removed).
class PdfReportOutput : public ReportOutput {
  public:
    using PathFor = std::function<std::optional<std::string>(ReportKind)>;
    PdfReportOutput(PathFor pathFor, QPageLayout layout, PdfPlacement placement = PdfPlacement::EachAsWritten);
    // The files of one print, every report in its file.
    PdfReportOutput(const ReportFiles& files, QPageLayout layout, PdfPlacement placement = PdfPlacement::EachAsWritten);
    ~PdfReportOutput() override;
    std::unique_ptr<ReportJob> Start(ReportKind kind) override;
    void Complete(Host& host, PrintOutcome& outcome) override;

  private:
    struct Held;
    PathFor pathFor_;
    QPageLayout layout_;
    PdfPlacement placement_;
    std::vector<Held> held_;
};

// Draws one report on a page surface.
void DrawReport(ReportKind kind, ReportContext& report);

// What became of one report of a print.
enum class ReportState {
    Printed, // its job finished: the file written, the job sent to the printer
    Skipped, // not started: the user chose not to print it, or cancelled the print
    Failed,  // its job failed; the host has been told
};
struct ReportOutcome {
    ReportKind Kind = ReportKind::SprinklerList;
    ReportState State = ReportState::Skipped;
    std::string Error; // a failure as the host was told it
};

// Prints one report as a job of its own. A printer error reports "Printer
// Error" with the printer's name ("Printer Error: PDF"); any other failure (a
// file that cannot be written) its system text with the file. Either is
// reported through the host as it happens.
ReportOutcome PrintReport(ReportKind kind, const Store& store, Host& host, ReportOutput& output,
                          const ReportOptions& options);

// The chosen reports, always in the order of AllReports, each once, with its
// progress text ("Printing Sprinkler List...") shown and pending events let
// run first, and `Finished` told of each as its job ends (before an output
// that holds its files back puts them in place). `Cancelled` is asked
// before each report: Cancel skips the reports not yet started, the one
// printing finishes.
struct PrintRun {
    std::vector<ReportKind> Chosen;
    std::function<void(const std::string&)> Progress;
    std::function<bool()> Cancelled;
    std::function<void(const ReportOutcome&)> Finished;
};
// One outcome for each chosen report, in the order printed. Prepared is false
// when the output's Prepare was cancelled: nothing was printed and there are
// no outcomes.
struct PrintOutcome {
    bool Prepared = true;
    std::vector<ReportOutcome> Reports;
    // Whether every chosen report was printed.
    bool AllPrinted() const;
};
PrintOutcome PrintReports(const Store& store, Host& host, ReportOutput& output, const ReportOptions& options,
                          const PrintRun& run);
