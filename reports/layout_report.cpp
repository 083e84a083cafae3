#include "reports/layout_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QPoint>

#include "analysis/sort_heads.h"
#include "core/numtext.h"
#include "draw/grid_drawing.h"
#include "editing/grid_caption.h"
#include "reports/sprinkler_list.h"

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb PaletteGrey = qRgb(128, 128, 128); // colour 8 of the 16-colour palette
constexpr QRgb PaletteBlue = qRgb(0, 0, 128);     // colour 1
constexpr QRgb PaletteGreen = qRgb(0, 128, 0);    // colour 2

QString Digit(int n)
{
    return QString(QChar('0' + n % 10));
}

// Where the drawing of the field sits on the page, in printer pixels.
struct LayoutGeometry {
    int Cell = 1;
    double X0 = 0; // left edge of the grid
    double Yg = 0; // top edge of the grid
    double Hw = 0; // half the width of "0" at size 4
    double Hh = 0; // half its height
};

// The grid lines at every `step`-th division (the border is drawn apart).
void DrawGridLines(const Store& store, Surface& s, const LayoutGeometry& g, int step)
{
    const int w = store.LayoutWidth;
    const int h = store.LayoutHeight;
    const double xr = g.X0 + w * g.Cell;
    const double yb = g.Yg + h * g.Cell;
    for (int i = step; i < w; i += step)
        s.Line(g.X0 + i * g.Cell, g.Yg, g.X0 + i * g.Cell, yb);
    for (int j = step; j < h; j += step)
        s.Line(g.X0, g.Yg + j * g.Cell, xr, g.Yg + j * g.Cell);
}

// The numbers of the lines drawn (every `step`-th and the border's).
void DrawAxisNumbers(const Store& store, Surface& s, const LayoutGeometry& g, int step)
{
    const int w = store.LayoutWidth;
    const int h = store.LayoutHeight;
    const double xr = g.X0 + w * g.Cell;
    const double yb = g.Yg + h * g.Cell;
    const double hw = g.Hw;
    const double hh = g.Hh;
    const auto numbered = [step](int n, int last) { return n % step == 0 || n == last; };

    // Columns: stacked digits, read from top to bottom.
    for (int i = 0; i <= w; ++i) {
        if (!numbered(i, w))
            continue;
        const double x = g.X0 + i * g.Cell;
        const double tx = x - hw;
        s.PrintAt(tx, g.Yg - 4 * hh, Digit(i));
        s.PrintAt(tx, yb + 6 * hh, Digit(i));
        if (i > 0 && i % 10 == 0) {
            s.PrintAt(tx, g.Yg - 6 * hh, Digit(i / 10));
            s.PrintAt(tx, yb + 4 * hh, Digit(i / 10));
        }
        if (i > 0 && i % 100 == 0) {
            s.PrintAt(tx, g.Yg - 8 * hh, Digit(i / 100));
            s.PrintAt(tx, yb + 2 * hh, Digit(i / 100));
        }
    }
    // Rows: digits side by side, read from left to right.
    for (int j = 0; j <= h; ++j) {
        if (!numbered(j, h))
            continue;
        const double y = g.Yg + j * g.Cell;
        const double ty = y - hh;
        s.PrintAt(g.X0 - 6 * hw, ty, Digit(j));
        s.PrintAt(xr + 6 * hw, ty, Digit(j));
        if (j > 0 && j % 10 == 0) {
            s.PrintAt(g.X0 - 8 * hw, ty, Digit(j / 10));
            s.PrintAt(xr + 4 * hw, ty, Digit(j / 10));
        }
        if (j > 0 && j % 100 == 0) {
            s.PrintAt(g.X0 - 10 * hw, ty, Digit(j / 100));
            s.PrintAt(xr + 2 * hw, ty, Digit(j / 100));
        }
    }
}

// Everything outside the field is painted white, so that wetted arcs and
// strips of heads near the edge end at the field, not in the page margins
// or over the axis numbers.
void ClipToField(const Store& store, Surface& s, const LayoutGeometry& g)
{
    const double xr = g.X0 + store.LayoutWidth * g.Cell;
    const double yb = g.Yg + store.LayoutHeight * g.Cell;
    const double left = -s.DeviceWidth();
    const double right = 2.0 * s.DeviceWidth();
    const double top = -s.DeviceHeight();
    const double bottom = 2.0 * s.DeviceHeight();
    s.FilledBox(left, top, right, g.Yg - 1, White);
    s.FilledBox(left, yb + 1, right, bottom, White);
    s.FilledBox(left, g.Yg, g.X0 - 1, yb, White);
    s.FilledBox(xr + 1, g.Yg, right, yb, White);
}

