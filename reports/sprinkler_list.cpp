#include "reports/sprinkler_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/numtext.h"

int SprinklerKindCount(const Store& store)
{
    int kinds = 0;
    for (const HeadSummaryEntry& entry : store.HeadSummary)
        kinds = std::max<int>(kinds, entry.KindNo);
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

std::vector<SprinklerKindRow> SprinklerKindRows(const Store& store)
{
    std::vector<SprinklerKindRow> rows;
    // The kinds are numbered 1, 2, ... in the fill's order; the first head of
    // each kind gives its row, whatever the order of the layout's heads.
    std::vector<const HeadSummaryEntry*> first;
    for (const HeadSummaryEntry& e : store.HeadSummary) {
        if (e.KindNo < 1)
            continue;
        const auto k = static_cast<std::size_t>(e.KindNo);
        if (first.size() < k)
            first.resize(k, nullptr);
        if (!first[k - 1])
            first[k - 1] = &e;
    }
    for (std::size_t k = 0; k < first.size() && first[k]; ++k)
        rows.push_back(SprinklerKindRow{static_cast<int>(k) + 1, *first[k], 0});
    for (const HeadSummaryEntry& e : store.HeadSummary) {
        const int k = e.KindNo;
        if (k >= 1 && k <= static_cast<int>(rows.size()))
            ++rows[static_cast<std::size_t>(k) - 1].Heads;
    }
    return rows;
}

std::string FlowUnitText(const Store& store)
{
    return store.MetricMode ? "m\xB3/h" : "gpm";
}

namespace {

// The table's columns in report grid units, centred on the page as before
// and wide enough that the bold headings stand apart and a full maker's name
// with its model keeps the rows' 10-point face: the texts start at the name
// and nozzle columns; the numbers, and the headings over them, end at the
// others' right edges.
constexpr double kListLeft = 2;
constexpr double kListRight = 85;
constexpr double kMarkLeft = 3;    // "*" of an untested kind
constexpr double kKindRight = 7;   // "No." and the kind
constexpr double kNameLeft = 8.5;  // "Sprinkler Name"
constexpr double kNozzleLeft = 38; // "Nozzle"
constexpr double kPressureRight = 58.5;
constexpr double kFlowRight = 70.5;
constexpr double kArcRight = 76.5;
constexpr double kHeadsRight = 84;
// The last line a row may end on.
constexpr double kListBottom = 74;

// The header row at `top`; the rows start on the next line.
void PrintListHeader(ReportContext& report, double top)
{
    Surface& s = report.Page.Draw;
    SetReportFont(report, 10, true);
    PrintRightAligned(s, kKindRight, top, "No.");
    s.PrintAt(kNameLeft, top, "Sprinkler Name");
    s.PrintAt(kNozzleLeft, top, "Nozzle");
    PrintRightAligned(s, kPressureRight, top, "Pressure");
    PrintRightAligned(s, kFlowRight, top, ReportText("Flow (" + FlowUnitText(report.Data) + ")"));
    PrintRightAligned(s, kArcRight, top, "Arc");
    PrintRightAligned(s, kHeadsRight, top, "Heads");
    SetReportFont(report, 10, false);
}

void FrameList(Surface& s, double y0, int rows)
{
    s.SetFillStyle(FillStyle::Transparent);
    s.SetColour(qRgb(0, 0, 0));
    s.Box(kListLeft, y0 - 1.25, kListRight, y0 + rows);
    s.Line(kListLeft, y0, kListRight, y0);
}

} // namespace

int PrintSprinklerList(ReportContext& report, int fromRow)
{
    if (report.PrintError)
        return fromRow;
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    const std::vector<SprinklerKindRow> kinds = SprinklerKindRows(store);
    const int total = static_cast<int>(kinds.size());
    bool untested = false;
    for (const SprinklerKindRow& k : kinds)
        untested = untested || !k.Summary.TestedAtLab;

    double top = s.CurrentY() + 0.2;
    double y0 = top + 1;
    PrintListHeader(report, top);
    int pageFirst = std::min(fromRow, total);
    int onPage = 0;
    int heads = 0;
    for (const SprinklerKindRow& k : kinds)
        heads += k.Heads;
    // The rows of the kinds and, last, the total of the heads.
    for (int row = pageFirst; row <= total; ++row) {
        if (y0 + onPage + 1 > kListBottom && onPage > 0) {
            // The rows that do not fit go on a next page under its heading.
            FrameList(s, y0, onPage);
            s.NewPage();
            PrintPageHeader(report);
            if (report.PrintError)
                return row;
            SetReportGrid(report);
            top = s.CurrentY() + 0.2;
            y0 = top + 1;
            PrintListHeader(report, top);
            pageFirst = row;
            onPage = 0;
        }
        const double y = y0 + onPage;
        const int grey = row % 2 == 0 ? 236 : 250;
        s.FilledBox(kListLeft, y, kListRight, y + 1, qRgb(grey, grey, grey));
        s.SetColour(qRgb(0, 0, 0));
        if (row == total) {
            SetReportFont(report, 10, true);
            PrintRightAligned(s, kArcRight, y, "Total");
            PrintRightAligned(s, kHeadsRight, y, ReportText(NumberToText(heads)));
            SetReportFont(report, 10, false);
        } else {
            const SprinklerKindRow& k = kinds[static_cast<std::size_t>(row)];
            const HeadSummaryEntry& e = k.Summary;
            s.PrintAt(kMarkLeft, y, e.TestedAtLab ? " " : "*");
            PrintRightAligned(s, kKindRight, y, ReportText(NumberToText(k.Kind)));
            PrintFitted(report, kNameLeft, y, ReportText(Trim(e.Manufacturer.Str()) + " " + TrimRight(e.Model.Str())),
                        kNozzleLeft - kNameLeft - 1);
            PrintFitted(report, kNozzleLeft, y, ReportText(TrimRight(e.Nozzle.Str())),
                        kPressureRight - 6 - kNozzleLeft);
            PrintRightAligned(s, kPressureRight, y, ReportText(FormatMask(e.Pressure, "##0.0")));
            PrintRightAligned(s, kFlowRight, y, ReportText(FormatMask(e.FlowRate, "##0.00")));
            PrintRightAligned(s, kArcRight, y, ReportText(FormatMask(e.Arc, "###")));
            PrintRightAligned(s, kHeadsRight, y, ReportText(NumberToText(k.Heads)));
        }
        ++onPage;
    }
    if (untested)
        s.PrintAt(kMarkLeft, y0 + onPage, "*Sprinkler was not tested at ZIR.");
    FrameList(s, y0, onPage);
    s.SetCurrentPosition(ReportGridScale.Left, y0 + onPage + 2);
    return pageFirst;
}
