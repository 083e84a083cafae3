/*
 * Checks the low-half uniformity and the histogram of application rates on small hand-worked
 * grids. FieldOf builds a Store, CountedRates picks the values that count, and the function under
 * test reduces them to figures compared with results worked out by hand. Row and column 0 hold a
 * marker value, so a selection that wrongly included them would shift the results.
 */
#include "analysis/rate_distribution.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store.h"

namespace {

// The values in counted run row by row from point (1, 1) and must number at least width * height,
// as the indexing is unchecked. With width 3, point (2, 2) reads index 4.
Store FieldOf(int width, int height, const std::vector<int>& counted, int edge)
{
    Store s;
    s.GridWidth = static_cast<std::int16_t>(width);
    s.GridHeight = static_cast<std::int16_t>(height);
    ResetAppRate(s);
    for (int i = 0; i <= width; ++i)
        s.Rates(i, 0) = static_cast<std::int16_t>(edge);
    for (int j = 0; j <= height; ++j)
        s.Rates(0, j) = static_cast<std::int16_t>(edge);
    for (int j = 1; j <= height; ++j)
        for (int i = 1; i <= width; ++i)
            s.Rates(i, j) = static_cast<std::int16_t>(counted[static_cast<std::size_t>((j - 1) * width + i - 1)]);
    return s;
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct LowHalfCase {
    std::string name;
    int width;
    int height;
    std::vector<int> counted;
    float duLh;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LowHalfCase.
inline void PrintTo(const LowHalfCase& row, std::ostream* os)
{
    *os << row.name;
}

class LowHalfTest : public ::testing::TestWithParam<LowHalfCase> {};

TEST_P(LowHalfTest, MeanOfTheLowestHalfOverTheMean)
{
    const LowHalfCase& c = GetParam();
    // Row and column 0 hold a large value that must not count.
    const Store s = FieldOf(c.width, c.height, c.counted, 30000);
    EXPECT_NEAR(LowHalfDistUniformity(CountedRates(s)), c.duLh, 1e-5);
}

// In OutsidePointsNotCounted, dropping both -1 values leaves 20, 20, 40, 40: low half 20, mean 30.
INSTANTIATE_TEST_SUITE_P(Cases, LowHalfTest,
                         ::testing::Values(
                             // n = 4, m = 15: the two smallest (0 + 10) / 2 = 5.
                             LowHalfCase{"ZeroToThirty", 2, 2, {30, 0, 20, 10}, 5.0f / 15.0f},
                             // n = 5, ⌊5 / 2⌋ = 2: (10 + 20) / 2 over 30.
                             LowHalfCase{"OddCountTakesTheFloor", 5, 1, {50, 10, 40, 20, 30}, 15.0f / 30.0f},
                             LowHalfCase{"AllEqual", 3, 1, {70, 70, 70}, 1},
                             LowHalfCase{"OutsidePointsNotCounted", 3, 2, {-1, 20, 40, 20, -1, 40}, 20.0f / 30.0f},
                             LowHalfCase{"OnePointHasNoLowHalf", 1, 1, {25}, 0},
                             LowHalfCase{"AllDry", 2, 1, {0, 0}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(RateHistogram, ClassesFromZeroToTheLargestWithTheLowQuarterMarked)
{
    // Eight values; the largest, 80, falls into the last of four classes of 20.
    const Store s = FieldOf(4, 2, {80, 5, 60, 15, 40, 20, 30, 40}, -1);
    const RateHistogram h = HistogramOf(CountedRates(s), 4);
    // A value on a boundary belongs to the upper class: 5, 15 | 20, 30 | 40, 40 | 60, 80.
    EXPECT_EQ(h.Counts, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(h.Largest, 80);
    EXPECT_DOUBLE_EQ(h.ClassWidth, 20);
    EXPECT_EQ(h.LowQuarterLimit, 15); // the two smallest: 5 and 15

    // With a largest value of 0 the class width is 0, and both points are expected in the first
    // class.
    const RateHistogram dry = HistogramOf(CountedRates(FieldOf(2, 1, {0, 0}, -1)), 4);
    EXPECT_EQ(dry.Counts, (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(dry.ClassWidth, 0);
    // Empty input still yields the requested number of classes.
    EXPECT_EQ(HistogramOf({}, 3).Counts, (std::vector<int>{0, 0, 0}));
}

} // namespace
