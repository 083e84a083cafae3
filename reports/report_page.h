#pragma once

#include <string>

#include <QString>

#include "core/host.h"
#include "core/store.h"
#include "draw/surface.h"

// The conventions every report shares: the page heading, the printer-error
// flag and the three coordinate systems of a page (page units in twips, the
// report grid of 95 columns by 75 lines, printer pixels).

// The first title line of every report page.
inline constexpr const char* ReportTitle = "Sprinkler Layout Analysis";

// The report grid: x from -5 at the left edge to 90 at the right, y from 0 at
// the top to 75 at the bottom.
inline constexpr UserScale ReportGridScale{-5, 0, 90, 75};

// What the print dialog (or velmora-cli report) hands the reports.
struct ReportOptions {
    std::string Heading;        // the sub-heading under the title, UTF-8 (or 8-bit text)
    bool IdentifyHeads = false; // number the heads on the densogram
};

// The page a report draws on: a surface and its printable area in twips.
struct ReportPage {
    Surface& Draw;
    double WidthTwips = 12240;
    double HeightTwips = 15840;
};

// One report being drawn: the store it reads (never changed: the printed
// densogram raises the resolution of its own copy), the page, and PrintError,
// set when the page set-up meets a printer error; the report stops then.
struct ReportContext {
    const Store& Data;
    Host& Messages;
    const ReportOptions& Options;
    ReportPage Page;
    bool PrintError = false;
};

// The coordinate systems. Each keeps the current position where it is on the
// page, so that a report can switch scales between two drawing calls.
void SetPageUnits(ReportContext& report);
void SetReportGrid(ReportContext& report);
void SetPrinterPixels(ReportContext& report);

// The printer font (PrinterFontName; "MS Sans Serif" when none is chosen) at
// `points`, bold or not. Sizes are the reports' own; the stored size is the
// font dialog's starting point.
void SetReportFont(ReportContext& report, float points, bool bold = false);

// A new print line: the current position to the left edge, one line of the
// current font lower.
void NewLine(ReportContext& report);
// Text ending at x (right-aligned) or centred on x, at line y.
void PrintRightAligned(Surface& surface, double right, double y, const QString& text);
void PrintCentred(Surface& surface, double centreX, double y, const QString& text);

// Begins a page: page units, the position at the top, the title centred in
// size 20 bold, the sub-heading centred in size 16 bold, then size 10 normal.
// PrintError is cleared first.
void PrintPageHeader(ReportContext& report);

// A text of the program for printing, decoded as everywhere else: UTF-8 when
// it is valid UTF-8, otherwise the 8-bit text of its files (Windows-1252).
QString ReportText(const std::string& text);

// The rate unit without its leading blank: "In/Hr".
std::string RateUnitText(const Store& store);
