#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

// Where the reports go, as chosen in Printer Setup. The reports read it when
// they open their page surface.
struct PrinterChoice {
    // Each report is written as its own PDF file instead of being printed.
    bool toPdf = false;
    // The chosen printer; empty for the system's default printer.
    QString printerName;
    QPageLayout pageLayout{QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                                      : QPageSize(QPageSize::A4),
                           QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)};
};

inline bool PrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// PDF files when the user asked for them or when there is no printer to print on.
inline bool ReportsToPdf(const PrinterChoice& choice)
{
    return choice.toPdf || !PrinterInstalled();
}

// Sets a printer up as chosen (printer, paper, orientation); PDF output is the reports' own affair.
inline void ApplyPrinterChoice(const PrinterChoice& choice, QPrinter& printer)
{
    if (!choice.printerName.isEmpty())
        printer.setPrinterName(choice.printerName);
    printer.setPageLayout(choice.pageLayout);
}