void DrawPolygons(const Store& store, Surface& s, const LayoutGeometry& g)
{
    s.SetDrawStyle(DrawStyle::Solid);
    s.SetLineWidth(4);
    s.SetFillColour(PaletteGrey);
    for (const Polygon& polygon : store.Polygons) {
        std::vector<QPoint> points;
        for (const PointS& v : polygon.Vertices)
            points.emplace_back(static_cast<int>(std::nearbyint(g.X0 + v.X * g.Cell)),
                                static_cast<int>(std::nearbyint(g.Yg + v.Y * g.Cell)));
        const int style = polygon.DrawnStyle();
        s.SetColour(style == 1 ? PaletteGrey : Black);
        s.SetFillStyle(style == 2 ? FillStyle::Transparent : FillStyle::Solid);
        s.Polygon(points);
    }
    s.SetFillStyle(FillStyle::Transparent);
    s.SetColour(Black);

    // The outline still open.
    for (std::size_t k = 1; k < store.OutlinePoints.size(); ++k) {
        const OutlinePoint& a = store.OutlinePoints[k - 1];
        const OutlinePoint& b = store.OutlinePoints[k];
        s.Line(g.X0 + a.X * g.Cell, g.Yg + a.Y * g.Cell, g.X0 + b.X * g.Cell, g.Yg + b.Y * g.Cell);
    }
}

void DrawHeadsToScale(ReportContext& report, const LayoutGeometry& g)
{
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    s.SetColour(PaletteBlue);
    s.SetLineWidth(1);
    s.SetFillStyle(FillStyle::Transparent);
    // The symbols of the window, at s pixels a division: the arcs with both
    // radii (a full circle without), the strips as turned rectangles.
    const float unitPerPixel = store.UnitLength / static_cast<float>(g.Cell);
    for (std::size_t k : SortedHeadOrder(store.Heads)) { // in the fill's order, as the marks
        const PlacedHead& head = store.Heads[k];
        DrawHeadSymbol(s, ShapeOfHead(head), unitPerPixel, static_cast<float>(g.X0 + head.X * g.Cell),
                       static_cast<float>(g.Yg + head.Y * g.Cell));
    }
}

void DrawHeadMarks(ReportContext& report, const LayoutGeometry& g)
{
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    SetReportFont(report, 5);
    s.SetFillStyle(FillStyle::Solid);
    s.SetFillColour(White);
    // In the fill's order, the order of the kind numbers: where marks meet,
    // the later kind's lies on top.
    for (std::size_t k : SortedHeadOrder(store.Heads)) {
        const PlacedHead& head = store.Heads[k];
        const double x = g.X0 + head.X * g.Cell;
        const double y = g.Yg + head.Y * g.Cell;
        s.Circle(x, y, 1.5 * g.Hh, PaletteGreen);
        const int kind = k < store.HeadSummary.size() ? store.HeadSummary[k].KindNo : 0;
        const QString text = ReportText(NumberToText(kind));
        s.SetColour(Black);
        s.PrintAt(x - s.TextWidth(text) / 2, y - s.TextHeight(text) / 2, text);
    }
    s.SetFillStyle(FillStyle::Transparent);
}

} // namespace

