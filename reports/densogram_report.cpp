#include "reports/densogram_report.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "analysis/resolution.h"
#include "analysis/shading.h"
#include "analysis/sort_heads.h"
#include "core/numtext.h"
#include "draw/rate_legend.h"
#include "reports/layout_report.h"
#include "reports/sprinkler_list.h"

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

// Tells whether the picture would still fit after one more doubling: at most 10000 twips wide and
// less than 10000 high.
bool FitsDoubled(const Store& store)
{
    const long s = DensogramPointTwips;
    return store.GridWidth * s * 2 <= 10000 && store.GridHeight * s * 2 < 10000;
}

// The hatch that marks the points outside the irrigated area, so that they
// do not read as the white of a dry point: lines rising to the right, one in
// every kHatchPitch diagonals of the printed squares, each square drawn on
// its own so that the lines run on across neighbouring squares.
constexpr int kHatchPitch = 4;
constexpr int kHatchLineWidth = 3;
constexpr QRgb HatchColour = qRgb(0, 0, 0);

bool HatchedSquare(int i, int j)
{
    return (i + j) % kHatchPitch == 0;
}

// A square swatch of the hatch, `side` twips, at (left, top).
void DrawHatchSwatch(Surface& s, double left, double top, double side)
{
    s.SetLineWidth(kHatchLineWidth);
    // The lines x + y = c across the square, kHatchPitch of them as in the picture.
    for (int k = 1; k <= 2 * kHatchPitch - 1; ++k) {
        const double c = side * 2 * k / (2 * kHatchPitch);
        const double x1 = std::max(0.0, c - side);
        const double x2 = std::min(side, c);
        s.Line(left + x1, top + (c - x1), left + x2, top + (c - x2), HatchColour);
    }
    s.SetLineWidth(1);
    s.Box(left, top, left + side, top + side, Black);
}

// Whether the printed square of point (i, j) lies outside the irrigated area.
// A raised grid keeps the outside marks only at the points of the field's own
// resolution (its midpoints hold the 0 the raising gives them): a square
// without water whose nearest such point is outside is outside.
bool OutsideSquare(const Store& store, int i, int j)
{
    if (store.Rates(i, j) > 0)
        return false;
    const int f = std::max<int>(store.ResolutionFactor, 1);
    auto nearest = [f](int v, int high) { return std::clamp((v + f / 2) / f * f, 0, high / f * f); };
    return store.Rates(nearest(i, store.GridWidth), nearest(j, store.GridHeight)) < 0;
}

bool HasOutsidePoints(const Store& store)
{
    for (int j = 1; j <= store.GridHeight; ++j)
        for (int i = 1; i <= store.GridWidth; ++i)
            if (OutsideSquare(store, i, j))
                return true;
    return false;
}

// The grey ramp under the picture from `top`, when the page has room for it,
// and the hatch's swatch with its words when the picture shows it.
void PrintDensogramLegend(ReportContext& report, double left, double top, double pictureWidth,
                          const std::function<int(int)>& shadeOf, bool hatched)
{
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    AnalysisFigures figures;
    figures.MinRate = store.MinRate;
    figures.MeanRate = store.MeanRate;
    figures.MaxRate = store.MaxRate;
    RateLegend legend = RateLegendOf(store, figures, std::nullopt);
    SetReportFont(report, 8);
    const double width = std::min(pictureWidth, 6000.0);
    const double needed = 150 + 60 + 2 * s.TextHeight(QStringLiteral("0"));
    if (top + needed > report.Page.HeightTwips)
        return; // no room on the page: the statistics box names the figures
    const double height = DrawPaperRateLegend(s, legend, shadeOf, left, top, width);
    if (!hatched)
        return;
    // Under the ramp's labels, unless the page ends first.
    const double side = 150;
    const double swatchTop = top + height + 60;
    if (swatchTop + side > report.Page.HeightTwips)
        return;
    DrawHatchSwatch(s, left, swatchTop, side);
    s.SetColour(Black);
    s.PrintAt(left + side + s.TextWidth(QStringLiteral("  ")), swatchTop + (side - s.TextHeight("0")) / 2,
              QStringLiteral("not irrigated"));
}

} // namespace

