#include "analysis/coverage_fill.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/sort_heads.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"

// The inner loops work on several points at once where the standard library
// offers data-parallel types; each lane does exactly the single-precision
// arithmetic of the plain loop, so the results are the same either way.
#if __has_include(<experimental/simd>) && !defined(VELMORA_SCALAR_FILL)
#include <experimental/simd>
#define VELMORA_FILL_SIMD 1
#endif

namespace {

#ifdef VELMORA_FILL_SIMD
namespace stdx = std::experimental;
using FloatV = stdx::native_simd<float>;
constexpr int kLanes = static_cast<int>(FloatV::size());

#endif

enum class HeadResult { Ok, BadFile, InvalidData };

// Rates from this on are no measurement (a catch of more than 10^26 inches):
// such a head is invalid data. Below it every rate vanishes next to kOutside.
constexpr float kLargestRate = 1.0e30f;
constexpr float kOutside = -FLT_MAX;

// Heads of the same sprinkler follow each other after the sort, and a large
// layout uses few files: each file or record is read once per fill and the
// later heads take the result, exactly as if it had been read again.
struct FillCache {
    std::map<std::string, SprinklerGrid> grids;
    std::map<std::pair<std::string, int>, ProfileRecord> records;
};

// A head's test data as a grid, the marker replaced. A data-grid
// file that cannot be read is kept in `readError` with its path, and `failure`
// names the file and why for the fill's own message.
HeadResult LoadHead(SprinklerSource& source, std::optional<FillReadError>& readError, const PlacedHead& head,
                    const std::string& name, bool metricMode, FillCache& cache, SprinklerGrid& grid,
                    std::string& failure)
{
    if (IsLibraryFileName(name)) {
        auto key = std::make_pair(name, static_cast<int>(head.RecordNo));
        auto it = cache.records.find(key);
        if (it == cache.records.end())
            it = cache.records.emplace(key, source.ReadRecord(name, head.RecordNo)).first;
        grid = BuildRadialGrid(it->second, head, metricMode);
        return HeadResult::Ok;
    }
    auto it = cache.grids.find(name);
    if (it == cache.grids.end()) {
        try {
            it = cache.grids.emplace(name, source.ReadGrid(name)).first;
        } catch (const VelmoraError& e) {
            readError = FillReadError{source.PathOf(name), e};
            failure = name + ": " + e.what();
            return HeadResult::InvalidData;
        }
    }
    grid = it->second;
    double code = LeadingNumber(grid.DataCode);
    if (code != 0 && code != 9) {
        if (grid.HeadRow == 0 || grid.HeadCol == 0)
            return HeadResult::BadFile;
        ReplaceMarker(grid);
    }
    return HeadResult::Ok;
}

void FillSummary(const Layout& layout, AnalysisResult& result, std::size_t k, int kind, const ProfileRecord& p)
{
    const PlacedHead& head = layout.Heads[k];
    HeadSummaryEntry& s = result.HeadSummary[k];
    s.TestedAtLab = ToUpper(p.TestedBy.Str().substr(0, 8)) == kLabName;
    s.Manufacturer = p.Manufacturer;
    s.Model = p.Model;
    s.Nozzle = p.Nozzle;
    s.Pressure = static_cast<float>(LeadingNumber(p.Pressure.Str()));
    s.FlowRate = static_cast<float>(LeadingNumber(p.FlowRate.Str()));
    s.Arc = IsStripSlot(head.Slot) ? static_cast<float>(LeadingNumber(p.Arc.Str()))
                                   : static_cast<float>(HeadArcDegrees(head));
    s.KindNo = static_cast<std::int16_t>(kind);
}

// A turned grid holds its values from row and column 0, where a grid as read
// has its ring of zeros. When they are wet (the test reached the edge of its
// grid on the side the turn brought there), the grid moves down and right by
// one, so that it has a ring of zeros on every side and its first row and
// column are interpolated from zero as its last are towards it. A grid dry
// there stays as it is.
void RingTurnedGrid(SprinklerGrid& grid)
{
    const Array2D<float>& g = grid.DataGrid;
    bool wet = false;
    for (int col = 0; col <= grid.DataCols && !wet; ++col)
        wet = g(0, col) != 0;
    for (int row = 0; row <= grid.DataRows && !wet; ++row)
        wet = g(row, 0) != 0;
    if (!wet)
        return;
    Array2D<float> ringed(0, grid.DataRows + 2, 0, grid.DataCols + 2, 0.0f);
    for (int row = 0; row <= grid.DataRows; ++row)
        for (int col = 0; col <= grid.DataCols; ++col)
            ringed(row + 1, col + 1) = g(row, col);
    grid.DataGrid = std::move(ringed);
    grid.DataRows = static_cast<std::int16_t>(grid.DataRows + 1);
    grid.DataCols = static_cast<std::int16_t>(grid.DataCols + 1);
    grid.HeadRow += 1;
    grid.HeadCol += 1;
}

// The head's grid of catch values, turned to its rotation, becomes a grid of rates in
// 1/RateScale of the active rate unit.
HeadResult ConvertToRates(SprinklerGrid& grid, const PlacedHead& head, float lengthFactor)
{
    if (head.Rotation != 0) {
        grid = RotateDataGrid(grid, head.Rotation);
        RingTurnedGrid(grid);
    }
    float minutes = static_cast<float>(LeadingNumber(grid.Profile.TestMinutes.Str()));
    int testedArc = ToInt16(LeadingNumber(grid.Profile.Arc.Str()));
    int arc = HeadArcDegrees(head);
    if (!IsStripSlot(head.Slot)) {
        // A part of the tested circle runs for that part of the test time.
        if (testedArc == 0)
            return HeadResult::InvalidData;
        if (arc != testedArc)
            minutes = static_cast<float>(arc) / static_cast<float>(testedArc) * minutes;
    }
    if (head.RunPercent == 0)
        return HeadResult::InvalidData;
    minutes = minutes / (head.RunPercent / 100.0f);
    if (!(minutes > 0) || !std::isfinite(minutes))
        return HeadResult::InvalidData;

    // Multiplying by 1 leaves a value exactly as it is.
    const float factor = lengthFactor != 1.0f ? kThouInchToTenthMm : 1.0f;
    // A negative catch would push an irrigated point below 0, where it would
    // count as outside the area; NaN and absurdly large rates are refused too.
    //
    // Row and column 0 are converted too: they are zero in a grid as read, but
    // a turned grid holds values there, which the interpolation uses and which
    // must be rates like their neighbours.
    bool refused = false;
    const int cols = grid.DataCols + 1;
    for (int row = 0; row <= grid.DataRows; ++row) {
        float* values = &grid.DataGrid(row, 0);
        int col = 0;
#ifdef VELMORA_FILL_SIMD
        FloatV::mask_type bad(false);
        for (; col + kLanes <= cols; col += kLanes) {
            FloatV v(values + col, stdx::element_aligned);
            v = v / minutes * 60.0f * factor;
            bad = bad || !(v >= 0.0f && v < kLargestRate);
            v.copy_to(values + col, stdx::element_aligned);
        }
        refused = refused || stdx::any_of(bad);
#endif
        for (; col < cols; ++col) {
            const float v = values[col] / minutes * 60.0f * factor;
            refused = refused || !(v >= 0 && v < kLargestRate);
            values[col] = v;
        }
    }
    return refused ? HeadResult::InvalidData : HeadResult::Ok;
}

// The field's rates while the heads are added: whole numbers held as floats
// (exact far beyond the 16-bit range), row by row, so that a field row is one
// run of memory and adding a point needs no conversion. Rates receives them
// when the fill ends.
//
// A point outside the irrigated area holds kOutside instead of its negative
// value: any rate added to it vanishes in the rounding (rates stay below
// kLargestRate), so it stays kOutside, never passes the range test, and its
// value in Rates is the area's.
struct WorkField {
    int width = -1;  // points 0..width across
    int height = -1; // and 0..height down
    std::vector<float> rates;
    float* Row(int r) { return rates.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width + 1); }
    const float* Row(int r) const
    {
        return rates.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width + 1);
    }
};

