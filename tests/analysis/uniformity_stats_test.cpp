/*
 * Checks the uniformity figures of a field of application rates: the two uniformity ratios and the
 * lowest, mean and highest rate. Table rows and a metric case fill a Store and run ComputeStats on
 * it, which leaves its results in the same Store. A randomised test calls UniformityOfRates
 * directly and compares it with a plain sort. Rates are whole numbers in grid units, and a
 * negative one marks a point that does not count.
 */
#include "analysis/uniformity_stats.h"

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/store.h"

namespace {

struct StatsCase {
    std::string name;
    int width;
    int height;
    std::vector<int> counted; // points 1..width × 1..height, row by row
    float du;
    float cu;
    float mean; // grid units
    int min;
    int max;
    // The default -1 makes the border look like outside points. The row that sets 30000 here
    // expects the same figures as TenToFifty, so a border read by mistake would raise its mean and
    // maximum.
    int edgeValue = -1; // row 0 and column 0
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const StatsCase& row, std::ostream* os)
{
    *os << row.name;
}

// The table runs as Cases/StatsTest, after its instantiation prefix, while the plain TESTs below
// are listed as StatsTest; a filter on one name does not select the other.
class StatsTest : public ::testing::TestWithParam<StatsCase> {};

TEST_P(StatsTest, Figures)
{
    const StatsCase& c = GetParam();
    Store s;
    // The size goes in before ResetAppRate, which is handed nothing but the store.
    s.GridWidth = static_cast<std::int16_t>(c.width);
    s.GridHeight = static_cast<std::int16_t>(c.height);
    ResetAppRate(s);
    for (int i = 0; i <= c.width; ++i)
        s.Rates(i, 0) = static_cast<std::int16_t>(c.edgeValue);
    for (int j = 0; j <= c.height; ++j)
        s.Rates(0, j) = static_cast<std::int16_t>(c.edgeValue);
    // Points count from 1 and the vector from 0: at width 3, point (2, 2) reads element 1 * 3 + 2
    // - 1 = 4.
    for (int j = 1; j <= c.height; ++j)
        for (int i = 1; i <= c.width; ++i)
            s.Rates(i, j) = static_cast<std::int16_t>(c.counted[static_cast<std::size_t>((j - 1) * c.width + i - 1)]);
    ComputeStats(s);
    EXPECT_NEAR(s.DistUniformity, c.du, 1e-4);
    EXPECT_NEAR(s.ChristiansenCU, c.cu, 1e-4);
    // The default units hold 1000 grid units to one unit of rate, so a mean of 15 is stored as
    // 0.015. DU and CU are ratios and need no scale.
    EXPECT_FLOAT_EQ(s.MeanRate, c.mean / 1000.0f);
    EXPECT_FLOAT_EQ(s.MinRate, static_cast<float>(c.min) / 1000.0f);
    EXPECT_FLOAT_EQ(s.MaxRate, static_cast<float>(c.max) / 1000.0f);
}

// In TenToFifty the mean is 30 and the deviations 20 + 10 + 0 + 10 + 20 = 60 over a sum of 150, so
// CU is 0.6. A quarter of five points rounds down to one, the 10, so DU is 10 / 30. The minimum
// search begins at 30000, which stays the result when all values lie above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatsTest,
    ::testing::Values(
        StatsCase{"ZeroToThirty", 2, 2, {0, 10, 20, 30}, 0, 1 - 40.0f / 60.0f, 15, 0, 30},
        StatsCase{"TenToFifty", 5, 1, {10, 20, 30, 40, 50}, 10.0f / 30.0f, 1 - 60.0f / 150.0f, 30, 10, 50},
        StatsCase{"RowAndColumnZeroIgnored",
                  5,
                  1,
                  {10, 20, 30, 40, 50},
                  10.0f / 30.0f,
                  1 - 60.0f / 150.0f,
                  30,
                  10,
                  50,
                  30000},
        StatsCase{"AllEqual", 3, 3, {70, 70, 70, 70, 70, 70, 70, 70, 70}, 1, 1, 70, 70, 70},
        // Eight points, two in the low quarter: (5 + 15) / 2 over the mean of 40.
        StatsCase{
            "LowQuarterOfEight", 4, 2, {80, 5, 60, 15, 40, 50, 30, 40}, 10.0f / 40.0f, 1 - 140.0f / 320.0f, 40, 5, 80},
        StatsCase{"OutsidePointsNotCounted", 3, 2, {-1, 20, 20, 20, -1, 20}, 1, 1, 20, 20, 20},
        StatsCase{"MinimumStartsAt30000",
                  2,
                  2,
                  {31000, 32000, 31000, 32000},
                  31000.0f / 31500.0f,
                  1 - 2000.0f / 126000.0f,
                  31500,
                  30000,
                  32000},
        // Fewer than four points have no low quarter: DU 0, the rest as usual.
        StatsCase{"ThreePoints", 3, 1, {10, 20, 30}, 0, 1 - 20.0f / 60.0f, 20, 10, 30},
        StatsCase{"AllDry", 2, 2, {0, 0, 0, 0}, 0, 0, 0, 0, 0},
        // No counted point at all: every figure 0.
        StatsCase{"NothingIrrigated", 2, 2, {-1, -1, -1, -1}, 0, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// Metric units divide by 10 instead of 1000: 100 and 300 have a mean of 200, shown as 20.
TEST(StatsTest, MetricScale)
{
    Store s;
    LoadMetricUnits(s.Units);
    s.GridWidth = 2;
    s.GridHeight = 1;
    ResetAppRate(s);
    s.Rates(1, 1) = 100;
    s.Rates(2, 1) = 300;
    ComputeStats(s);
    EXPECT_FLOAT_EQ(s.MeanRate, 20.0f);
    EXPECT_FLOAT_EQ(s.MinRate, 10.0f);
    EXPECT_FLOAT_EQ(s.MaxRate, 30.0f);
}

// The low quarter and half are selected, not sorted: their means are those of
// the sorted values exactly, ties, the extremes of the 16-bit range and every
// length of the tail included.
TEST(StatsTest, SelectedLowValuesAreTheSortedOnes)
{
    // The fixed seed and the bare remainders, without a library distribution, repeat the same
    // values on every run, so a failing n can be reproduced.
    std::mt19937 rng(29);
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 1 to 300. Below 4 the quarter is empty, and at 1 the half is too.
        const int n = 1 + static_cast<int>(rng() % 300);
        // A spread of 3 gives just 32765 to 32767 and so many ties, 200 keeps to the top of the
        // range, and 32768 covers 0 to 32767. No value is negative, so all n points count.
        const int spread = round % 4 == 0 ? 3 : round % 4 == 1 ? 200 : 32768;
        std::vector<std::int16_t> values(static_cast<std::size_t>(n));
        for (std::int16_t& v : values)
            v = static_cast<std::int16_t>(32767 - static_cast<int>(rng() % static_cast<unsigned>(spread)));
        // These rounds have the full spread; the forced 0 puts a dry point among them.
        if (round % 8 == 2)
            values[rng() % values.size()] = 0;

        std::vector<std::int16_t> ascending = values;
        std::sort(ascending.begin(), ascending.end());
        double sum = 0;
        for (std::int16_t v : values)
            sum += v;
        const double mean = sum / n;
        // An empty share gives 0, and so does a mean of 0, as when the single value is the forced
        // 0. The division is done in double and rounded to float once, because the results are
        // compared for exact equality.
        auto low = [&](std::size_t count) {
            double total = 0;
            for (std::size_t k = 0; k < count; ++k)
                total += ascending[k];
            return count == 0 || mean == 0 ? 0.0f : static_cast<float>(total / static_cast<double>(count) / mean);
        };
        // This copy shows whether the selection reordered the caller's values.
        const std::vector<std::int16_t> given = values;
        const UniformityFigures f = UniformityOfRates(values, 1000, true);
        EXPECT_EQ(values, given) << "the values are left as they were";
        EXPECT_EQ(f.DistUniformity, low(values.size() / 4)) << "n = " << n;
        EXPECT_EQ(f.DULowHalf, low(values.size() / 2)) << "n = " << n;
        // The minimum is capped at 30000: with a spread of 200 all values are at least 32568, and
        // 30 is expected.
        EXPECT_EQ(f.MinRate, static_cast<float>(std::min<int>(ascending.front(), 30000)) / 1000);
        EXPECT_EQ(f.MaxRate, static_cast<float>(ascending.back()) / 1000);
    }
}

} // namespace