namespace {

// One label of the statistics box; the SC label ends in a square mark set
// smaller and a quarter line higher, then its closing parenthesis.
struct StatsLabel {
    std::string text;
    bool squared = false;
};

constexpr float kStatsPoints = 10;
constexpr float kSmallestLabelPoints = 6;
// Room kept between a label and its colon, in report columns.
constexpr double kLabelGap = 0.5;

double LabelWidth(ReportContext& report, const StatsLabel& label, float points)
{
    Surface& s = report.Page.Draw;
    SetReportFont(report, points, true);
    double width = s.TextWidth(ReportText(label.text));
    if (label.squared) {
        SetReportFont(report, points * 0.8f, true);
        width += s.TextWidth("2");
        SetReportFont(report, points, true);
        width += s.TextWidth(")");
    }
    return width;
}

void PrintLabel(ReportContext& report, double x, double y, const StatsLabel& label, float points)
{
    Surface& s = report.Page.Draw;
    SetReportFont(report, points, true);
    s.PrintAt(x, y, ReportText(label.text));
    if (label.squared) {
        SetReportFont(report, points * 0.8f, true);
        s.PrintAt(s.CurrentX(), y - 0.25, "2");
        SetReportFont(report, points, true);
        s.PrintAt(s.CurrentX(), y, ")");
    }
}

// The two labels of a column at the size at which both end before the colon:
// the box's 10 points, made smaller (down to 6) for a wide one, as a metric
// rate unit or a large SC window is in a proportional printer face.
void PrintLabelColumn(ReportContext& report, double x, double colon, double y0, const StatsLabel& top,
                      const StatsLabel& bottom)
{
    const double room = colon - x - kLabelGap;
    float points = kStatsPoints;
    while (points > kSmallestLabelPoints &&
           std::max(LabelWidth(report, top, points), LabelWidth(report, bottom, points)) > room)
        points -= 0.5f;
    PrintLabel(report, x, y0, top, points);
    PrintLabel(report, x, y0 + 1, bottom, points);
    SetReportFont(report, kStatsPoints, true);
    report.Page.Draw.PrintAt(colon, y0, ":");
    report.Page.Draw.PrintAt(colon, y0 + 1, ":");
}

} // namespace

void PrintStatsBlock(ReportContext& report)
{
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    const double y0 = s.CurrentY();
    const double y1 = y0 + 1;
    const std::string rate = store.Units.RateFormat.Str();
    const std::string unit = RateUnitText(store);

    auto value = [&](double x, double y, const std::string& text) {
        SetReportFont(report, kStatsPoints, false);
        s.PrintAt(x, y, ReportText(text));
    };

    StatsLabel sc{"SC "};
    if (store.SchedCoeff >= 0) {
        const float side = store.Units.DisplayScale * store.UnitLength;
        const double area = (store.SCWindowHeight * side) * (store.SCWindowWidth * side);
        sc = StatsLabel{"SC (" + NumberToText(area) + store.Units.LengthSymbol.Str(), true};
    }
    const std::string values[3][2] = {
        {FormatMask(store.DistUniformity, "##0%"), FormatMask(store.MinRate, rate)},
        {FormatMask(store.ChristiansenCU, "##0%"), FormatMask(store.MeanRate, rate)},
        {store.SchedCoeff >= 0 ? FormatMask(store.SchedCoeff, "#0.0") : std::string("N/A"),
         FormatMask(store.MaxRate, rate)},
    };
    // Each column at its designed place, moved right (with the columns after
    // it) as far as its figures need to stand clear of the line that ends it:
    // a printer's proportional face is wider than the columns allow for.
    constexpr double kValueGap = 0.75;
    const double labels[3] = {6, 30, 56.5};
    const double colons[3] = {22, 49, 68};
    const double figures[3] = {23.5, 50.5, 69.5};
    const double ends[3] = {29, 55.5, 75};
    double shift = 0;
    double edges[3] = {};
    SetReportFont(report, kStatsPoints, false);
    for (int c = 0; c < 3; ++c) {
        const double widest = std::max(s.TextWidth(ReportText(values[c][0])), s.TextWidth(ReportText(values[c][1])));
        edges[c] = std::max(ends[c] + shift, figures[c] + shift + widest + kValueGap);
        if (c < 2)
            shift = edges[c] - ends[c];
    }
    shift = 0;
    const StatsLabel tops[3] = {{"Distr. Uniformity"}, {"CU (Christiansen)"}, sc};
    const StatsLabel bottoms[3] = {{"Min (" + unit + ")"}, {"Mean(" + unit + ")"}, {"Max (" + unit + ")"}};
    for (int c = 0; c < 3; ++c) {
        PrintLabelColumn(report, labels[c] + shift, colons[c] + shift, y0, tops[c], bottoms[c]);
        value(figures[c] + shift, y0, values[c][0]);
        value(figures[c] + shift, y1, values[c][1]);
        shift = edges[c] - ends[c];
    }

    s.SetFillStyle(FillStyle::Transparent);
    s.SetColour(Black);
    s.Box(5, y0 - 0.5, edges[2], y0 + 2.5);
    s.Line(edges[0], y0 - 0.5, edges[0], y0 + 2.5);
    s.Line(edges[1], y0 - 0.5, edges[1], y0 + 2.5);
    s.SetCurrentPosition(ReportGridScale.Left, y0 + 2);
}

