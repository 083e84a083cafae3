#include "analysis/spacing_study.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/coverage_fill.h"
#include "analysis/sched_coeff.h"
#include "analysis/uniformity_stats.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/store.h"
#include "core/units.h"
#include "datafiles/profile_prep.h"

namespace {

// A spacing this close to a whole number of cans is that number: spacings
// typed in metres for a test in feet never divide exactly.
constexpr double kLatticeTolerance = 1e-4;
constexpr float kGpmToCubicMetresPerHour = 0.2271247f;
// in/h from gpm over square feet: 60 min × 231 in³ / 144 in².
constexpr double kGrossRateEnglish = 96.3;

double InCans(float length, float canSpacing)
{
    const double cans = static_cast<double>(length) / static_cast<double>(canSpacing);
    const double whole = std::nearbyint(cans);
    return std::fabs(cans - whole) < kLatticeTolerance ? whole : cans;
}

// The can positions first + i (i = 0, 1, …) that lie inside a period of
// `cans`, at least one.
int PointsAlong(double cans, double first)
{
    const double n = std::ceil(cans - first - kLatticeTolerance);
    return n < 1 ? 1 : n > kMaxCellPoints ? kMaxCellPoints + 1 : static_cast<int>(n);
}

// The distance from the head to the first can at or after it, in cans.
double FirstCan(double head)
{
    return std::ceil(head) - head;
}

// How far the wetted cans reach from the head on each side, in cans.
struct Reach {
    double left = 0, right = 0, up = 0, down = 0;
    bool wet = false;
};

Reach WettedReach(const SprinklerGrid& grid, double headRow, double headCol)
{
    Reach r;
    for (int row = 1; row <= grid.DataRows; ++row) {
        for (int col = 1; col <= grid.DataCols; ++col) {
            const float v = grid.DataGrid(row, col);
            if (!(v > 0) || v == 9999.0f)
                continue;
            r.wet = true;
            const double across = col - headCol;
            const double down = row - headRow;
            r.left = std::max(r.left, -across);
            r.right = std::max(r.right, across);
            r.up = std::max(r.up, -down);
            r.down = std::max(r.down, down);
        }
    }
    return r;
}

double HeadColOf(const SprinklerGrid& grid)
{
    // A corner grid's head stands between its stated can and the next ones.
    return grid.HeadCol + (IsCornerCode(grid.DataCode) ? 0.5 : 0.0);
}

double HeadRowOf(const SprinklerGrid& grid)
{
    return grid.HeadRow + (IsCornerCode(grid.DataCode) ? 0.5 : 0.0);
}

// The driest window's average over the points of the grid: the window sized on
// the cell, its top-left point anywhere in the cell.
std::optional<float> DriestAverage(const OverlapGrid& grid, SCWindowSize size)
{
    Array2D<std::int16_t> field(0, grid.Columns - 1, 0, grid.Rows - 1, std::int16_t{0});
    for (int row = 0; row < grid.Rows; ++row)
        for (int col = 0; col < grid.Columns; ++col)
            field(col, row) = grid.At(col, row);
    // The search leaves out the last point of each side, as it always has: one
    // more point than the positions need.
    std::optional<DriestWindow> driest = FindDriestWindow(field, grid.Columns - 1, grid.Rows - 1, size);
    if (!driest)
        return std::nullopt;
    return driest->Average;
}

// Mean of the lowest ⌊n/2⌋ values over the mean; 0 without such values or
// with a mean of 0.
float LowHalfUniformity(std::vector<std::int16_t> values)
{
    const std::size_t half = values.size() / 2;
    if (half == 0)
        return 0;
    std::int64_t sum = 0;
    for (std::int16_t v : values)
        sum += v;
    if (sum == 0)
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half - 1), values.end());
    std::int64_t low = 0;
    for (std::size_t i = 0; i < half; ++i)
        low += values[i];
    const double mean = static_cast<double>(sum) / static_cast<double>(values.size());
    return static_cast<float>(static_cast<double>(low) / static_cast<double>(half) / mean);
}

// The can positions inside one cell of S × L.
struct CellSize {
    int columns = 0;
    int rows = 0;
};

CellSize CellSizeOf(const StudySprinkler& sprinkler, float spacing, float rowSpacing)
{
    return {PointsAlong(InCans(spacing, sprinkler.CanSpacing), FirstCan(sprinkler.HeadCol)),
            PointsAlong(InCans(rowSpacing, sprinkler.CanSpacing), FirstCan(sprinkler.HeadRow))};
}

} // namespace

