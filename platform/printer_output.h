#pragma once

#include <memory>

#include "platform/printer_choice.h"
#include "reports/report_output.h"

// The reports on the printer chosen in Printer Setup, each report a print
// job of its own. A printer that refuses a job raises ErrPrinterError.
class PrinterReportOutput : public ReportOutput {
  public:
    explicit PrinterReportOutput(const PrinterChoice& choice) : choice_(choice) {}
    std::unique_ptr<ReportJob> Start(ReportKind kind) override;

  private:
    PrinterChoice choice_;
};

// The page of the reports written as PDF files instead: the paper and
// orientation of Printer Setup.
QPageLayout PdfLayoutOf(const PrinterChoice& choice);
