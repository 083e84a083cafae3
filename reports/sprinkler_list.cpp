#include "reports/sprinkler_list.h"

#include <algorithm>

#include "core/numtext.h"

int SprinklerKindCount(const Store& store)
{
    int kinds = 0;
    const int n = std::min<int>(store.HeadCount, static_cast<int>(store.HeadSummary.size()) - 1);
    for (int k = 1; k <= n; ++k)
        kinds = std::max<int>(kinds, store.HeadSummary[static_cast<std::size_t>(k)].KindNo);
    return kinds;
}

namespace {

// A text printed at (x, y) in the report's 10-point face, made smaller (down to
// 6 points) when it would run past `width` columns into the next column: a
// printer's proportional face is wider than the fixed columns allow for a
// full 20-character manufacturer and its model.
void PrintFitted(ReportContext& report, double x, double y, const QString& text, double width)
{
    Surface& s = report.Page.Draw;
    float points = 10;
    while (points > 6 && s.TextWidth(text) > width) {
        points -= 0.5f;
        SetReportFont(report, points, false);
    }
    s.PrintAt(x, y, text);
    if (points != 10)
        SetReportFont(report, 10, false);
}

} // namespace

void PrintSprinklerList(ReportContext& report)
{
    if (report.PrintError)
        return;
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;

    const double top = s.CurrentY() + 0.2;
    const double y0 = top + 1;
    SetReportFont(report, 10, true);
    s.PrintAt(10, top, "No.");
    s.PrintAt(14, top, "Sprinkler Name");
    s.PrintAt(35, top, "Nozzle");
    s.PrintAt(54, top, "Pressure");
    s.PrintAt(69.2, top, "Arc");
    SetReportFont(report, 10, false);

    const int kinds = SprinklerKindCount(store);
    for (int i = 0; i < std::min(kinds, ShadedListRows); ++i) {
        const int grey = i % 2 == 0 ? 236 : 250;
        s.FilledBox(8, y0 + i, 73, y0 + i + 1, qRgb(grey, grey, grey));
    }

    // The heads are sorted by kind: the first head of each kind gives its row.
    int kind = 1;
    int rows = 0;
    bool untested = false;
    const int n = std::min<int>(store.HeadCount, static_cast<int>(store.HeadSummary.size()) - 1);
    s.SetColour(qRgb(0, 0, 0));
    for (int h = 1; h <= n; ++h) {
        const HeadSummaryEntry& e = store.HeadSummary[static_cast<std::size_t>(h)];
        if (e.KindNo != kind)
            continue;
        const double y = y0 + rows;
        s.PrintAt(9, y, e.TestedAtLab ? " " : "*");
        untested = untested || !e.TestedAtLab;
        PrintRightAligned(s, 12, y, ReportText(NumberToText(kind)));
        PrintFitted(report, 14, y, ReportText(Trim(e.Manufacturer.Str()) + " " + TrimRight(e.Model.Str())),
                    35 - 14 - 0.5);
        s.PrintAt(35, y, ReportText(TrimRight(e.Nozzle.Str())));
        PrintRightAligned(s, 60, y, ReportText(FormatMask(e.Pressure, "##0.0")));
        PrintRightAligned(s, 72, y, ReportText(FormatMask(e.Arc, "###")));
        ++kind;
        ++rows;
    }
    if (untested)
        s.PrintAt(9, y0 + rows, "*Sprinkler was not tested at ZIR.");

    s.SetFillStyle(FillStyle::Transparent);
    s.Box(8, y0 - 1.25, 73, y0 + rows);
    s.Line(8, y0, 73, y0);
    s.SetCurrentPosition(ReportGridScale.Left, y0 + rows + 2);
}
