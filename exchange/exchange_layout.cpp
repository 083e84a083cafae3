/*
 * Gathers what the exports need from the store into one ExchangeLayout of plain copies. Grid
 * positions are multiplied by the division's length, and texts become UTF-8. The heads are walked
 * once, and that walk also builds the kinds: numbered by the fill's summary where a complete one
 * is at hand, else numbered here as new combinations turn up. The rate grid and the figures are
 * copied last, provided figures were passed and the store holds rates.
 */
#include "exchange/exchange_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

#include "core/numtext.h"
#include "analysis/sort_heads.h"
#include "core/slot_geometry.h"
#include "core/text_encoding.h"

namespace {

// The strip's corners, as the window draws them.
std::array<ExchangePoint, 4> StripCorners(const PlacedHead& head, double unitLength)
{
    // Turning by a positive angle with y down goes clockwise on the screen: at 90° an offset of
    // (5, 0) becomes (0, 5), from right to down.
    const double turn = head.Rotation * static_cast<double>(PiValue) / 180.0;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double x = head.X * unitLength;
    const double y = head.Y * unitLength;
    auto corner = [&](double dx, double dy) { return ExchangePoint{x + (dx * c - dy * s), y + (dx * s + dy * c)}; };
    // For strips StartAngle and EndAngle serve as one corner's x and y offsets, not as angles, and
    // unlike X and Y they are not scaled by the division. The order goes round the rectangle, so
    // the corners can be joined as they come.
    return {corner(head.StartAngle, head.EndAngle), corner(head.StartAngle, head.FarY), corner(head.FarX, head.FarY),
            corner(head.FarX, head.EndAngle)};
}

std::string Utf8(const std::string& text)
{
    return Cp1252ToUtf8(TrimRight(text));
}

// A single as the decimal it was written as (4.2, not 4.19999981).
double Decimal(float value)
{
    char buf[32];
    // Given the float itself, to_chars writes the shortest text that reads back as the same
    // single; widened to double first, it would bring out the stray digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

// The fill's kinds are used when the summary has an entry for each head and the numbers start at
// 1, because the number less one is an index into Kinds.
bool SummaryHolds(const Store& store)
{
    if (store.HeadSummary.size() != store.Heads.size())
        return false;
    for (const HeadSummaryEntry& s : store.HeadSummary)
        if (s.KindNo < 1)
            return false;
    return true;
}

} // namespace

ExchangeLayout ExchangeLayoutOf(const Store& store, const AnalysisFigures* figures, const std::optional<SCFigures>& sc)
{
    ExchangeLayout out;
    // Lengths follow the layout's own unit, but rate, pressure and flow follow the active mode, so
    // one export may pair feet with mm/h.
    out.Metric = store.LayoutMetric;
    out.LengthUnit = store.LayoutMetric ? "m" : "ft";
    out.RateUnit = store.MetricMode ? "mm/h" : "in/h";
    out.PressureUnit = store.MetricMode ? "kPa" : "psi";
    out.FlowUnit = store.MetricMode ? "m3/h" : "gpm";
    const std::size_t slash = store.LayoutFile.find_last_of('/');
    out.Name = slash == std::string::npos ? store.LayoutFile : store.LayoutFile.substr(slash + 1);
    out.UnitLength = Decimal(store.UnitLength);
    out.GridWidth = store.GridWidth;
    out.GridHeight = store.GridHeight;
    const double u = out.UnitLength;

    for (const Polygon& polygon : store.Polygons) {
        std::vector<ExchangePoint> vertices;
        for (const PointS& v : polygon.Vertices)
            vertices.push_back({Decimal(v.X) * u, Decimal(v.Y) * u});
        if (!vertices.empty())
            out.Polygons.push_back(std::move(vertices));
    }

    // The kinds the fill numbered; before a fill, each sprinkler (data file,
    // record, slot and arc) in the order of its first head.
    const bool filled = figures != nullptr && SummaryHolds(store);
    std::map<std::tuple<std::string, int, int, int>, int> unfilledKinds;
    // After a fill the heads in its order, the order of the kind numbers.
    std::vector<std::size_t> order = filled ? SortedHeadOrder(store.Heads) : std::vector<std::size_t>{};
    if (!filled)
        for (std::size_t k = 0; k < store.Heads.size(); ++k)
            order.push_back(k);
    for (std::size_t k : order) {
        const PlacedHead& h = store.Heads[k];
        ExchangeHead e;
        e.Slot = h.Slot;
        e.At = {Decimal(h.X) * u, Decimal(h.Y) * u};
        e.Rotation = h.Rotation;
        e.ArcDegrees = IsStripSlot(h.Slot) ? 0 : HeadArcDegrees(h);
        e.StartDegrees = DrawnDegrees<double>(h.StartAngle, h.Rotation);
        e.EndDegrees = DrawnDegrees<double>(h.EndAngle, h.Rotation);
        // Not multiplied by u, unlike the position above.
        e.Radius = Decimal(h.Radius);
        if (IsStripSlot(h.Slot))
            e.Strip = StripCorners(h, u);
        e.RunPercent = Decimal(h.RunPercent);
        e.DataFile = Utf8(h.DataFile.Str());
        e.RecordNo = h.RecordNo;
        if (filled) {
            // k is the head's place in the store, not in the sorted order; the summary runs
            // parallel to Heads.
            const HeadSummaryEntry& s = store.HeadSummary[k];
            e.Kind = s.KindNo;
            // A number may run ahead: a 3 while one kind is known makes room for three, and the
            // gap keeps Kind 0 until its first head comes. The reference below is taken after the
            // resize, which can move the elements.
            if (s.KindNo > static_cast<int>(out.Kinds.size()))
                out.Kinds.resize(static_cast<std::size_t>(s.KindNo));
            ExchangeKind& kind = out.Kinds[static_cast<std::size_t>(s.KindNo) - 1];
            // The first head of a kind describes it; later ones just add to the count.
            if (kind.Kind == 0) {
                kind.Kind = s.KindNo;
                kind.Name = Utf8(Trim(s.Manufacturer.Str()) + " " + TrimRight(s.Model.Str()));
                kind.Nozzle = Utf8(s.Nozzle.Str());
                kind.Pressure = Decimal(s.Pressure);
                kind.Flow = Decimal(s.FlowRate);
                kind.ArcDegrees = static_cast<int>(std::nearbyint(s.Arc));
                kind.TestedAtLab = s.TestedAtLab;
            }
            ++kind.Heads;
        } else {
            const auto key = std::make_tuple(e.DataFile, e.RecordNo, SlotNumber(h.Slot), e.ArcDegrees);
            // The number is the map's size before the insertion plus one, so heads A, B, A get 1,
            // 2, 1. Kinds grows in step, which makes the number less one its index.
            auto [it, added] = unfilledKinds.emplace(key, static_cast<int>(unfilledKinds.size()) + 1);
            e.Kind = it->second;
            if (added) {
                ExchangeKind kind;
                kind.Kind = e.Kind;
                kind.Name = e.DataFile + (e.RecordNo > 0 ? " record " + std::to_string(e.RecordNo) : "");
                kind.ArcDegrees = e.ArcDegrees;
                out.Kinds.push_back(kind);
            }
            ++out.Kinds[static_cast<std::size_t>(e.Kind) - 1].Heads;
        }
        out.Heads.push_back(std::move(e));
    }

    if (figures != nullptr && !store.Rates.Empty()) {
        out.Analysed = true;
        out.Figures = *figures;
        out.SC = sc;
        out.RateScale = store.Units.RateScale;
        // Held to the bounds the rate array really has, in case they are smaller than the grid.
        const int width = std::min<int>(store.GridWidth, store.Rates.FirstHigh());
        const int height = std::min<int>(store.GridHeight, store.Rates.SecondHigh());
        for (int y = 0; y <= height; ++y) {
            std::vector<int> row;
            for (int x = 0; x <= width; ++x)
                row.push_back(store.Rates(x, y));
            out.Rates.push_back(std::move(row));
        }
    }
    return out;
}
