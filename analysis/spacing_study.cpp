#include "analysis/spacing_study.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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

// The inner loops work on several points at once where the standard library
// offers data-parallel types; each lane does exactly the single-precision
// arithmetic of the plain loop, as in the coverage fill.
#if __has_include(<experimental/simd>) && !defined(VELMORA_SCALAR_FILL)
#include <experimental/simd>
#define VELMORA_STUDY_SIMD 1
#endif

namespace {

#ifdef VELMORA_STUDY_SIMD
namespace stdx = std::experimental;
using FloatV = stdx::native_simd<float>;
constexpr std::size_t kLanes = FloatV::size();
#endif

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

// Rounds half to even as the coverage fill does, without a library call: exact
// for the sums of the 16-bit range, and anything beyond it stays beyond.
constexpr float kRoundShift = 12582912.0f; // 1.5 × 2^23
constexpr float kMaxRate = 32767.0f;

// The working storage of the study, kept from one spacing to the next.
struct StudyWork {
    std::vector<float> field;   // the overlapped rates while the heads are added, row by row
    std::vector<float> blended; // per cell row, the two data rows around it taken down at the head row's fraction
    std::vector<std::int16_t> values;
    OverlapGrid grid;
};

// The overlapped rates of one spacing into work.grid. Every head of the
// pattern adds what it covers as the coverage fill adds a head, point by point
// and rounded after each head: a point is covered while its data index lies
// in 0..DataCols across and 0..DataRows down, and takes the interpolation of
// the four data points around it, down first, then across. The heads come row
// by row from the top, each row from the left, as a layout of the pattern
// lists them. The cans of a cell are one can apart: along a cell row the
// fraction across is the same for every point of a head and the data column
// steps by one, and likewise down.
void AddPattern(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                int moreColumns, int moreRows, StudyWork& work)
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

    OverlapGrid& out = work.grid;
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
    const std::size_t stride = static_cast<std::size_t>(dataCols) + 2; // data columns 0..DataCols+1
    work.field.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0f);
    work.blended.resize(static_cast<std::size_t>(ny) * stride);
    bool overflow = false;

    // Head rows l stand l·L down; the triangle shifts the odd ones by S/2.
    const double headRow = sprinkler.HeadRow + firstY;
    const double headCol = sprinkler.HeadCol + firstX;
    const long firstRow = static_cast<long>(std::floor((headRow - dataRows - 1) / rowPeriod));
    const long lastRow = static_cast<long>(std::ceil((headRow + ny - 1) / rowPeriod));
    for (long l = firstRow; l <= lastRow; ++l) {
        // Cell row j lies at data row w0 + j, at the fraction fy below it.
        const double down = headRow - static_cast<double>(l) * rowPeriod;
        const double w0 = std::floor(down);
        const float fy = static_cast<float>(down - w0);
        const int j0 = static_cast<int>(std::clamp(-w0, 0.0, static_cast<double>(ny)));
        const int j1 = static_cast<int>(std::clamp(dataRows - w0 + 1, 0.0, static_cast<double>(ny)));
        if (j0 >= j1)
            continue;
        for (int j = j0; j < j1; ++j) {
            const int w = static_cast<int>(w0) + j;
            const float* top = &g.DataGrid(w, 0);
            const float* below = &g.DataGrid(w + 1, 0);
            float* y = work.blended.data() + static_cast<std::size_t>(j) * stride;
            std::size_t c = 0;
#ifdef VELMORA_STUDY_SIMD
            for (; c + kLanes <= stride; c += kLanes) {
                const FloatV a(top + c, stdx::element_aligned);
                const FloatV b(below + c, stdx::element_aligned);
                (a + (b - a) * fy).copy_to(y + c, stdx::element_aligned);
            }
#endif
            for (; c < stride; ++c)
                y[c] = top[c] + (below[c] - top[c]) * fy;
        }

        const double shift = pattern == SpacingPattern::Triangular && l % 2 != 0 ? period / 2 : 0.0;
        const long firstHead = static_cast<long>(std::floor((headCol - dataCols - 1 - shift) / period));
        const long lastHead = static_cast<long>(std::ceil((headCol + nx - 1 - shift) / period));
        for (long k = firstHead; k <= lastHead; ++k) {
            // Cell point i lies at data column q0 + i, at the fraction fx after it.
            const double across = headCol - (static_cast<double>(k) * period + shift);
            const double q0 = std::floor(across);
            const float fx = static_cast<float>(across - q0);
            const int i0 = static_cast<int>(std::clamp(-q0, 0.0, static_cast<double>(nx)));
            const int i1 = static_cast<int>(std::clamp(dataCols - q0 + 1, 0.0, static_cast<double>(nx)));
            if (i0 >= i1)
                continue;
            const int count = i1 - i0;
            const std::size_t dataCol = static_cast<std::size_t>(static_cast<int>(q0) + i0);
            for (int j = j0; j < j1; ++j) {
                const float* y = work.blended.data() + static_cast<std::size_t>(j) * stride + dataCol;
                float* rate = work.field.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                              static_cast<std::size_t>(i0);
                int i = 0;
#ifdef VELMORA_STUDY_SIMD
                for (; i + static_cast<int>(kLanes) <= count; i += static_cast<int>(kLanes)) {
                    const FloatV left(y + i, stdx::element_aligned);
                    const FloatV right(y + i + 1, stdx::element_aligned);
                    const FloatV sum = FloatV(rate + i, stdx::element_aligned) + left + (right - left) * fx;
                    const FloatV v = (sum + kRoundShift) - kRoundShift;
                    overflow = overflow || !stdx::all_of(v <= kMaxRate);
                    v.copy_to(rate + i, stdx::element_aligned);
                }
#endif
                for (; i < count; ++i) {
                    const float left = y[i];
                    const float right = y[i + 1];
                    const float sum = rate[i] + left + (right - left) * fx;
                    const float v = (sum + kRoundShift) - kRoundShift;
                    overflow = overflow || !(v <= kMaxRate);
                    rate[i] = v;
                }
            }
        }
        if (overflow)
            throw VelmoraError(ErrOverflow, "the overlapped rate is beyond the program's range");
    }

    out.Rates.resize(work.field.size());
    for (std::size_t p = 0; p < work.field.size(); ++p)
        out.Rates[p] = static_cast<std::int16_t>(work.field[p]);
}

