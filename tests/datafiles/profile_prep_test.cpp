/*
 * Builds small profile records and data grids by hand and checks how they become, and turn as,
 * sprinkler grids. A record's text fields go through BuildRadialGrid, which spreads the radial
 * values around a head according to the slot and arc; RotateDataGrid then turns a grid about its
 * head into a square one of whole numbers. ReplaceMarker, which RotateDataGrid also applies on
 * entry, swaps the 9999 at the head for the mean of its neighbours. Grids are indexed from 1 with
 * a ring of zeros around them, so the expected sizes and corner checks count that ring separately.
 */
#include "datafiles/profile_prep.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"

namespace {

// Radial values 0..60 as the record stores them: 4-character numbers in 5-character groups.
std::string RadialText(int (*value)(int))
{
    std::string text;
    for (int i = 0; i < ProfileRecord::kRadialCount; ++i) {
        char group[16];
        // The width is a minimum: a value of five digits or more would lengthen its group and
        // shift every later one. Values passed in must therefore fit four characters.
        std::snprintf(group, sizeof group, "%4d ", value(i));
        text += group;
    }
    return text;
}

// Runs from 1000 at the head to 400 at interval 60. It is linear, so an interpolated value at
// distance d is simply 1000 - 10 * d, and it stays above zero, so a zero in a grid means the point
// was left dry.
int Falling(int i)
{
    return 1000 - 10 * i;
}

// The defaults give a type 1 record with a spacing of 2, so a test passes only the fields it is
// about. The point count stays text, because parsing it is part of what is tested.
ProfileRecord Record(const char* points, const std::string& radial = RadialText(Falling), const char* type = " 1",
                     const std::string& spacing = "2 ")
{
    ProfileRecord r;
    r.PointCount = points;
    r.RadialValues = radial;
    r.ProfileType = type;
    r.SpacingCode = spacing;
    return r;
}

// Returns the code of a VelmoraError, or 0 if the action finishes, so an expected code must not be
// 0. Any other exception passes through and fails the test.
template <class F> int ErrorOf(F action)
{
    try {
        action();
    } catch (const VelmoraError& e) {
        return e.Code();
    }
    return 0;
}

// Expected shape for N = 10 intervals. A direction in which the grid lies on one side of the head
// takes N + 2 = 12 points with the head at 1; a direction with both sides takes 2N + 4 = 24 with
// the head at N + 1 = 11.
struct ShapeCase {
    const char* name;
    Slot slot;
    int rows, cols;
    float headRow, headCol;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const ShapeCase& row, std::ostream* os)
{
    *os << row.name;
}

class RadialShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RadialShapeTest, HeadAndSize)
{
    const ShapeCase& c = GetParam();
    // The arc runs the whole way round, so the part-circle slot must give the same grid as the
    // full circle here.
    const SprinklerGrid store = BuildRadialGrid(Record(" 10"), c.slot, 0, TwoPi, false);
    EXPECT_TRUE(store.FromLibrary);
    EXPECT_EQ(store.DataCode, "");
    EXPECT_EQ(store.DataRows, c.rows);
    EXPECT_EQ(store.DataCols, c.cols);
    EXPECT_FLOAT_EQ(store.HeadRow, c.headRow);
    EXPECT_FLOAT_EQ(store.HeadCol, c.headCol);
    EXPECT_EQ(store.DataGrid.FirstHigh(), c.rows + 1);
    EXPECT_EQ(store.DataGrid.SecondHigh(), c.cols + 1);
    EXPECT_FLOAT_EQ(store.DataSpacing, 2);
    // The head's own cell holds the first radial value, 10 intervals away the last one used.
    int hr = static_cast<int>(c.headRow), hc = static_cast<int>(c.headCol);
    // Along the head's row the column offset is the distance in intervals: offset 10 is still wet
    // with 1000 - 100 = 900, and offset 11 lies past the point count.
    EXPECT_FLOAT_EQ(store.DataGrid(hr, hc), 1000);
    EXPECT_FLOAT_EQ(store.DataGrid(hr, hc + 10), 900);
    EXPECT_FLOAT_EQ(store.DataGrid(hr, hc + 11), 0);
    EXPECT_FLOAT_EQ(store.DataGrid(0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, RadialShapeTest,
                         ::testing::Values(ShapeCase{"Quarter", Slot::QuarterCircle, 12, 12, 1, 1},
                                           ShapeCase{"Half", Slot::HalfCircle, 12, 24, 1, 11},
                                           ShapeCase{"PartWhole", Slot::PartCircle, 24, 24, 11, 11},
                                           ShapeCase{"Full", Slot::FullCircle, 24, 24, 11, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildRadialGrid, InterpolatesAlongTheRadius)
{
    // The quarter circle has its head at (1, 1), so point (i, j) lies √((i-1)² + (j-1)²) intervals
    // away. Point (4, 5) is 3 down and 4 across, exactly 5, which shows that the limit set by the
    // point count is inclusive.
    const SprinklerGrid store = BuildRadialGrid(Record("  5"), Slot::QuarterCircle, 0, 0, false);
    // Distance √2: between values 1 and 2.
    float f = std::sqrt(2.0f) - 1;
    EXPECT_NEAR(store.DataGrid(2, 2), 990 - 10 * f, 1e-3);
    EXPECT_NEAR(store.DataGrid(4, 5), 950, 1e-3); // distance 5 exactly
    EXPECT_FLOAT_EQ(store.DataGrid(5, 5), 0);     // distance √32 > N
}

TEST(BuildRadialGrid, NothingBeyondSixtyIntervals)
{
    // Constant values make the cut-off the only possible cause of a zero. Unlike the point count,
    // the limit of 60 is exclusive: a point at exactly 60 intervals is dry although the count of
    // 70 would allow it. The grid is still sized from the count, 70 + 2 = 72.
    const SprinklerGrid store =
        BuildRadialGrid(Record(" 70", RadialText([](int) { return 500; })), Slot::QuarterCircle, 0, 0, false);
    EXPECT_EQ(store.DataRows, 72);
    EXPECT_FLOAT_EQ(store.DataGrid(1, 60), 500); // 59 intervals
    EXPECT_FLOAT_EQ(store.DataGrid(1, 61), 0);   // 60 intervals
    EXPECT_FLOAT_EQ(store.DataGrid(1, 70), 0);
    EXPECT_FLOAT_EQ(store.DataGrid(11, 60), 500); // 59.8 intervals: still below 60
}

TEST(BuildRadialGrid, SpacingCodes)
{
    struct Row {
        const char* type;
        std::string code;
        float spacing;
    };
    // Types 1 and 2 hold the spacing as digits, types 4 and 5 as two bytes, high byte first, in
    // hundredths: 1 * 256 + 44 = 300 gives 3. The explicit string length is needed because a zero
    // byte would otherwise end the literal.
    for (const Row& r : {Row{" 1", "3 ", 3}, Row{" 2", "7", 7}, Row{" 4", std::string("\x01\x2c", 2), 3},
                         Row{" 5", std::string("\x00\xc8", 2), 2}}) {
        EXPECT_FLOAT_EQ(
            BuildRadialGrid(Record("  4", RadialText(Falling), r.type, r.code), Slot::QuarterCircle, 0, 0, false)
                .DataSpacing,
            r.spacing)
            << r.type;
    }
    EXPECT_FLOAT_EQ(DecodeSpacing(std::string("\x01\x2c", 2)), 3);
    // Character codes are bytes 0..255.
    EXPECT_FLOAT_EQ(DecodeSpacing(std::string("\xc8\x00", 2)), 512);
}

TEST(BuildRadialGrid, BadRecordsRaise)
{
    struct Row {
        const char* name;
        const char* points;
        std::string radial;
        int code;
    };
    // The last row replaces the four digits of the first value with \"1e9 \" and keeps the
    // separator after them, so the later groups stay aligned and only that one value is out of
    // range.
    const Row rows[] = {
        {"NoIntervals", "  0", RadialText(Falling), ErrInvalidPropertyValue},
        {"Negative", " -5", RadialText(Falling), ErrInvalidPropertyValue},
        {"NotANumber", "abc", RadialText(Falling), ErrInvalidPropertyValue},
        {"TooManyForTheField", "1e4", RadialText(Falling), ErrInvalidPropertyValue},
        {"RadialValueBeyondSixteenBits", " 10", "1e9 " + RadialText(Falling).substr(4), ErrOverflow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Made outside the lambda, so that the code reported can come only from BuildRadialGrid.
        const ProfileRecord record = Record(r.points, r.radial);
        EXPECT_EQ(ErrorOf([&] { BuildRadialGrid(record, Slot::FullCircle, 0, TwoPi, false); }), r.code);
    }
}

TEST(BuildRadialGrid, PartCircleKeepsItsArc)
{
    struct Row {
        const char* name;
        int degrees;
        // The arc starts to the right of the head and opens downwards, clockwise as drawn. Both
        // edges belong to it: at 270 degrees the points straight above the head (u = 0, v < 0) are
        // kept.
        bool (*kept)(int u, int v); // u across, v down from the head
    };
    const Row rows[] = {
        {"Quarter", 90, [](int u, int v) { return u >= 0 && v >= 0; }},
        {"Half", 180, [](int, int v) { return v >= 0; }},
        {"ThreeQuarters", 270, [](int u, int v) { return v >= 0 || u <= 0; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const SprinklerGrid store =
            BuildRadialGrid(Record("  4"), Slot::PartCircle, 0, r.degrees * PiValue / 180, false);
        for (int i = 1; i <= store.DataRows; ++i) {
            for (int j = 1; j <= store.DataCols; ++j) {
                // Offsets are taken from the head the grid reports, so the check does not depend
                // on how large a grid the slot gets.
                int u = j - static_cast<int>(store.HeadCol), v = i - static_cast<int>(store.HeadRow);
                // Four intervals squared. Every radial value used is above zero, so a nonzero
                // point is exactly one that is both in reach and inside the arc.
                bool wet = u * u + v * v <= 16;
                EXPECT_EQ(store.DataGrid(i, j) != 0, wet && r.kept(u, v)) << "u " << u << " v " << v;
            }
        }
    }
}

TEST(BuildRadialGrid, ForPlacedHeadInItsUnits)
{
    PlacedHead head;
    head.Slot = Slot::HalfCircle;
    // This overload takes the slot from the placed head: with N = 3 a half circle has 2 * 3 + 4 =
    // 10 columns and 3 + 2 = 5 rows.
    const SprinklerGrid half = BuildRadialGrid(Record("  3"), head, false);
    EXPECT_EQ(half.DataCols, 10);
    EXPECT_EQ(half.DataRows, 5);

    // An English record in Metric mode measures its reach in metres: the far
    // corner, 11√2 intervals out, is beyond 10 intervals in feet but not in metres.
    const float corner = 1000 - 10 * 11 * std::sqrt(2.0f);
    struct Row {
        const char* type;
        bool metric;
        float lengthFactor;
        float atCorner;
    };
    // The corner is about 15.56 intervals out; times 0.3048 that is 4.74, within the 10 allowed.
    // The factor affects only this reach test: the value is still looked up at 15.56 intervals,
    // giving about 844.4. Types 1 and 4 agree although they decode the same spacing text
    // differently, so the spacing plays no part here.
    for (const Row& r : {Row{" 1", false, 1, 0}, Row{" 1", true, 0.3048f, corner}, Row{" 2", true, 1, 0},
                         Row{" 4", true, 0.3048f, corner}}) {
        SCOPED_TRACE(r.type + std::string(r.metric ? " metric" : " english"));
        const SprinklerGrid g =
            BuildRadialGrid(Record(" 10", RadialText(Falling), r.type), Slot::QuarterCircle, 0, 0, r.metric);
        EXPECT_FLOAT_EQ(LengthFactorOf(g, r.metric), r.lengthFactor);
        EXPECT_NEAR(g.DataGrid(12, 12), r.atCorner, 1e-2);
    }
}

TEST(LengthFactor, EnglishDataInMetricMode)
{
    struct Row {
        const char* name;
        const char* code;
        const char* type;
        bool library;
        bool english;
    };
    // FromLibrary selects which field decides: the data code for a grid file, the profile type for
    // a library record. The last row sets the two against each other, code 9 against type 1, and
    // the type wins. Codes may carry a leading blank.
    const Row rows[] = {
        {"GridCode1", "1", "", false, true},     {"GridCode4", " 4", "", false, true},
        {"GridCode0", "0", "", false, true},     {"GridCode5", "5", "", false, false},
        {"GridCode9", "9", "", false, false},    {"LibraryType1", "", " 1", true, true},
        {"LibraryType4", "", " 4", true, true},  {"LibraryType2", "", " 2", true, false},
        {"LibraryType5", "", " 5", true, false}, {"LibraryIgnoresCode", "9", " 1", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SprinklerGrid g;
        g.DataCode = r.code;
        g.Profile.ProfileType = r.type;
        g.FromLibrary = r.library;
        EXPECT_EQ(IsEnglishData(g), r.english);
        // 0.3048 is the number of metres in a foot. It applies only when English data meets Metric
        // mode; English mode leaves the factor at 1 for both kinds of data.
        EXPECT_FLOAT_EQ(LengthFactorOf(g, true), r.english ? 0.3048f : 1.0f);
        EXPECT_FLOAT_EQ(LengthFactorOf(g, false), 1.0f);
    }
}

// A grid of rows × cols values (row by row) with a ring of zeros.
SprinklerGrid Grid(int rows, int cols, const std::vector<float>& values, float headRow, float headCol, const char* code)
{
    SprinklerGrid store;
    store.DataRows = static_cast<std::int16_t>(rows);
    store.DataCols = static_cast<std::int16_t>(cols);
    store.DataGrid.Resize(0, rows + 1, 0, cols + 1, 0.0f);
    // The vector must hold at least rows * cols values, since the indexing is unchecked. With 9
    // columns, values[10] lands at (10 / 9 + 1, 10 % 9 + 1) = (2, 2).
    for (int i = 0; i < rows * cols; ++i)
        store.DataGrid(i / cols + 1, i % cols + 1) = values[i];
    store.HeadRow = headRow;
    store.HeadCol = headCol;
    store.DataCode = code;
    return store;
}

TEST(ReplaceMarker, MeanOfNeighboursInsideGrid)
{
    // The 9999 sits at the middle, whatever head a row names. In the Edge row the head is (3, 2),
    // so the 9999 above it counts as an ordinary neighbour, and the zero ring below it is left
    // out: the sum is divided by 3, not 4.
    const std::vector<float> values = {1, 2, 3, 4, 9999, 6, 7, 8, 10};
    struct Row {
        const char* name;
        float headRow, headCol;
        const char* code;
        bool applies;
        float expected;
    };
    const Row rows[] = {
        {"Middle", 2, 2, "1", true, (2 + 4 + 6 + 8) / 4.0f}, {"Corner", 1, 1, " 3", true, (2 + 4) / 2.0f},
        {"Edge", 3, 2, "5", true, (7 + 9999 + 10) / 3.0f},   {"CornerCodeZero", 2, 2, "0", false, 9999},
        {"CornerCodeNine", 2, 2, " 9", false, 9999},         {"NoHead", 0, 2, "1", false, 9999},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SprinklerGrid store = Grid(3, 3, values, r.headRow, r.headCol, r.code);
        EXPECT_EQ(MarkerReplacementApplies(store), r.applies);
        ReplaceMarker(store);
        // Where no replacement applies, the middle point is checked instead, to show that its 9999
        // is untouched.
        int hr = r.applies ? static_cast<int>(r.headRow) : 2, hc = r.applies ? static_cast<int>(r.headCol) : 2;
        EXPECT_FLOAT_EQ(store.DataGrid(hr, hc), r.expected);
    }
}

TEST(ReplaceMarker, OnePointGridIsDivisionByZero)
{
    // A single point has no neighbours inside the grid, so the mean would divide by 0. The error
    // comes before the grid is changed.
    SprinklerGrid store = Grid(1, 1, {9999}, 1, 1, "1");
    EXPECT_EQ(ErrorOf([&] { ReplaceMarker(store); }), ErrDivisionByZero);
    EXPECT_FLOAT_EQ(store.DataGrid(1, 1), 9999);
}

// The grid as text rows, for comparing whole pictures.
std::vector<std::string> Picture(const SprinklerGrid& store)
{
    std::vector<std::string> rows;
    for (int i = store.DataGrid.FirstLow(); i <= store.DataGrid.FirstHigh(); ++i) {
        std::string line;
        for (int j = store.DataGrid.SecondLow(); j <= store.DataGrid.SecondHigh(); ++j)
            line += (j > 0 ? " " : "") + std::to_string(static_cast<int>(store.DataGrid(i, j)));
        // The rows include the zero ring, so a grid of 4 × 4 prints as six lines of six numbers.
        // The cast to int loses nothing, because turned grids hold whole numbers.
        rows.push_back(line);
    }
    return rows;
}

TEST(RotateDataGrid, ZeroDegreesSquaresAndRounds)
{
    // 5 rows × 9 columns, head at row 2, column 3: M = 12 from the half-extent 6 across.
    std::vector<float> values(45, 0);
    // The index is (row - 1) * 9 + column - 1. Code \"0\" keeps ReplaceMarker away, so the 7 at
    // the head survives as an ordinary value.
    values[0] = 2.5f;  // (1,1)
    values[10] = 3.5f; // (2,2)
    values[11] = 7;    // (2,3), the head
    values[44] = 1.4f; // (5,9)
    const SprinklerGrid from = Grid(5, 9, values, 2, 3, "0");
    const SprinklerGrid store = RotateDataGrid(from, 0);

    EXPECT_EQ(store.DataCode, "0");
    EXPECT_FLOAT_EQ(store.DataSpacing, from.DataSpacing);
    EXPECT_EQ(store.DataRows, 12);
    EXPECT_EQ(store.DataCols, 12);
    EXPECT_FLOAT_EQ(store.HeadRow, 6);
    EXPECT_FLOAT_EQ(store.HeadCol, 6);
    EXPECT_EQ(store.DataGrid.FirstHigh(), 13);
    EXPECT_EQ(store.DataGrid.SecondHigh(), 13);
    // Old (r, c) moves to (r + 4, c + 3); halves round to the even neighbour.
    EXPECT_FLOAT_EQ(store.DataGrid(5, 4), 2);
    EXPECT_FLOAT_EQ(store.DataGrid(6, 5), 4);
    EXPECT_FLOAT_EQ(store.DataGrid(6, 6), 7);
    EXPECT_FLOAT_EQ(store.DataGrid(9, 12), 1);
    float sum = 0;
    for (int i = 0; i <= 13; ++i)
        for (int j = 0; j <= 13; ++j)
            sum += store.DataGrid(i, j);
    // 2 + 4 + 7 + 1: no value was lost or written twice, and the ring stayed at zero.
    EXPECT_FLOAT_EQ(sum, 14);
}

TEST(RotateDataGrid, TurnsClockwiseAsDrawn)
{
    struct Row {
        const char* name;
        float degrees;
        std::vector<std::string> expected;
    };
    // Two rows 1 2 3 / 4 5 6 with the head at the top-left value.
    const Row rows[] = {
        {"Quarter", 90, {"0 0 0 0 0 0", "0 0 0 0 0 0", "0 4 1 0 0 0", "0 5 2 0 0 0", "0 6 3 0 0 0", "0 0 0 0 0 0"}},
        {"Half", 180, {"0 0 0 0 0 0", "6 5 4 0 0 0", "3 2 1 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0"}},
        {"ThreeQuarters",
         270,
         {"0 0 3 6 0 0", "0 0 2 5 0 0", "0 0 1 4 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The head at (1, 1) has two columns to its right, so M = 4 and the head moves to (2, 2).
        // At 90 degrees the 4 below the head goes to its left and the 2 on its right goes below
        // it. With a code that replaces the marker, the 1 would become (2 + 4) / 2 = 3.
        const SprinklerGrid store = RotateDataGrid(Grid(2, 3, {1, 2, 3, 4, 5, 6}, 1, 1, "0"), r.degrees);
        EXPECT_EQ(store.DataRows, 4);
        EXPECT_FLOAT_EQ(store.HeadRow, 2);
        EXPECT_EQ(Picture(store), r.expected);
    }
}

TEST(RotateDataGrid, ReplacesMarkerOnEntry)
{
    const SprinklerGrid store = RotateDataGrid(Grid(3, 3, {1, 2, 3, 4, 9999, 6, 7, 8, 10}, 2, 2, "2"), 0);
    EXPECT_FLOAT_EQ(store.DataGrid(2, 2), 5); // (2 + 4 + 6 + 8) / 4
}

TEST(RotateDataGrid, GuardedFailures)
{
    struct Row {
        const char* name;
        float value;
        float headRow;
        int code;
    };
    const Row rows[] = {
        {"ValueBeyondSixteenBits", 40000, 1, ErrOverflow},
        {"HeadFarOutsideGrid", 1, 3000, ErrOverflow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The first value lies at the head when headRow is 1. Only code \"0\" lets the 40000 reach
        // the sixteen-bit check; a replacing code would first turn it into the mean of its
        // neighbours, 1.
        const SprinklerGrid store = Grid(2, 2, {r.value, 1, 1, 1}, r.headRow, 1, "0");
        EXPECT_EQ(ErrorOf([&] { RotateDataGrid(store, 0); }), r.code);
    }
}

// Found by the fuzzer as slow units: a record of 999 intervals makes a grid of
// 2002 × 2002 points of which only those within 60 intervals hold values.
// Expanded and turned, it must give exactly what the same values give in the
// smallest grid that holds them, point for point around the head.
TEST(RotateDataGrid, ProfileOfManyIntervalsTurnsLikeItsValues)
{
    struct Row {
        const char* name;
        Slot slot;
        float arcDegrees;
        float rotation;
    };
    const Row rows[] = {{"Full30", Slot::FullCircle, 360, 30},
                        {"PartCircle270Turned100", Slot::PartCircle, 270, 100},
                        {"Half45", Slot::HalfCircle, 180, -45}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const float end = row.arcDegrees * PiValue / 180;
        // 999 is the largest count three digits can state. The heads lie at N + 1 across, 1000
        // against 61, so points are matched by their offset from the head, not by index.
        SprinklerGrid big = BuildRadialGrid(Record("999"), row.slot, 0, end, false);
        SprinklerGrid small = BuildRadialGrid(Record(" 60"), row.slot, 0, end, false);
        ASSERT_EQ(big.DataRows, row.slot != Slot::HalfCircle ? 2002 : 1001);
        const int br = static_cast<int>(big.HeadRow), bc = static_cast<int>(big.HeadCol);
        const int sr = static_cast<int>(small.HeadRow), sc = static_cast<int>(small.HeadCol);
        for (int i = 1; i <= small.DataRows; ++i)
            for (int j = 1; j <= small.DataCols; ++j)
                ASSERT_EQ(big.DataGrid(br + i - sr, bc + j - sc), small.DataGrid(i, j)) << i << "," << j;

        // A trace of a value in the far corner: the small grid is turned
        // point by point everywhere, while it still rounds to nothing.
        small.DataGrid(1, 1) = 0.01f;
        big = RotateDataGrid(big, row.rotation);
        small = RotateDataGrid(small, row.rotation);
        // Turned grids are square with the head at half their size, so one offset serves for rows
        // and columns. Points of the big grid that fall outside the small one must be zero.
        const int bh = big.DataRows / 2, sh = small.DataRows / 2;
        for (int i = 0; i <= big.DataRows; ++i) {
            for (int j = 0; j <= big.DataCols; ++j) {
                const int si = i - bh + sh, sj = j - bh + sh;
                const float expected = small.DataGrid.InBounds(si, sj) && si <= small.DataRows && sj <= small.DataCols
                                           ? small.DataGrid(si, sj)
                                           : 0.0f;
                // The head's position differs, so the interpolation weights may
                // differ in their last bits.
                ASSERT_NEAR(big.DataGrid(i, j), expected, 1) << i << "," << j;
            }
        }
    }
}

// A grid of one can with the head at its corner (code "0", head at 0.5, 0.5)
// rounds both distances to the edges to 0; turned, it still holds its can,
// around the head, at every angle (found by the data-grid fuzzer).
TEST(RotateDataGrid, OneCanAtItsCornerKeepsTheCan)
{
    for (float degrees : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 315.0f}) {
        SCOPED_TRACE(degrees);
        const SprinklerGrid turned = RotateDataGrid(Grid(1, 1, {400}, 0.5f, 0.5f, "0"), degrees);
        ASSERT_EQ(turned.DataRows, 2);
        ASSERT_EQ(turned.DataCols, 2);
        EXPECT_FLOAT_EQ(turned.HeadRow, 1);
        // The can lies half a step from the head both ways, so a square turn gives four points 100
        // each. After 180 degrees some of these have index 0, which is why the sum takes in the
        // ring. At other angles the interpolation weights need not add up to 1, hence the wide
        // tolerance.
        float sum = 0;
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 2; ++j)
                sum += turned.DataGrid(i, j);
        // Square turns spread the can over the four points around it exactly.
        if (std::fmod(degrees, 90.0f) == 0)
            EXPECT_FLOAT_EQ(sum, 400);
        else
            EXPECT_NEAR(sum, 400, 40);
    }
}

TEST(RotateDataGrid, EmptyGridStaysEmpty)
{
    const SprinklerGrid store = RotateDataGrid(SprinklerGrid{}, 45); // no rows, no grid
    EXPECT_EQ(store.DataRows, 0);
    EXPECT_EQ(store.DataCols, 0);
    // Points 0 and 1 can be read and hold zero even though the counts are 0.
    EXPECT_FLOAT_EQ(store.DataGrid(0, 0), 0);
    EXPECT_FLOAT_EQ(store.DataGrid(1, 1), 0);
}

} // namespace
