/*
 * Sets up what the reports share on a page: scales, font, line movement, aligned text and the
 * heading. The scale setters all go through KeepPosition, and the text helpers measure in whatever
 * font and scale are current, so both must be set before a text is placed.
 */
#include "reports/report_page.h"

#include "core/numtext.h"
#include "draw/qt_text.h"

namespace {

// Sets a scale and keeps the current position at the same place on the page.
template <class Apply> void KeepPosition(ReportContext& report, Apply apply)
{
    Surface& s = report.Page.Draw;
    // Pixels do not depend on the scale, so they carry the position across; they must be read
    // before `apply`. On a page 12240 twips wide, grid x 42.5 is halfway and becomes 6120.
    const double px = s.ToPixelX(s.CurrentX());
    const double py = s.ToPixelY(s.CurrentY());
    apply(s);
    s.SetCurrentPosition(s.ToUserX(px), s.ToUserY(py));
}

} // namespace

void SetPageUnits(ReportContext& report)
{
    KeepPosition(report, [&](Surface& s) {
        s.SetScale(0, 0, static_cast<float>(report.Page.WidthTwips), static_cast<float>(report.Page.HeightTwips));
    });
}

void SetReportGrid(ReportContext& report)
{
    KeepPosition(report, [](Surface& s) { s.SetScale(ReportGridScale); });
}

void SetPrinterPixels(ReportContext& report)
{
    KeepPosition(report, [](Surface& s) { s.SetPixelScale(); });
}

void SetReportFont(ReportContext& report, float points, bool bold)
{
    const std::string& name = report.Data.PrinterFontName;
    report.Page.Draw.SetFont(Trim(name).empty() ? std::string("MS Sans Serif") : name, points, bold);
}

void NewLine(ReportContext& report)
{
    Surface& s = report.Page.Draw;
    // The left edge is -5 on the grid and 0 in page units. The step uses the current font, so call
    // this before changing to the next line's size.
    s.SetCurrentPosition(s.Scale().Left, s.CurrentY() + s.TextHeight("0"));
}

void PrintRightAligned(Surface& surface, double right, double y, const QString& text)
{
    surface.PrintAt(right - surface.TextWidth(text), y, text);
}

void PrintCentred(Surface& surface, double centreX, double y, const QString& text)
{
    surface.PrintAt(centreX - surface.TextWidth(text) / 2, y, text);
}

void PrintPageHeader(ReportContext& report)
{
    report.PrintError = false;
    Surface& s = report.Page.Draw;
    s.SetCurrentPosition(0, 0);
    SetPageUnits(report);
    // Needed again after the switch: coming from the grid, x 0 lies 5 columns in and would have
    // become about 644 twips.
    s.SetCurrentPosition(0, 0);
    s.SetColour(qRgb(0, 0, 0));
    const double half = report.Page.WidthTwips / 2;

    SetReportFont(report, 20, true);
    PrintCentred(s, half, s.CurrentY(), QString::fromLatin1(ReportTitle));
    NewLine(report);
    SetReportFont(report, 16, true);
    PrintCentred(s, half, s.CurrentY(), ReportText(report.Options.Heading));
    NewLine(report);
    SetReportFont(report, 10, false);
}

std::string RateUnitText(const Store& store)
{
    return TrimLeft(store.Units.RateUnit.Str());
}

QString ReportText(const std::string& text)
{
    return FromEngineText(text);
}
