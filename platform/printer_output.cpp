#include "platform/printer_output.h"

#include <optional>

#include "core/errors.h"

namespace {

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
        if (printer_.printerState() == QPrinter::Error)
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