int LayoutGridStep(double cellTwips)
{
    // About 1.5 mm on paper.
    constexpr double kClosestTwips = 1.5 / 25.4 * 1440;
    for (int step : {1, 5})
        if (cellTwips * step >= kClosestTwips)
            return step;
    return 10;
}

int LayoutCellPixels(int pageWidth, int pageHeight, double top, int layoutWidth, int layoutHeight)
{
    if (layoutWidth <= 0 || layoutHeight <= 0)
        return 30;
    const double across = (pageWidth - 600.0) / layoutWidth;
    const double down = (pageHeight - top - 600.0) / layoutHeight;
    const double cell = std::floor(std::min(across, down));
    return static_cast<int>(std::clamp(cell, 1.0, 30.0));
}

void PrintLayoutReport(ReportContext& report)
{
    PrintPageHeader(report);
    if (report.PrintError)
        return;
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;

    SetReportGrid(report);
    // The rows of the list on the page of the drawing (none: the list ran so
    // long that the drawing has a page of its own).
    const int listFrom = PrintSprinklerList(report);
    bool listOnPage = true;
    SetPrinterPixels(report);
    double top = s.CurrentY();
    const int pw = s.DeviceWidth();
    const int ph = s.DeviceHeight();
    if (ph - top - 600 < ph / 3.0) {
        s.NewPage();
        PrintPageHeader(report);
        if (report.PrintError)
            return;
        SetPrinterPixels(report);
        top = s.CurrentY();
        listOnPage = false;
    }

    LayoutGeometry g;
    g.Cell = LayoutCellPixels(pw, ph, top, store.LayoutWidth, store.LayoutHeight);
    g.X0 = (pw - store.LayoutWidth * g.Cell) / 2.0;
    g.Yg = top + (ph - top - store.LayoutHeight * g.Cell) / 2.0;

    SetReportFont(report, 4);
    s.SetDrawStyle(DrawStyle::Dotted);
    s.SetFillStyle(FillStyle::Transparent);
    s.SetColour(Black);
    s.SetLineWidth(1);
    g.Hw = s.TextWidth("0") / 2;
    g.Hh = s.TextHeight("0") / 2;

    const int step = LayoutGridStep(g.Cell * report.Page.WidthTwips / std::max(1, pw));
    DrawGridLines(store, s, g, step);
    s.SetDrawStyle(DrawStyle::Solid);
    DrawPolygons(store, s, g);
    DrawHeadsToScale(report, g);
    ClipToField(store, s, g);
    SetReportFont(report, 4);
    s.SetColour(Black);
    s.SetLineWidth(1);
    s.SetFillStyle(FillStyle::Transparent);
    DrawAxisNumbers(store, s, g, step);
    s.Box(g.X0, g.Yg, g.X0 + store.LayoutWidth * g.Cell, g.Yg + store.LayoutHeight * g.Cell);
    DrawHeadMarks(report, g);

    // The grid-size caption under the field, without its access-key marker:
    // the layout's own size, whatever resolution a densogram printed before
    // left the field in.
    SetReportFont(report, 12, true);
    std::string caption = GridSizeCaption(store, store.LayoutWidth, store.LayoutHeight);
    if (!caption.empty())
        caption.erase(0, 1);
    const QString text = ReportText(caption);
    const double cy = g.Yg + store.LayoutHeight * g.Cell + 15 * g.Hh;
    const double cw = s.TextWidth(text);
    s.FilledBox(pw / 2.0 - cw / 2, cy, pw / 2.0 + cw / 2, cy + 6 * g.Hh, White);
    s.SetColour(Black);
    s.PrintAt(pw / 2.0 - cw / 2, cy, text);

    // Whatever ran into the heading is cleared, and the heading and the list
    // are printed again over it.
    s.FilledBox(0, 0, pw, top, White);
    PrintPageHeader(report);
    SetReportGrid(report);
    if (listOnPage)
        PrintSprinklerList(report, listFrom);
    SetPageUnits(report);
}
