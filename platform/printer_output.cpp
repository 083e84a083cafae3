#include "platform/printer_output.h"

#include <optional>

#include "core/errors.h"

namespace {

class PrinterJob : public ReportJob {
  public:
    PrinterJob(const PrinterChoice& choice, ReportKind kind) : printer_(QPrinter::HighResolution)
    {
        ApplyPrinterChoice(choice, printer_);
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setDocName(QString::fromStdString("Velmora " + ReportName(kind)));
        if (!printer_.isValid())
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
    return std::make_unique<PrinterJob>(choice_, kind);
}

QPageLayout PdfLayoutOf(const PrinterChoice& choice)
{
    QPageLayout layout = PdfPageLayout(choice.pageLayout.pageSize().id());
    layout.setPageSize(choice.pageLayout.pageSize());
    layout.setOrientation(choice.pageLayout.orientation());
    return layout;
}
