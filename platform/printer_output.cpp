#include "platform/printer_output.h"

#include <optional>
#include <string>
#include <string_view>

#include <cups/cups.h>

#include "core/errors.h"

namespace {

// Whether the print system knows the queue and it accepts jobs.
bool QueueTakesJobs(const std::string& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest)
        return false;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool takes = !accepting || std::string_view(accepting) != "false";
    cupsFreeDests(1, dest);
    return takes;
}

class PrinterJob : public ReportJob {
  public:
    PrinterJob(const PrinterChoice& choice, const std::string& docName) : printer_(QPrinter::HighResolution)
    {
        // A queue that is not there (removed since Printer Setup, or mistyped
        // on the command line) is refused before anything is drawn.
        if (!choice.printerName.isEmpty() && !QPrinterInfo::availablePrinterNames().contains(choice.printerName))
            throw VelmoraError(ErrPrinterError, choice.printerName.toStdString());
        printer_.setOutputFormat(QPrinter::NativeFormat);
        ApplyPrinterChoice(choice, printer_);
        printer_.setDocName(QString::fromStdString(docName));
        if (!printer_.isValid() || printer_.printerName().isEmpty())
            throw VelmoraError(ErrPrinterError, printer_.printerName().toStdString());
        // Asking the print system for the queue also clears its last error, so
        // that Finish sees whether this job was taken.
        if (!QueueTakesJobs(printer_.printerName().toStdString()))
            throw VelmoraError(ErrPrinterError, printer_.printerName().toStdString());
        try {
            page_.emplace(printer_);
        } catch (const VelmoraError&) {
            throw VelmoraError(ErrPrinterError, printer_.printerName().toStdString());
        }
    }
    PageSurface& Page() override { return *page_; }
    void Finish() override
    {
        page_->EndDocument();
        // QPrinter hands the job to the print system without saying whether
        // it was refused; the print system's last error does.
        if (printer_.printerState() == QPrinter::Error || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            throw VelmoraError(ErrPrinterError, printer_.printerName().toStdString());
    }

  private:
    QPrinter printer_;
    std::optional<PageSurface> page_;
};

} // namespace

std::unique_ptr<ReportJob> PrinterReportOutput::Start(ReportKind kind)
{
    // The job is named as its PDF file would be: "FIELD-densogram".
    std::string name = ReportFileName(layoutFile_, kind);
    name.erase(name.size() - 4);
    return std::make_unique<PrinterJob>(choice_, name);
}

QStringList PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QPageLayout PdfLayoutOf(const PrinterChoice& choice)
{
    QPageLayout layout = PdfPageLayout(choice.pageLayout.pageSize().id());
    layout.setPageSize(choice.pageLayout.pageSize());
    layout.setOrientation(choice.pageLayout.orientation());
    return layout;
}