void LoadWorkField(const Layout& store, WorkField& work)
{
    const Array2D<std::int16_t>& rate = store.AppRate;
    if (rate.FirstLow() > 0 || rate.SecondLow() > 0)
        return;
    work.width = std::min<int>(store.GridWidth, rate.FirstHigh());
    work.height = std::min<int>(store.GridHeight, rate.SecondHigh());
    if (work.width < 0 || work.height < 0)
        return;
    work.rates.resize(static_cast<std::size_t>(work.width + 1) * static_cast<std::size_t>(work.height + 1));
    for (int r = 0; r <= work.height; ++r) {
        float* to = work.Row(r);
        for (int col = 0; col <= work.width; ++col)
            to[col] = rate(col, r) >= 0 ? rate(col, r) : kOutside;
    }
}

void StoreWorkField(const WorkField& work, AnalysisResult& store)
{
    for (int r = 0; r <= work.height; ++r) {
        const float* from = work.Row(r);
        for (int col = 0; col <= work.width; ++col)
            if (from[col] >= 0)
                store.Rates(col, r) = static_cast<std::int16_t>(from[col]);
    }
}

// Working storage of the add, allocated once per fill.
struct AddBuffers {
    std::vector<int> q;    // data-grid column index of each covered field column
    std::vector<float> fx; // its fraction
    std::vector<int> w;    // data-grid row index of each covered field row
    std::vector<float> fy; // its fraction
    std::vector<float> y;  // one field row interpolated down, at each data column used
};