const char* PatternName(SpacingPattern pattern)
{
    switch (pattern) {
    case SpacingPattern::Rectangular:
        return "rect";
    case SpacingPattern::Triangular:
        return "triangle";
    default:
        return "square";
    }
}

std::optional<SpacingPattern> PatternOfName(const std::string& name)
{
    for (SpacingPattern p : {SpacingPattern::Square, SpacingPattern::Rectangular, SpacingPattern::Triangular})
        if (name == PatternName(p))
            return p;
    return std::nullopt;
}

SprinklerGrid StudyGridOfRecord(const ProfileRecord& record, bool metricMode)
{
    return BuildRadialGrid(record, Slot::FullCircle, 0, TwoPi, metricMode);
}

std::string StudyRefusal(const SprinklerGrid& data, bool metricMode)
{
    const std::string fullCircles = "The spacing study is for full circles: ";
    if (!metricMode && !IsEnglishData(data))
        return "The test data is metric: study it in metric units.";
    if (data.HeadRow == 0 || data.HeadCol == 0)
        return "The data grid has no head position.";
    const double headRow = HeadRowOf(data);
    const double headCol = HeadColOf(data);
    if (headRow < 1 || headRow > data.DataRows || headCol < 1 || headCol > data.DataCols)
        return "The head position lies outside the data grid.";
    if (!data.FromLibrary) {
        const double arc = LeadingNumber(data.Profile.Arc.Str());
        if (arc != 360)
            return fullCircles + "this test covers " + Trim(NumberToText(arc)) + " degrees.";
    }
    const Reach r = WettedReach(data, headRow, headCol);
    if (!r.wet)
        return "The test caught no water.";
    // A full circle wets about as far on every side of the head; a strip
    // reaches much farther along itself than across it.
    const double farthest = std::max({r.left, r.right, r.up, r.down});
    const double nearest = std::min({r.left, r.right, r.up, r.down});
    if (nearest < farthest / 2) {
        return fullCircles + (WetsAStrip(data) ? "this test wets a strip." : "this test wets only part of a circle.");
    }
    return "";
}

bool WetsAStrip(const SprinklerGrid& data)
{
    const Reach r = WettedReach(data, HeadRowOf(data), HeadColOf(data));
    return r.wet && std::min(r.left + r.right, r.up + r.down) < std::max(r.left + r.right, r.up + r.down) / 2;
}

StudySprinkler PrepareStudySprinkler(const SprinklerGrid& data, bool metricMode)
{
    const std::string refusal = StudyRefusal(data, metricMode);
    if (!refusal.empty())
        throw VelmoraError(ErrIllegalFunctionCall, refusal);

    StudySprinkler s;
    s.MetricMode = metricMode;
    s.Rates = data;
    ReplaceMarker(s.Rates);
    const float lengthFactor = LengthFactorOf(data, metricMode);
    s.CanSpacing = data.DataSpacing * lengthFactor;
    if (!(s.CanSpacing > 0) || !std::isfinite(s.CanSpacing))
        throw VelmoraError(ErrInvalidPropertyValue, "can spacing");
    // A full-circle head, not turned, running all the time.
    PlacedHead head;
    head.Slot = Slot::FullCircle;
    head.StartAngle = 0;
    head.EndAngle = TwoPi;
    if (!ConvertCatchToRates(s.Rates, head, lengthFactor))
        throw VelmoraError(ErrInvalidPropertyValue, "catch values");
    s.HeadCol = HeadColOf(data);
    s.HeadRow = HeadRowOf(data);
    float flow = static_cast<float>(LeadingNumber(data.Profile.FlowRate.Str()));
    if (!std::isfinite(flow) || flow < 0)
        flow = 0;
    s.Flow = metricMode && IsEnglishData(data) ? flow * kGpmToCubicMetresPerHour : flow;
    return s;
}

std::string RangeRefusal(const SpacingRange& range, const std::string& what)
{
    if (!std::isfinite(range.From) || !std::isfinite(range.To) || !std::isfinite(range.Step))
        return what + " must be finite numbers.";
    if (range.From <= 0 || range.To <= 0)
        return what + " must be above 0.";
    if (range.To < range.From)
        return what + " ends below where it starts.";
    if (range.To > range.From && range.Step <= 0)
        return what + " never ends: its step must be above 0.";
    if (range.To > range.From && (range.To - range.From) / range.Step >= kMaxRangeSpacings)
        return what + " gives more than " + std::to_string(kMaxRangeSpacings) + " spacings.";
    return "";
}

