#include "analysis/spacing_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/coverage_fill.h"
#include "analysis/sched_coeff.h"
#include "analysis/uniformity_stats.h"
#include "core/errors.h"
#include "core/store.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// A full-circle test of n × n cans one foot apart, the head at the centre
// (with its 9999 marker), 60 test minutes: the rates equal the catches.
SprinklerGrid MakeGrid(int n, const std::function<float(int row, int col)>& value)
{
    // n must be odd for the marker to sit on a true centre: 7 gives row and column 4. The array
    // has a border of zeros around the cans, at 0 and n + 1.
    SprinklerGrid g;
    g.DataRows = g.DataCols = static_cast<std::int16_t>(n);
    g.DataSpacing = 1;
    g.DataCode = "1";
    g.HeadRow = g.HeadCol = static_cast<float>((n + 1) / 2);
    g.DataGrid.Resize(0, n + 1, 0, n + 1, 0.0f);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            g.DataGrid(r, c) = r == (n + 1) / 2 && c == (n + 1) / 2 ? 9999.0f : value(r, c);
    g.Profile.TestMinutes = "60";
    g.Profile.Arc = "360";
    g.Profile.FlowRate = "2.0";
    g.Profile.Manufacturer = "Test Rotors";
    return g;
}

// 7 × 7 cans, dry on the outer ring, rising differently across and down so
// that a pattern laid the wrong way round shows. The marker's neighbours
// average to 104, which replaces it.
float HandValue(int r, int c)
{
    if (r == 1 || r == 7 || c == 1 || c == 7)
        return 0;
    return static_cast<float>(50 + 7 * (r - 1) + 11 * (c - 1));
}

// The scale multiplies the catches but not the marker, which has to stay 9999 to be recognised.
SprinklerGrid HandGrid(float scale = 1)
{
    return MakeGrid(7, [scale](int r, int c) { return scale * HandValue(r, c); });
}

float HandValueWithMarker(int r, int c)
{
    return r == 4 && c == 4 ? 104.0f : HandValue(r, c);
}

// The % operator keeps the sign of a negative operand: -1 % 4 is -1, while the cell needs column
// 3.
int FloorMod(int a, int m)
{
    return ((a % m) + m) % m;
}

// The overlapped cell worked out by hand: every can of the test added into the
// cell with wrap-around. In the triangle a head row l lies l·L down and, for an
// odd l, S/2 across; a can b rows below its head lands in the cell's row
// b mod L, from the head row l = -⌊b / L⌋.
struct HandCell {
    int S, L;
    bool triangle;
    std::vector<long> values; // L rows of S points

    // Takes points outside the cell too, so a window can run over its edge. In a triangle with S =
    // 4 and L = 3, point (1, 3) is one period down: row 0, column 1 - 2, which wraps to 3.
    long At(int i, int j) const
    {
        // Beyond the cell the pattern repeats: one row period down is S/2 back across.
        const int m = static_cast<int>(std::floor(static_cast<double>(j) / L));
        const int shift = triangle && m % 2 != 0 ? S / 2 : 0;
        return values[static_cast<std::size_t>((j - m * L) * S + FloorMod(i - shift, S))];
    }
};

HandCell WrapAround(int S, int L, bool triangle)
{
    HandCell cell{S, L, triangle, std::vector<long>(static_cast<std::size_t>(S * L), 0)};
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 7; ++c) {
            const int a = c - 4;
            const int b = r - 4;
            // The floor is taken on a double because integer division rounds towards zero. In the
            // 4 by 3 triangle, the can at row 2, column 4 has b = -2, so m = -1 and l = 1: its 90
            // lands in row 1, column 2. Plain division would give m = 0 and a negative row.
            const int m = static_cast<int>(std::floor(static_cast<double>(b) / L));
            const int l = -m;
            const int shift = triangle && l % 2 != 0 ? S / 2 : 0;
            cell.values[static_cast<std::size_t>((b - m * L) * S + FloorMod(a + shift, S))] +=
                static_cast<long>(HandValueWithMarker(r, c));
        }
    }
    return cell;
}