void RaiseResolutionForPrint(Store& store)
{
    if (store.RaisedResolution)
        return;
    store.ResolutionFactor = 1;
    for (int factor : {2, 4}) {
        if (!FitsDoubled(store))
            break;
        DoubleResolution(store);
        store.ResolutionFactor = static_cast<std::int16_t>(factor);
    }
    store.RaisedResolution = true;
}

PaperRamp DensogramPaperRamp(const Store& store)
{
    int lo = -1;
    int hi = 0;
    for (int j = 0; j <= store.GridHeight; ++j) {
        for (int i = 0; i <= store.GridWidth; ++i) {
            const int v = store.Rates(i, j);
            if (v < 0)
                continue;
            lo = lo < 0 ? v : std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    PaperRamp ramp;
    ramp.Max = hi;
    if (lo > 0 && hi > lo)
        ramp.Base = std::max(0, lo - (hi - lo) / 8);
    return ramp;
}

namespace {

void PrintDensogramPage(ReportContext& report)
{
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    const double cell = DensogramPointTwips;

    const PaperRamp ramp = DensogramPaperRamp(store);
    const float k = ShadeFactor(static_cast<float>(ramp.Max - ramp.Base));

    // The text above the picture: the list and the statistics, or the list
    // on a page of its own when the picture would not fit under it.
    const double lineH = s.TextHeight("0");
    const double free = report.Page.HeightTwips - store.GridHeight * cell - 12 * lineH;
    const int kinds = SprinklerKindCount(store);
    SetReportGrid(report);
    double textBlock = free;
    PrintSprinklerList(report);
    if (kinds * lineH <= free) {
        textBlock = (kinds + 8) * lineH; // the kinds and the row of their total
    } else {
        s.NewPage();
        PrintPageHeader(report);
        if (report.PrintError)
            return;
        SetReportGrid(report);
    }
    PrintStatsBlock(report);
    SetPageUnits(report);

    const double x0 = (report.Page.WidthTwips - store.GridWidth * cell) / 2 - 360;
    const double y0 = (report.Page.HeightTwips - textBlock - store.GridHeight * cell) / 2 + textBlock;
    const double gw = store.GridWidth * cell;
    const double gh = store.GridHeight * cell;

    // The shades; white points (no water, outside points) are not drawn.
    for (int j = 0; j <= store.GridHeight; ++j) {
        for (int i = 0; i <= store.GridWidth; ++i) {
            const int v = store.Rates(i, j);
            if (v <= 0)
                continue; // no water, or outside the area
            const int shade = ShadeValue(static_cast<float>(v - ramp.Base), k);
            if (shade >= 255)
                continue;
            const ShadeRgb c = PaperColour(shade);
            s.FilledBox(x0 + (i - 1) * cell - 4, y0 + (j - 1) * cell - 4, x0 + i * cell + 4, y0 + j * cell + 4,
                        qRgb(c.red, c.green, c.blue));
        }
    }
    // The squares that reach past the field are covered.
    s.FilledBox(x0 - 2 * cell, y0 - 2 * cell, x0, y0 + gh + 2 * cell, White);
    s.FilledBox(x0 - 2 * cell, y0 - 2 * cell, x0 + gw + 2 * cell, y0, White);
    s.FilledBox(x0 + gw, y0 - 2 * cell, x0 + gw + 2 * cell, y0 + gh + 2 * cell, White);
    s.FilledBox(x0 - 2 * cell, y0 + gh, x0 + gw + 2 * cell, y0 + gh + 2 * cell, White);

    // The polygons blank the areas they exclude.
    const double f = store.ResolutionFactor;
    auto px = [&](double x) { return static_cast<int>(std::nearbyint(s.ToPixelX(x0 + x * cell * f))); };
    auto py = [&](double y) { return static_cast<int>(std::nearbyint(s.ToPixelY(y0 + y * cell * f))); };
    s.SetDrawStyle(DrawStyle::Solid);
    s.SetLineWidth(4);
    s.SetFillColour(White);
    for (const Polygon& polygon : store.Polygons) {
        std::vector<QPoint> points;
        for (const PointS& p : polygon.Vertices)
            points.emplace_back(px(p.X), py(p.Y));
        const int style = polygon.DrawnStyle();
        s.SetColour(style == 1 ? White : Black);
        s.SetFillStyle(style == 2 ? FillStyle::Transparent : FillStyle::Solid);
        s.Polygon(points);
    }
    s.SetFillStyle(FillStyle::Transparent);

    // The points outside the irrigated area are hatched: white alone is a
    // dry point. The bordered polygons get their border back over the hatch.
    const bool hatched = HasOutsidePoints(store);
    if (hatched) {
        s.SetLineWidth(kHatchLineWidth);
        for (int j = 1; j <= store.GridHeight; ++j)
            for (int i = 1; i <= store.GridWidth; ++i)
                if (HatchedSquare(i, j) && OutsideSquare(store, i, j))
                    s.Line(x0 + (i - 1) * cell, y0 + j * cell, x0 + i * cell, y0 + (j - 1) * cell, HatchColour);
        s.SetLineWidth(4);
        for (const Polygon& polygon : store.Polygons) {
            if (polygon.DrawnStyle() == 1)
                continue; // drawn without a border
            std::vector<QPoint> points;
            for (const PointS& p : polygon.Vertices)
                points.emplace_back(px(p.X), py(p.Y));
            s.SetColour(Black);
            s.Polygon(points);
        }
    }

    s.SetColour(Black);
    s.SetLineWidth(1);
    for (std::size_t v = 1; v < store.OutlinePoints.size(); ++v) {
        const OutlinePoint& a = store.OutlinePoints[v - 1];
        const OutlinePoint& b = store.OutlinePoints[v];
        s.Line(x0 + a.X * cell * f, y0 + a.Y * cell * f, x0 + b.X * cell * f, y0 + b.Y * cell * f);
    }

    if (store.SchedCoeff >= 0) {
        // Black on a wider white line: the window shows on the darkest greys.
        const double left = x0 + store.SCWindowLeft * cell * f;
        const double top = y0 + store.SCWindowTop * cell * f;
        const double right = x0 + (store.SCWindowLeft + store.SCWindowWidth) * cell * f;
        const double bottom = y0 + (store.SCWindowTop + store.SCWindowHeight) * cell * f;
        s.SetLineWidth(6);
        s.Box(left, top, right, bottom, White);
        s.SetLineWidth(2);
        s.Box(left, top, right, bottom, Black);
        s.SetLineWidth(1);
    }

    if (report.Options.IdentifyHeads) {
        s.SetFillStyle(FillStyle::Solid);
        s.SetFillColour(White);
        SetReportFont(report, 5);
        for (std::size_t h : SortedHeadOrder(store.Heads)) { // in the fill's order, as the layout report
            const PlacedHead& head = store.Heads[h];
            const double x = x0 + head.X * cell * f;
            const double y = y0 + head.Y * cell * f;
            s.Circle(x, y, 70, Black);
            const int kind = h < store.HeadSummary.size() ? store.HeadSummary[h].KindNo : 0;
            const QString text = ReportText(NumberToText(kind));
            s.PrintAt(x - s.TextWidth(text) / 2, y - s.TextHeight(text) / 2, text);
        }
        s.SetFillStyle(FillStyle::Transparent);
    }

    // What the greys stand for.
    SetReportFont(report, 8);
    s.SetColour(Black);
    const auto rate = [&](int v) {
        return FormatMask(static_cast<float>(v) / store.Units.RateScale, store.Units.RateFormat.Str());
    };
    PrintCentred(s, x0 + gw / 2, y0 + gh + 2 * cell,
                 ReportText("Greys from white at " + rate(ramp.Base) + " to black at " + rate(ramp.Max) + " " +
                            RateUnitText(store)));
    // Below that line the ramp itself, with the figures marked on it.
    const double legendTop = y0 + gh + 2 * cell + s.TextHeight(QStringLiteral("0")) + 100;
    PrintDensogramLegend(
        report, x0, legendTop, gw,
        [&](int v) { return v > 0 ? ShadeValue(static_cast<float>(v - ramp.Base), k) : 255; }, hatched);
    SetReportFont(report, 10);

    SetPageUnits(report);
}

} // namespace

void PrintDensogramReport(ReportContext& report)
{
    PrintPageHeader(report);
    if (report.PrintError)
        return;
    // The picture at the raised resolution is drawn from a copy of its own.
    Store raised = report.Data;
    RaiseResolutionForPrint(raised);
    ReportContext onRaised{raised, report.Messages, report.Options, report.Page, report.PrintError};
    PrintDensogramPage(onRaised);
    report.PrintError = onRaised.PrintError;
}