// The half-open range [first, last) of field indices 0..count whose data index
// ⌊(origin + (i - 1) × unit) / s⌋ lies in 0..limit. The position never
// decreases along the field, so the covered points form one run, found by
// halving with exactly the arithmetic of the add.
void CoveredRun(float origin, float unit, float s, int count, int limit, int& first, int& last)
{
    auto position = [&](int i) { return (origin + static_cast<float>(i - 1) * unit) / s; };
    // The first index in 0..count + 1 whose position reaches `bound`.
    auto reach = [&](float bound) {
        int lo = 0, hi = count + 1;
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (position(mid) >= bound)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    first = reach(0.0f);
    last = reach(static_cast<float>(limit) + 1.0f);
}

// Rounds half to even like std::nearbyint for |v| < 2^22, without a library
// call in the inner loop; any larger value stays out of the 16-bit range, and
// NaN stays NaN, so the range test that follows still catches them.
constexpr float kRoundShift = 12582912.0f; // 1.5 × 2^23
inline float RoundToEven(float v)
{
    return (v + kRoundShift) - kRoundShift;
}

// The largest sum a point may hold. The rates added are never negative, so an
// irrigated point cannot fall below 0 and only this end of the range is tested.
constexpr float kMaxRate = 32767.0f;

// Every field point the data grid covers receives the bilinear
// interpolation of its four surrounding data points, down first, then across,
// added to its rate and rounded. The grid covers data indices 0..DataCols
// across and 0..DataRows down: the last measured can is interpolated towards
// the ring of zeros after it exactly as the first is from the ring before it,
// so a test wet to its edges keeps all its water. Returns false when a sum
// leaves the 16-bit range; such a point keeps its value and the head stops.
bool AddHeadIntoField(const SprinklerGrid& grid, float unit, float s, float x0, float y0, WorkField& work,
                      AddBuffers& buf)
{
    if (work.width < 0 || work.height < 0)
        return true;

    int c0, c1, r0, r1;
    CoveredRun(x0, unit, s, work.width, grid.DataCols, c0, c1);
    CoveredRun(y0, unit, s, work.height, grid.DataRows, r0, r1);
    if (c0 >= c1 || r0 >= r1)
        return true;

    // Across: the data column and fraction of every covered field column,
    // counted from the first data column used.
    const int m = c1 - c0;
    int qFirst = 0;
    bool consecutive = true;
    for (int k = 0; k < m; ++k) {
        const float t = (x0 + static_cast<float>(c0 + k - 1) * unit) / s;
        const float q = std::floor(t);
        if (k == 0)
            qFirst = static_cast<int>(q);
        buf.q[k] = static_cast<int>(q) - qFirst;
        buf.fx[k] = t - q;
        consecutive = consecutive && buf.q[k] == k;
    }
    const int n = buf.q[m - 1] + 2; // data columns used, the right neighbour of the last included
    buf.y.resize(static_cast<std::size_t>(n));
    const int* qs = buf.q.data();
    const float* fxs = buf.fx.data();
    float* y = buf.y.data();

    // Down: the data row and fraction of every covered field row.
    for (int r = r0; r < r1; ++r) {
        const float t = (y0 + static_cast<float>(r - 1) * unit) / s;
        const float w = std::floor(t);
        buf.w[r - r0] = static_cast<int>(w);
        buf.fy[r - r0] = t - w;
    }

    for (int r = r0; r < r1; ++r) {
        // This row between its two data rows, at every data column used.
        const int w = buf.w[r - r0];
        const float fy = buf.fy[r - r0];
        const float* top = &grid.DataGrid(w, qFirst);
        const float* below = &grid.DataGrid(w + 1, qFirst);
        int j = 0;
#ifdef VELMORA_FILL_SIMD
        for (; j + kLanes <= n; j += kLanes) {
            FloatV a(top + j, stdx::element_aligned);
            FloatV b(below + j, stdx::element_aligned);
            (a + (b - a) * fy).copy_to(y + j, stdx::element_aligned);
        }
#endif
        for (; j < n; ++j)
            y[j] = top[j] + (below[j] - top[j]) * fy;

        // Across, into the field.
        float* rate = work.Row(r) + c0;
        bool overflow = false;
        int k = 0;
#ifdef VELMORA_FILL_SIMD
        auto addBlock = [&](FloatV left, FloatV right) {
            FloatV old(rate + k, stdx::element_aligned);
            FloatV v = old + left + (right - left) * FloatV(fxs + k, stdx::element_aligned);
            v = (v + kRoundShift) - kRoundShift;
            const auto fits = v <= kMaxRate;
            if (!stdx::all_of(fits)) {
                overflow = true;
                stdx::where(fits, old) = v;
                v = old;
            }
            v.copy_to(rate + k, stdx::element_aligned);
        };
        if (consecutive) {
            for (; k + kLanes <= m; k += kLanes)
                addBlock(FloatV(y + k, stdx::element_aligned), FloatV(y + k + 1, stdx::element_aligned));
        } else {
            for (; k + kLanes <= m; k += kLanes)
                addBlock(FloatV([&](auto lane) { return y[qs[k + lane]]; }),
                         FloatV([&](auto lane) { return y[qs[k + lane] + 1]; }));
        }
#endif
        for (; k < m; ++k) {
            const float old = rate[k];
            const float left = y[qs[k]];
            const float right = y[qs[k] + 1];
            const float v = RoundToEven(old + left + (right - left) * fxs[k]);
            if (v <= kMaxRate)
                rate[k] = v;
            else
                overflow = true;
        }
        if (overflow)
            return false;
    }
    return true;
}

// The head's grid of rates added into the field: where the head stands on the
// data grid (at a point, or between points for a corner code) decides which
// field point each data point lands on.
HeadResult AddHead(const Layout& store, const SprinklerGrid& grid, float lengthFactor, const PlacedHead& head,
                   WorkField& work, AddBuffers& buf)
{
    const float unit = store.UnitLength;
    const float s = grid.DataSpacing * lengthFactor;
    if (!(unit > 0) || !std::isfinite(unit) || !(s > 0) || !std::isfinite(s))
        return HeadResult::InvalidData;
    // The interpolation reads one point beyond the measured ones in each direction.
    const Array2D<float>& g = grid.DataGrid;
    if (grid.DataRows < 1 || grid.DataCols < 1 || g.FirstLow() > 0 || g.SecondLow() > 0 ||
        g.FirstHigh() < grid.DataRows + 1 || g.SecondHigh() < grid.DataCols + 1)
        return HeadResult::InvalidData;

    float ox = 1;
    float oy = 1;
    if (IsCornerCode(grid.DataCode)) {
        // The head stands at the corner between points: half the diagonal of a
        // square of the point spacing, at 45 degrees plus the head's rotation.
        float half = grid.DataSpacing / 2;
        float h = std::sqrt(2 * (half * half));
        float a = std::atan(1.0f) + static_cast<float>(head.Rotation) * PiValue / 180.0f;
        ox = 1 + h * std::cos(a);
        oy = 1 + h * std::sin(a);
    }
    float x0 = -head.X * unit + grid.HeadCol * grid.DataSpacing * lengthFactor + ox * unit;
    float y0 = -head.Y * unit + grid.HeadRow * grid.DataSpacing * lengthFactor + oy * unit;
    if (!std::isfinite(x0) || !std::isfinite(y0))
        return HeadResult::InvalidData;
    return AddHeadIntoField(grid, unit, s, x0, y0, work, buf) ? HeadResult::Ok : HeadResult::InvalidData;
}

// Heads of one kind follow each other after the sort; those that also share
// rotation and run time turn the same test data into the same rates.
bool SamePreparation(const PlacedHead& a, const PlacedHead& b)
{
    return a.DataFile.Trimmed() == b.DataFile.Trimmed() && a.RecordNo == b.RecordNo && a.Slot == b.Slot &&
           a.Rotation == b.Rotation && a.StartAngle == b.StartAngle && a.EndAngle == b.EndAngle &&
           a.RunPercent == b.RunPercent;
}

} // namespace

