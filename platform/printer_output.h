#pragma once

#include <memory>
#include <string>

#include <QStringList>

#include "platform/printer_choice.h"
#include "reports/report_output.h"

// The reports on the printer chosen in Printer Setup (or named on the
// command line), each report a print job of its own named after the layout
// and the report ("FIELD-grid"). A printer that is not there or refuses a job
// raises ErrPrinterError naming it.
class PrinterReportOutput : public ReportOutput {
  public:
    explicit PrinterReportOutput(const PrinterChoice& choice, std::string layoutFile = {})
        : choice_(choice), layoutFile_(std::move(layoutFile))
    {
    }
    std::unique_ptr<ReportJob> Start(ReportKind kind) override;

  private:
    PrinterChoice choice_;
    std::string layoutFile_;
};

// The printers of the print system (the CUPS queues), the default first.
QStringList PrinterNames();

// The page of the reports written as PDF files instead: the paper and
// orientation of Printer Setup.
QPageLayout PdfLayoutOf(const PrinterChoice& choice);