// The figures of one spacing with the working storage of the study.
SpacingFigures StudyOneSpacing(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                               int scArea, StudyWork& work)
{
    if (pattern == SpacingPattern::Square)
        rowSpacing = spacing;

    UnitTable units;
    sprinkler.MetricMode ? LoadMetricUnits(units) : LoadEnglishUnits(units);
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
    AddPattern(sprinkler, pattern, spacing, rowSpacing, moreColumns, moreRows, work);
    const OverlapGrid& grid = work.grid;

    // The cell's points, row by row, and the analysis's statistics of them.
    std::vector<std::int16_t>& values = work.values;
    values.clear();
    for (int row = 0; row < grid.CellRows; ++row) {
        const auto first = grid.Rates.begin() + static_cast<std::ptrdiff_t>(row) * grid.Columns;
        values.insert(values.end(), first, first + grid.CellColumns);
    }
    const UniformityFigures u = UniformityOfRates(values, static_cast<float>(units.RateScale), true);

    SpacingFigures f;
    f.Spacing = spacing;
    f.RowSpacing = rowSpacing;
    f.Points = static_cast<int>(values.size());
    f.ChristiansenCU = u.ChristiansenCU;
    f.DistUniformity = u.DistUniformity;
    f.DULowHalf = u.DULowHalf;
    f.MeanRate = u.MeanRate;
    f.MinRate = u.MinRate;
    f.MaxRate = u.MaxRate;
    if (scArea > 0) {
        if (std::optional<float> driest = DriestAverage(grid, window)) {
            const float rate = *driest / static_cast<float>(units.RateScale);
            f.SchedCoeff = rate > 0 ? u.MeanRate / rate : 0.0f;
        }
    }
    const double area = static_cast<double>(spacing) * static_cast<double>(rowSpacing);
    const double perArea = sprinkler.MetricMode ? 1000.0 : kGrossRateEnglish;
    f.GrossRate = static_cast<float>(perArea * sprinkler.Flow / area);
    return f;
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
    // A strip reaches much farther along itself than across it.
    if (WetsAStrip(data))
        return fullCircles + "this test wets a strip.";
    return "";
}

bool WetsAStrip(const SprinklerGrid& data)
{
    const Reach r = WettedReach(data, HeadRowOf(data), HeadColOf(data));
    return r.wet && std::min(r.left + r.right, r.up + r.down) < std::max(r.left + r.right, r.up + r.down) / 2;
}

std::vector<CheckWarning> StudyWarnings(const SprinklerGrid& data, bool metricMode)
{
    std::vector<CheckWarning> warnings;
    if (data.HeadRow == 0 || data.HeadCol == 0)
        return warnings;
    const Reach r = WettedReach(data, HeadRowOf(data), HeadColOf(data));
    // A full circle wets about as far on every side of the head.
    struct Side {
        double cans;
        const char* where;
    };
    const Side sides[] = {{r.left, "to the left of the head"},
                          {r.right, "to the right of the head"},
                          {r.up, "above the head"},
                          {r.down, "below the head"}};
    const auto [nearest, farthest] = std::minmax_element(std::begin(sides), std::end(sides),
                                                         [](const Side& a, const Side& b) { return a.cans < b.cans; });
    if (!r.wet || !(nearest->cans < farthest->cans / 2))
        return warnings;
    const double can = static_cast<double>(data.DataSpacing) * LengthFactorOf(data, metricMode);
    const std::string unit = metricMode ? " m " : " ft ";
    auto length = [&](double cans) { return Trim(NumberToText(static_cast<float>(cans * can))) + unit; };
    warnings.push_back({"reach", "the cans are wet " + length(nearest->cans) + nearest->where + " but " +
                                     length(farthest->cans) + farthest->where +
                                     ": a full circle tested in wind or on a grid laid off-centre is studied as it "
                                     "was measured"});
    return warnings;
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
    s.Warnings = StudyWarnings(data, metricMode);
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
    StudyWork work;
    AddPattern(sprinkler, pattern, spacing, rowSpacing, moreColumns, moreRows, work);
    return work.grid;
}

SpacingFigures StudySpacing(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                            int scArea)
{
    StudyWork work;
    return StudyOneSpacing(sprinkler, pattern, spacing, rowSpacing, scArea, work);
}

std::vector<SpacingFigures> RunSpacingStudy(const StudySprinkler& sprinkler, const StudyRequest& request)
{
    std::vector<SpacingFigures> results;
    StudyWork work;
    // A spacing that fails names itself.
    auto add = [&](float s, float l) {
        try {
            results.push_back(StudyOneSpacing(sprinkler, request.Pattern, s, l, request.SCArea, work));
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