std::vector<float> RangeValues(const SpacingRange& range)
{
    std::vector<float> values;
    if (!RangeRefusal(range, "").empty())
        return values;
    if (range.To == range.From)
        return {static_cast<float>(range.From)};
    // Multiples of the step, so that no error piles up along the range.
    const double last = (range.To - range.From) / range.Step + 1e-6;
    for (int i = 0; i <= last; ++i)
        values.push_back(static_cast<float>(range.From + i * range.Step));
    return values;
}

float TriangleRowSpacing(const StudySprinkler& sprinkler, float spacing)
{
    const double cans = std::nearbyint(static_cast<double>(spacing) * std::sqrt(3.0) / 2 / sprinkler.CanSpacing);
    return static_cast<float>(std::max(cans, 1.0) * sprinkler.CanSpacing);
}

OverlapGrid OverlapRates(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                         int moreColumns, int moreRows)
{
    const SprinklerGrid& g = sprinkler.Rates;
    if (pattern == SpacingPattern::Square)
        rowSpacing = spacing;
    if (!(spacing > 0) || !(rowSpacing > 0) || !std::isfinite(spacing) || !std::isfinite(rowSpacing))
        throw VelmoraError(ErrIllegalFunctionCall, "spacing");
    // Everything below is counted in cans: the pattern's period, the head, the points.
    const double period = InCans(spacing, sprinkler.CanSpacing);
    const double rowPeriod = InCans(rowSpacing, sprinkler.CanSpacing);
    const double firstX = FirstCan(sprinkler.HeadCol);
    const double firstY = FirstCan(sprinkler.HeadRow);

    OverlapGrid out;
    const CellSize cell = CellSizeOf(sprinkler, spacing, rowSpacing);
    out.CellColumns = cell.columns;
    out.CellRows = cell.rows;
    if (static_cast<double>(out.CellColumns) * out.CellRows > kMaxCellPoints)
        throw VelmoraError(ErrOverflow,
                           "the cell holds more than " + std::to_string(kMaxCellPoints) + " can positions");
    out.Columns = out.CellColumns + std::max(moreColumns, 0);
    out.Rows = out.CellRows + std::max(moreRows, 0);

    const int dataCols = g.DataCols;
    const int dataRows = g.DataRows;
    const int nx = out.Columns;
    const int ny = out.Rows;
    std::vector<double> sums(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0);
    std::vector<int> w(static_cast<std::size_t>(ny));
    std::vector<float> fy(static_cast<std::size_t>(ny));
    std::vector<int> q(static_cast<std::size_t>(nx));
    std::vector<float> fx(static_cast<std::size_t>(nx));

    // A point is covered by a head as the fill covers it: its data index (the
    // head's own index plus the offset in cans) lies in 0..size-1, and the
    // value is interpolated down, then across, from the four cans around it.
    // Head rows l stand l·L down; the triangle shifts the odd ones by S/2.
    const double headRow = sprinkler.HeadRow + firstY;
    const double headCol = sprinkler.HeadCol + firstX;
    const long firstRow = static_cast<long>(std::floor((headRow - dataRows) / rowPeriod));
    const long lastRow = static_cast<long>(std::ceil((headRow + ny - 1) / rowPeriod));
    for (long l = firstRow; l <= lastRow; ++l) {
        const double y = static_cast<double>(l) * rowPeriod;
        int j0 = ny, j1 = 0;
        for (int j = 0; j < ny; ++j) {
            const double t = headRow + j - y;
            if (t < 0 || t >= dataRows)
                continue;
            const double whole = std::floor(t);
            w[j] = static_cast<int>(whole);
            fy[j] = static_cast<float>(t - whole);
            j0 = std::min(j0, j);
            j1 = j + 1;
        }
        if (j0 >= j1)
            continue;
        const double shift = pattern == SpacingPattern::Triangular && l % 2 != 0 ? period / 2 : 0.0;
        const long firstHead = static_cast<long>(std::floor((headCol - dataCols - shift) / period));
        const long lastHead = static_cast<long>(std::ceil((headCol + nx - 1 - shift) / period));
        for (long k = firstHead; k <= lastHead; ++k) {
            const double x = static_cast<double>(k) * period + shift;
            int i0 = nx, i1 = 0;
            for (int i = 0; i < nx; ++i) {
                const double t = headCol + i - x;
                if (t < 0 || t >= dataCols)
                    continue;
                const double whole = std::floor(t);
                q[i] = static_cast<int>(whole);
                fx[i] = static_cast<float>(t - whole);
                i0 = std::min(i0, i);
                i1 = i + 1;
            }
            if (i0 >= i1)
                continue;
            for (int j = j0; j < j1; ++j) {
                const float* top = &g.DataGrid(w[j], 0);
                const float* below = &g.DataGrid(w[j] + 1, 0);
                const float f = fy[j];
                double* row = sums.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(nx);
                for (int i = i0; i < i1; ++i) {
                    const int c = q[i];
                    const float left = top[c] + (below[c] - top[c]) * f;
                    const float right = top[c + 1] + (below[c + 1] - top[c + 1]) * f;
                    row[i] += left + (right - left) * fx[i];
                }
            }
        }
    }

    out.Rates.resize(sums.size());
    for (std::size_t p = 0; p < sums.size(); ++p) {
        const double v = std::nearbyint(sums[p]);
        if (!(v <= 32767))
            throw VelmoraError(ErrOverflow, "the overlapped rate is beyond the program's range");
        out.Rates[p] = static_cast<std::int16_t>(v);
    }
    return out;
}