std::optional<FillFailure> FillField(const Layout& layout, const ProgramOptions& options, SprinklerSource& source,
                                     const FillProgress& progress, AnalysisResult& out)
{
    // The rates filled in describe the field at its own resolution: whatever
    // an earlier densogram raised belonged to the grid this one replaces.
    out.RaisedResolution = false;
    out.ResolutionFactor = 1;
    const int count = static_cast<int>(layout.Heads.size());
    out.HeadSummary.assign(layout.Heads.size(), HeadSummaryEntry{});
    // The rates start from the area; the layout's area itself is not changed.
    out.Rates = layout.AppRate;
    // The heads in the fill's order, that of the kind numbers; the layout
    // keeps its own.
    const std::vector<std::size_t> order = SortedHeadOrder(layout.Heads);

    FillCache cache;
    WorkField work;
    LoadWorkField(layout, work);
    AddBuffers buf;
    const std::size_t columns = static_cast<std::size_t>(std::max(work.width, 0)) + 1; // covered at most
    buf.q.resize(columns);
    buf.fx.resize(columns);
    const std::size_t rows = static_cast<std::size_t>(std::max(work.height, 0)) + 1;
    buf.w.resize(rows);
    buf.fy.resize(rows);

    // The last head's grid of rates, which a head of the same preparation reuses.
    std::optional<PlacedHead> prepared;
    SprinklerGrid rates;
    float lengthFactor = 1;
    int kind = 0;
    std::string previousFile;
    int previousRecord = 0;
    int previousArc = 0;
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (progress)
            progress("Sprinklers Remaining: " + NumberToText(count - static_cast<int>(n)));

        const std::size_t k = order[n];
        const PlacedHead head = layout.Heads[k];
        const std::string file = head.DataFile.Trimmed();
        HeadResult result = HeadResult::Ok;
        std::optional<FillReadError> readError;
        // Set when the head's file or record could not be read: its name and why.
        std::string readFailure;
        try {
            int arc = HeadArcDegrees(head);
            if (file != previousFile || head.RecordNo != previousRecord || arc != previousArc)
                ++kind;
            previousFile = file;
            previousRecord = head.RecordNo;
            previousArc = arc;

            if (prepared && SamePreparation(*prepared, head)) {
                FillSummary(layout, out, k, kind, rates.Profile);
            } else {
                prepared.reset();
                try {
                    result = LoadHead(source, readError, head, file, options.MetricMode, cache, rates, readFailure);
                } catch (const VelmoraError& e) {
                    readFailure = file + ": " + e.what();
                    throw;
                }
                if (result == HeadResult::Ok) {
                    FillSummary(layout, out, k, kind, rates.Profile);
                    lengthFactor = LengthFactorOf(rates, options.MetricMode);
                    result = ConvertToRates(rates, head, lengthFactor);
                }
                if (result == HeadResult::Ok)
                    prepared = head;
            }
            if (result == HeadResult::Ok)
                result = AddHead(layout, rates, lengthFactor, head, work, buf);
        } catch (const VelmoraError&) {
            result = HeadResult::InvalidData;
        } catch (const std::exception&) {
            // Out of memory, or a size no vector can take.
            result = HeadResult::InvalidData;
        }

        if (result != HeadResult::Ok) // the heads added so far stay in the field
            StoreWorkField(work, out);
        if (result == HeadResult::BadFile)
            return FillFailure{std::nullopt, "Bad file - " + options.DataDir + "/" + file, MbIconExclamation};
        if (result == HeadResult::InvalidData) {
            // A head whose data could not be read has no sprinkler to name yet: its file and the reason instead.
            const HeadSummaryEntry& s = out.HeadSummary[k];
            const std::string who =
                !readFailure.empty() ? readFailure : s.Manufacturer.Str() + " " + s.Model.Str() + " " + s.Nozzle.Str();
            return FillFailure{std::move(readError), "Invalid data in Sprinkler: " + who, MbOk};
        }
    }
    StoreWorkField(work, out);
    return std::nullopt;
}

std::optional<FillFailure> FillField(Store& store, SprinklerSource& source, const FillProgress& progress)
{
    return FillField(store.LayoutValue(), store.Options(), source, progress, store.Results());
}

std::optional<FillFailure> FillField(Store& store, const FillProgress& progress)
{
    DataDirSource source(store.DataDir);
    return FillField(store, source, progress);
}

void ReportFillFailure(Host& host, const FillFailure& failure)
{
    if (failure.ReadError)
        ReportDataGridError(host, failure.ReadError->Path, failure.ReadError->Error);
    ReportMessage(host, failure.Message, failure.Flags);
}

bool ConvertCatchToRates(SprinklerGrid& grid, const PlacedHead& head, float lengthFactor)
{
    return ConvertToRates(grid, head, lengthFactor) == HeadResult::Ok;
}