// Spacings are whole feet, so every point of the cell falls on a can and the sums are exact. A
// triangle needs an even S here, or S / 2 would lose its half.
struct LatticeCase {
    const char* name;
    SpacingPattern pattern;
    int S;
    int L;
};

class StudyLatticeTest : public ::testing::TestWithParam<LatticeCase> {};

// Compares the cell point by point first, so that a wrong figure further down can be told from a
// wrong overlap.
TEST_P(StudyLatticeTest, MatchesTheWrapAroundSumAndItsFigures)
{
    const LatticeCase& p = GetParam();
    const StudySprinkler sprinkler = PrepareStudySprinkler(HandGrid(), false);
    const HandCell expected = WrapAround(p.S, p.L, p.pattern == SpacingPattern::Triangular);

    const OverlapGrid grid = OverlapRates(sprinkler, p.pattern, static_cast<float>(p.S), static_cast<float>(p.L));
    ASSERT_EQ(grid.CellColumns, p.S);
    ASSERT_EQ(grid.CellRows, p.L);
    for (int j = 0; j < p.L; ++j)
        for (int i = 0; i < p.S; ++i)
            EXPECT_EQ(grid.At(i, j), expected.At(i, j)) << "point " << i << ", " << j;

    // The figures from the hand sum.
    std::vector<long> v = expected.values;
    std::sort(v.begin(), v.end());
    const double n = static_cast<double>(v.size());
    double sum = 0;
    for (long x : v)
        sum += static_cast<double>(x);
    const double mean = sum / n;
    double deviation = 0;
    for (long x : v)
        deviation += std::fabs(static_cast<double>(x) - mean);
    // Mean of the count lowest values over the overall mean; it relies on v being sorted. The
    // callers' integer division rounds the count down: 9 points give a low quarter of 2 and a low
    // half of 4.
    auto lowMean = [&](std::size_t count) {
        double low = 0;
        for (std::size_t k = 0; k < count; ++k)
            low += static_cast<double>(v[k]);
        return count == 0 ? 0.0 : low / static_cast<double>(count) / mean;
    };
    // The driest 2 × 2 window, wrapping around the cell.
    double driest = 1e30;
    // The window may start at any point of the cell, since the pattern goes on past its edges; At
    // supplies the points beyond.
    for (int j = 0; j < p.L; ++j)
        for (int i = 0; i < p.S; ++i)
            driest = std::min(
                driest,
                (expected.At(i, j) + expected.At(i + 1, j) + expected.At(i, j + 1) + expected.At(i + 1, j + 1)) / 4.0);

    // The last argument is the window area; 4 square feet at one foot per point is the 2 × 2
    // window searched above.
    const SpacingFigures f = StudySpacing(sprinkler, p.pattern, static_cast<float>(p.S), static_cast<float>(p.L), 4);
    EXPECT_EQ(f.Points, p.S * p.L);
    EXPECT_NEAR(f.MeanRate, mean / 1000, 1e-6);
    EXPECT_NEAR(f.MinRate, static_cast<double>(v.front()) / 1000, 1e-6);
    EXPECT_NEAR(f.MaxRate, static_cast<double>(v.back()) / 1000, 1e-6);
    EXPECT_NEAR(f.ChristiansenCU, 1 - deviation / sum, 1e-6);
    EXPECT_NEAR(f.DistUniformity, lowMean(v.size() / 4), 1e-6);
    EXPECT_NEAR(f.DULowHalf, lowMean(v.size() / 2), 1e-6);
    ASSERT_TRUE(f.SchedCoeff.has_value());
    EXPECT_NEAR(*f.SchedCoeff, mean / driest, 1e-5);
    // One cell holds the flow of one head, the 2.0 set in MakeGrid, so the rate falls as the
    // cell's area grows.
    EXPECT_NEAR(f.GrossRate, 96.3 * 2.0 / (p.S * p.L), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Patterns, StudyLatticeTest,
                         ::testing::Values(LatticeCase{"Square3", SpacingPattern::Square, 3, 3},
                                           LatticeCase{"Square2Overlapping", SpacingPattern::Square, 2, 2},
                                           LatticeCase{"Square6", SpacingPattern::Square, 6, 6},
                                           LatticeCase{"Rect3By5", SpacingPattern::Rectangular, 3, 5},
                                           LatticeCase{"Rect5By2", SpacingPattern::Rectangular, 5, 2},
                                           LatticeCase{"Triangle4By3", SpacingPattern::Triangular, 4, 3},
                                           LatticeCase{"Triangle6By5", SpacingPattern::Triangular, 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpacingStudy, MeanRateTimesCellAreaIsTheVolumeOfOneHead)
{
    const StudySprinkler sprinkler = PrepareStudySprinkler(HandGrid(), false);
    // Every can once: the catch of one head over the area of one can.
    double catchSum = 0;
    // The 25 wet cans average 104, so the sum is 2.6. A 4 × 4 cell must then have a mean of 2.6 /
    // 16 = 0.1625, and a 1 × 1 cell, where all cans fall on one point, 2.6 itself.
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 7; ++c)
            catchSum += HandValueWithMarker(r, c) / 1000.0;
    struct Spacing {
        SpacingPattern pattern;
        float S, L;
    };
    for (const Spacing& s : {Spacing{SpacingPattern::Square, 1, 1}, Spacing{SpacingPattern::Square, 4, 4},
                             Spacing{SpacingPattern::Square, 9, 9}, Spacing{SpacingPattern::Rectangular, 2, 7},
                             Spacing{SpacingPattern::Triangular, 6, 5}}) {
        const SpacingFigures f = StudySpacing(sprinkler, s.pattern, s.S, s.L, 0);
        // Each point's sum is rounded once: at most half a unit off.
        EXPECT_NEAR(f.MeanRate * s.S * s.L, catchSum, 0.0005 * s.S * s.L) << s.S << " x " << s.L;
        // A window area of 0 asks for no scheduling coefficient.
        EXPECT_FALSE(f.SchedCoeff.has_value());
    }
}

// A test wet to the edges of its grid studies as the same cans inside a ring
// of dry ones: the last measured row and column count as the first do.
TEST(SpacingStudy, WetToItsEdgesStudiesAsWithADryRing)
{
    auto grid = [](int ring) {
        return MakeGrid(5 + 2 * ring, [ring](int r, int c) {
            const int row = r - ring, col = c - ring;
            return row < 1 || row > 5 || col < 1 || col > 5 ? 0.0f : static_cast<float>(40 + 9 * row + 5 * col);
        });
    };
    const StudySprinkler wet = PrepareStudySprinkler(grid(0), false);
    const StudySprinkler ringed = PrepareStudySprinkler(grid(2), false);
    struct Spacing {
        SpacingPattern pattern;
        float S, L;
    };
    for (const Spacing& s : {Spacing{SpacingPattern::Square, 2, 2}, Spacing{SpacingPattern::Square, 4, 4},
                             Spacing{SpacingPattern::Rectangular, 3, 5}, Spacing{SpacingPattern::Triangular, 4, 3},
                             Spacing{SpacingPattern::Square, 2.5f, 2.5f}}) {
        const OverlapGrid a = OverlapRates(wet, s.pattern, s.S, s.L, 2, 2);
        const OverlapGrid b = OverlapRates(ringed, s.pattern, s.S, s.L, 2, 2);
        EXPECT_EQ(a.Rates, b.Rates) << s.S << " x " << s.L;
    }
    // Every can once at a spacing of one can: the whole catch, the last row and column included.
    const SpacingFigures f = StudySpacing(wet, SpacingPattern::Square, 1, 1, 0);
    float catchSum = 0;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            catchSum += r == 3 && c == 3 ? 0 : static_cast<float>(40 + 9 * r + 5 * c);
    catchSum += (40 + 9 * 2 + 5 * 3 + 40 + 9 * 4 + 5 * 3 + 40 + 9 * 3 + 5 * 2 + 40 + 9 * 3 + 5 * 4) / 4.0f;
    EXPECT_NEAR(f.MeanRate, catchSum / 1000, 1e-6);
}

// The test data from memory, under one name: a data grid, or a library record.
class OneSprinklerSource : public SprinklerSource {
  public:
    explicit OneSprinklerSource(SprinklerGrid grid) : grid_(std::move(grid)) {}
    explicit OneSprinklerSource(ProfileRecord record) : record_(std::move(record)) {}
    SprinklerGrid ReadGrid(const std::string&) override { return grid_; }
    ProfileRecord ReadRecord(const std::string&, int) override { return record_; }
    std::string PathOf(const std::string& name) const override { return name; }

  private:
    SprinklerGrid grid_;
    ProfileRecord record_;
};

// A radial profile of 9 points 2 ft apart, falling unevenly from the head,
// as a library record: expanded over the circle, its rates are fractions.
ProfileRecord RadialRecord()
{
    ProfileRecord p;
    p.Manufacturer = "Radial Rotors";
    p.TestMinutes = "60";
    p.Arc = "360";
    p.FlowRate = "3.1";
    p.ProfileType = " 1";
    p.SpacingCode = " 2";
    p.PointCount = "9";
    const int radial[] = {310, 296, 301, 287, 254, 236, 180, 97, 41, 0};
    std::string values;
    for (int i = 0; i < ProfileRecord::kRadialCount; ++i) {
        const std::string v = std::to_string(i < 10 ? radial[i] : 0);
        values += std::string(4 - v.size(), ' ') + v + " ";
    }
    p.RadialValues = values;
    return p;
}

enum class Sprinkler { Hand, HandOf47Minutes, Library };

struct FieldCase {
    const char* name;
    SpacingPattern pattern;
    float S, L; // in cans
    float unit; // the field's unit length, in cans
    Sprinkler sprinkler = Sprinkler::Hand;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class StudyFieldTest : public ::testing::TestWithParam<FieldCase> {};

// The study's points against the analysis of a field laid out in the same
// pattern, around one head well inside it, the heads listed row by row. At
// whole numbers of cans every point is a can and the two agree exactly, also
// where the rates are fractions and each head's share is rounded as it is
// added; between cans they agree to a few thousandths.
TEST_P(StudyFieldTest, AgreesWithTheFillOfALayout)
{
    const FieldCase& p = GetParam();
    SprinklerGrid data;
    std::optional<OneSprinklerSource> source;
    const char* file = "HAND.DT1";
    if (p.sprinkler == Sprinkler::Library) {
        data = StudyGridOfRecord(RadialRecord(), false);
        source.emplace(RadialRecord());
        file = "RADIAL.PRF";
    } else {
        data = HandGrid(10);
        if (p.sprinkler == Sprinkler::HandOf47Minutes)
            data.Profile.TestMinutes = "47";
        source.emplace(data);
    }
    const StudySprinkler sprinkler = PrepareStudySprinkler(data, false);
    const float can = sprinkler.CanSpacing;

    Store store;
    ScriptedHost host;
    store.GridWidth = store.GridHeight = 120;
    store.UnitLength = p.unit * can;
    ResetAppRate(store);
    for (int x = 0; x <= 120; ++x)
        for (int y = 0; y <= 120; ++y)
            store.AppRate(x, y) = 0;
    const float across = p.S / p.unit;
    const float down = (p.pattern == SpacingPattern::Square ? p.S : p.L) / p.unit;
    const float x0 = 60, y0 = 60;
    for (int l = -7; l <= 7; ++l) {
        const float shift = p.pattern == SpacingPattern::Triangular && l % 2 != 0 ? across / 2 : 0;
        for (int k = -7; k <= 7; ++k) {
            PlacedHead h;
            h.X = x0 + static_cast<float>(k) * across + shift;
            h.Y = y0 + static_cast<float>(l) * down;
            h.Slot = Slot::FullCircle;
            h.EndAngle = TwoPi;
            h.DataFile = file;
            h.RecordNo = p.sprinkler == Sprinkler::Library ? 1 : 0;
            store.Heads.push_back(h);
        }
    }
    ASSERT_FALSE(FillField(store, *source));

    const OverlapGrid grid = OverlapRates(sprinkler, p.pattern, p.S * can, p.L * can);
    const bool lattice = std::floor(p.S) == p.S && std::floor(p.L) == p.L &&
                         (p.pattern != SpacingPattern::Triangular || std::fmod(p.S, 2.0f) == 0);
    const int tolerance = lattice ? 0 : 5;
    const float step = 1 / p.unit; // field points per can
    std::vector<std::int16_t> cell;
    for (int j = 0; j < grid.CellRows; ++j) {
        for (int i = 0; i < grid.CellColumns; ++i) {
            const int x = static_cast<int>(x0 + static_cast<float>(i) * step);
            const int y = static_cast<int>(y0 + static_cast<float>(j) * step);
            EXPECT_NEAR(grid.At(i, j), store.Rates(x, y), tolerance) << "point " << i << ", " << j;
            cell.push_back(store.Rates(x, y));
        }
    }
    if (!lattice)
        return;
    // The figures too, to the last digit: the cell of the field as a field of its own.
    Store alone;
    alone.GridWidth = static_cast<std::int16_t>(grid.CellColumns);
    alone.GridHeight = static_cast<std::int16_t>(grid.CellRows);
    ResetAppRate(alone);
    for (int j = 0; j < grid.CellRows; ++j)
        for (int i = 0; i < grid.CellColumns; ++i)
            alone.Rates(i + 1, j + 1) = cell[static_cast<std::size_t>(j * grid.CellColumns + i)];
    ComputeStats(alone);
    const SpacingFigures f = StudySpacing(sprinkler, p.pattern, p.S * can, p.L * can, 0);
    EXPECT_EQ(f.ChristiansenCU, alone.ChristiansenCU);
    EXPECT_EQ(f.DistUniformity, alone.DistUniformity);
    EXPECT_EQ(f.MeanRate, alone.MeanRate);
    EXPECT_EQ(f.MinRate, alone.MinRate);
    EXPECT_EQ(f.MaxRate, alone.MaxRate);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, StudyFieldTest,
    ::testing::Values(
        FieldCase{"SquareLattice", SpacingPattern::Square, 3, 3, 1},
        FieldCase{"TriangleLattice", SpacingPattern::Triangular, 4, 3, 1},
        FieldCase{"SquareFractionalRates", SpacingPattern::Square, 2, 2, 1, Sprinkler::HandOf47Minutes},
        FieldCase{"RectFractionalRates", SpacingPattern::Rectangular, 3, 2, 0.5f, Sprinkler::HandOf47Minutes},
        FieldCase{"TriangleFractionalRates", SpacingPattern::Triangular, 4, 3, 1, Sprinkler::HandOf47Minutes},
        FieldCase{"SquareLibraryRecord", SpacingPattern::Square, 4, 4, 1, Sprinkler::Library},
        FieldCase{"RectLibraryRecord", SpacingPattern::Rectangular, 5, 3, 1, Sprinkler::Library},
        FieldCase{"TriangleLibraryRecord", SpacingPattern::Triangular, 6, 5, 1, Sprinkler::Library},
        FieldCase{"SquareBetweenCans", SpacingPattern::Square, 2.5f, 2.5f, 0.5f},
        FieldCase{"RectBetweenCans", SpacingPattern::Rectangular, 3.5f, 1.5f, 0.5f},
        FieldCase{"TriangleShiftBetweenCans", SpacingPattern::Triangular, 3, 2.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpacingStudy, RefusesWhatIsNoFullCircleWithAReason)
{
    struct Case {
        const char* name;
        std::function<void(SprinklerGrid&)> spoil;
        bool metric;
        const char* says;
    };
    const Case cases[] = {
        {"no head", [](SprinklerGrid& g) { g.HeadRow = 0; }, false, "no head position"},
        {"part circle", [](SprinklerGrid& g) { g.Profile.Arc = "270"; }, false, "full circles: this test covers 270"},
        {"strip",
         [](SprinklerGrid& g) {
             for (int r = 1; r <= 7; ++r)
                 for (int c = 1; c <= 7; ++c)
                     if (r != 4 && g.DataGrid(r, c) != 9999.0f)
                         g.DataGrid(r, c) = 0;
         },
         false, "wets a strip"},
        {"dry",
         [](SprinklerGrid& g) {
             for (int r = 1; r <= 7; ++r)
                 for (int c = 1; c <= 7; ++c)
                     if (g.DataGrid(r, c) != 9999.0f)
                         g.DataGrid(r, c) = 0;
         },
         false, "caught no water"},
        {"metric data in English units", [](SprinklerGrid& g) { g.DataCode = "5"; }, false, "metric units"},
    };
    for (const Case& c : cases) {
        SprinklerGrid g = HandGrid();
        c.spoil(g);
        const std::string refusal = StudyRefusal(g, c.metric);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << c.name << ": " << refusal;
        EXPECT_EQ(ErrorOf([&] { PrepareStudySprinkler(g, c.metric); }), ErrIllegalFunctionCall) << c.name;
    }
    EXPECT_EQ(StudyRefusal(HandGrid(), false), "");
    SprinklerGrid metric = HandGrid();
    metric.DataCode = "5";
    EXPECT_EQ(StudyRefusal(metric, true), "");

    SprinklerGrid noTime = HandGrid();
    noTime.Profile.TestMinutes = "0";
    EXPECT_EQ(ErrorOf([&] { PrepareStudySprinkler(noTime, false); }), ErrInvalidPropertyValue);
}

// A full circle tested in wind, or on a grid laid off-centre, wets less far on
// one side: it is studied as it was measured, with a warning that says so.
TEST(SpacingStudy, ALopsidedFullCircleIsStudiedWithAWarning)
{
    // 9 × 9 cans, the head at the centre: wet 3 cans to either side and below, 1 above.
    const SprinklerGrid lopsided =
        MakeGrid(9, [](int r, int c) { return r >= 4 && r <= 8 && c >= 2 && c <= 8 ? 40.0f + r + c : 0.0f; });
    EXPECT_EQ(StudyRefusal(lopsided, false), "");
    const StudySprinkler sprinkler = PrepareStudySprinkler(lopsided, false);
    ASSERT_EQ(sprinkler.Warnings.size(), 1u);
    EXPECT_EQ(sprinkler.Warnings[0].Check, "reach");
    EXPECT_EQ(sprinkler.Warnings[0].Message,
              "the cans are wet 1 ft above the head but 3 ft below the head: a full circle tested in wind "
              "or on a grid laid off-centre is studied as it was measured");
    EXPECT_GT(StudySpacing(sprinkler, SpacingPattern::Square, 3, 3, 0).MeanRate, 0);

    // In metres where the study runs in metric units.
    SprinklerGrid metric = lopsided;
    metric.DataCode = "5";
    EXPECT_NE(StudyWarnings(metric, true).at(0).Message.find("wet 1 m above the head but 3 m "), std::string::npos);
    // An even test warns of nothing.
    EXPECT_TRUE(PrepareStudySprinkler(HandGrid(), false).Warnings.empty());
}

TEST(SpacingStudy, RangesEndAndRefuseWhatNeverEnds)
{
    // A range is first value, last value and step. The last value is included when a step lands on
    // it; otherwise the range stops short, as 10 to 21 by 5 does at 20. A step of 0 is allowed
    // only where first and last are equal.
    EXPECT_EQ(RangeValues({20, 60, 5}), (std::vector<float>{20, 25, 30, 35, 40, 45, 50, 55, 60}));
    EXPECT_EQ(RangeValues({0.3f, 0.9f, 0.3f}).size(), 3u); // the last step reached despite rounding
    EXPECT_EQ(RangeValues({10, 21, 5}), (std::vector<float>{10, 15, 20}));
    EXPECT_EQ(RangeValues({30, 30, 0}), (std::vector<float>{30}));

    struct Case {
        SpacingRange range;
        const char* says;
    };
    for (const Case& c : {Case{{0, 10, 1}, "above 0"}, Case{{-5, 10, 1}, "above 0"}, Case{{10, 20, 0}, "never ends"},
                          Case{{10, 20, -1}, "never ends"}, Case{{20, 10, 1}, "ends below"},
                          Case{{1, 5000, 1}, "more than 1000"}, Case{{1, INFINITY, 1}, "finite"}}) {
        const std::string refusal = RangeRefusal(c.range, "--spacing");
        // Finding the label at position 0 means the message starts with it, so the user sees which
        // option is wrong.
        EXPECT_EQ(refusal.rfind("--spacing ", 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_TRUE(RangeValues(c.range).empty());
    }
}

TEST(SpacingStudy, RectangleTakesEveryRowSpacingAndTriangleItsEquilateralRows)
{
    const StudySprinkler sprinkler = PrepareStudySprinkler(HandGrid(), false);
    StudyRequest rect{SpacingPattern::Rectangular, {2, 4, 1}, SpacingRange{3, 4, 1}, 0};
    // The row spacing varies fastest: 2 × 3, 2 × 4, 3 × 3, 3 × 4, 4 × 3, 4 × 4. Hence entry 1 is 2
    // × 4 and entry 5 is 4 × 4.
    const std::vector<SpacingFigures> r = RunSpacingStudy(sprinkler, rect);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[1].Spacing, 2);
    EXPECT_EQ(r[1].RowSpacing, 4);
    EXPECT_EQ(r[5].Spacing, 4);
    EXPECT_EQ(r[5].RowSpacing, 4);

    // Without a row range the rows follow from the head spacing, S·√3/2, rounded to a whole
    // number.
    StudyRequest triangle{SpacingPattern::Triangular, {4, 8, 4}, std::nullopt, 0};
    const std::vector<SpacingFigures> t = RunSpacingStudy(sprinkler, triangle);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].RowSpacing, 3); // 4·√3/2 = 3.46
    EXPECT_EQ(t[1].RowSpacing, 7); // 6.93
}

TEST(SpacingStudy, AnOverlapBeyondTheRateRangeIsAnOverflow)
{
    const StudySprinkler sprinkler = PrepareStudySprinkler(HandGrid(100), false);
    // At 1 × 1 all cans add up on one point: 2600 times 100 is 260000, far above the 32767 a
    // 16-bit rate can hold.
    EXPECT_EQ(ErrorOf([&] { StudySpacing(sprinkler, SpacingPattern::Square, 1, 1, 0); }), ErrOverflow);
    // Here the heads do not overlap and the largest can gives 14000, which fits. It is the cell
    // that is too large, with 250000 points.
    EXPECT_EQ(ErrorOf([&] { StudySpacing(sprinkler, SpacingPattern::Square, 500, 500, 0); }), ErrOverflow);
}

} // namespace