SpacingFigures StudySpacing(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                            int scArea)
{
    if (pattern == SpacingPattern::Square)
        rowSpacing = spacing;

    UnitTable units;
    if (sprinkler.MetricMode)
        LoadMetricUnits(units);
    else
        LoadEnglishUnits(units);
    const float side = sprinkler.CanSpacing * units.DisplayScale;

    // The SC window is sized on the cell; the grid reaches one window beyond it
    // so that a window at any point of the cell lies on computed rates.
    SCWindowSize window;
    int moreColumns = 0;
    int moreRows = 0;
    if (scArea > 0) {
        const CellSize cell = CellSizeOf(sprinkler, spacing, rowSpacing);
        window = ComputeSCWindowSize(side, scArea, cell.columns, cell.rows);
        moreColumns = window.columns;
        moreRows = window.rows;
    }
    const OverlapGrid grid = OverlapRates(sprinkler, pattern, spacing, rowSpacing, moreColumns, moreRows);

    // The statistics of the analysis over the cell's own values.
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(grid.CellColumns) * static_cast<std::size_t>(grid.CellRows));
    for (int row = 0; row < grid.CellRows; ++row)
        for (int col = 0; col < grid.CellColumns; ++col)
            values.push_back(grid.At(col, row));
    const RateStats stats = StatsOfRates(values, units.RateScale);

    SpacingFigures f;
    f.Spacing = spacing;
    f.RowSpacing = rowSpacing;
    f.Points = static_cast<int>(values.size());
    f.ChristiansenCU = stats.ChristiansenCU;
    f.DistUniformity = stats.DistUniformity;
    f.DULowHalf = LowHalfUniformity(values);
    f.MeanRate = stats.MeanRate;
    f.MinRate = stats.MinRate;
    f.MaxRate = stats.MaxRate;
    if (scArea > 0) {
        if (std::optional<float> driest = DriestAverage(grid, window)) {
            const float rate = *driest / static_cast<float>(units.RateScale);
            f.SchedCoeff = rate > 0 ? stats.MeanRate / rate : 0.0f;
        }
    }
    const double area = static_cast<double>(spacing) * static_cast<double>(rowSpacing);
    const double perArea = sprinkler.MetricMode ? 1000.0 : kGrossRateEnglish;
    f.GrossRate = static_cast<float>(perArea * sprinkler.Flow / area);
    return f;
}

std::vector<SpacingFigures> RunSpacingStudy(const StudySprinkler& sprinkler, const StudyRequest& request)
{
    std::vector<SpacingFigures> results;
    // A spacing that fails names itself.
    auto add = [&](float s, float l) {
        try {
            results.push_back(StudySpacing(sprinkler, request.Pattern, s, l, request.SCArea));
        } catch (const VelmoraError& e) {
            throw VelmoraError(e.Code(),
                               "Spacing " + Trim(NumberToText(s)) + " x " + Trim(NumberToText(l)) + ": " + e.Detail());
        }
    };
    const std::vector<float> rows = request.RowSpacings ? RangeValues(*request.RowSpacings) : std::vector<float>{};
    for (float s : RangeValues(request.Spacings)) {
        if (request.Pattern == SpacingPattern::Square)
            add(s, s);
        else if (request.Pattern == SpacingPattern::Triangular && !request.RowSpacings)
            add(s, TriangleRowSpacing(sprinkler, s));
        else
            for (float l : rows)
                add(s, l);
    }
    return results;
}
