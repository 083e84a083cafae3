#include "analysis/sched_coeff.h"

#include <ostream>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/store.h"

namespace {

struct SizeCase {
    std::string name;
    float side;
    int area;
    int width;
    int height;
    int rows;
    int columns;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const SizeCase& row, std::ostream* os)
{
    *os << row.name;
}

class SCWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SCWindowSizeTest, LargestBlockThatFits)
{
    const SizeCase& c = GetParam();
    SCWindowSize w = ComputeSCWindowSize(c.side, c.area, c.width, c.height);
    EXPECT_EQ(w.rows, c.rows);
    EXPECT_EQ(w.columns, c.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SCWindowSizeTest,
    ::testing::Values(SizeCase{"Area50", 1, 50, 30, 30, 7, 7}, SizeCase{"Area100", 1, 100, 30, 30, 10, 10},
                      SizeCase{"Area110TallField", 1, 110, 20, 30, 11, 10},
                      SizeCase{"Area110SquareField", 1, 110, 30, 30, 11, 10},
                      SizeCase{"Area110WideField", 1, 110, 30, 20, 10, 11}, SizeCase{"Area3", 1, 3, 30, 30, 2, 2},
                      SizeCase{"Area2WideField", 1, 2, 30, 20, 2, 2}, SizeCase{"Area361", 1, 361, 30, 30, 19, 19},
                      SizeCase{"Area5000", 1, 5000, 30, 30, 19, 19},
                      // Half-metre divisions: 50 m² hold 200 cells of 0.25 m².
                      SizeCase{"MetricArea50", 0.5f, 50, 30, 30, 14, 14}),
    [](const auto& info) { return info.param.name; });

Store UniformField(int width, int height, std::int16_t value)
{
    Store s;
    s.GridWidth = static_cast<std::int16_t>(width);
    s.GridHeight = static_cast<std::int16_t>(height);
    ResetAppRate(s);
    for (int x = 0; x <= width; ++x)
        for (int y = 0; y <= height; ++y)
            s.Rates(x, y) = value;
    return s;
}

TEST(ComputeSCTest, FindsTheDriestWindowWithoutOutsidePoints)
{
    Store s = UniformField(10, 10, 100);
    // A dry patch holding an outside point: no window around it counts.
    s.Rates(2, 2) = 20;
    s.Rates(3, 2) = 20;
    s.Rates(2, 3) = 20;
    s.Rates(3, 3) = -1;
    // A wetter patch without one is the driest window.
    for (int x = 6; x <= 7; ++x)
        for (int y = 6; y <= 7; ++y)
            s.Rates(x, y) = 40;
    s.MeanRate = 0.1f;
    const SCResult sc = ComputeSC(s, 4);
    ASSERT_TRUE(sc.Found.has_value());
    EXPECT_EQ(sc.Found->Window, (SCWindow{6, 6, 2, 2}));
    EXPECT_FLOAT_EQ(sc.Found->SchedCoeff, 0.1f / 0.04f);
    // The store holds the same SC for the reports.
    EXPECT_EQ(s.SCWindowWidth, 2);
    EXPECT_EQ(s.SCWindowHeight, 2);
    EXPECT_EQ(s.SCWindowLeft, 6);
    EXPECT_EQ(s.SCWindowTop, 6);
    EXPECT_FLOAT_EQ(s.SchedCoeff, 0.1f / 0.04f);
}

TEST(ComputeSCTest, FirstOfEqualWindowsWinsAndRowZeroCounts)
{
    Store s = UniformField(12, 8, 100);
    s.Rates(0, 0) = 10; // row and column 0 belong to windows
    s.Rates(9, 5) = 10;
    s.MeanRate = 0.1f;
    ComputeSC(s, 9); // 3 × 3
    EXPECT_EQ(s.SCWindowLeft, 0);
    EXPECT_EQ(s.SCWindowTop, 0);
    EXPECT_FLOAT_EQ(s.SchedCoeff, 0.1f / (810.0f / 9.0f / 1000.0f));
}

struct SCCase {
    std::string name;
    std::int16_t value;
    float mean;
    float sc;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const SCCase& row, std::ostream* os)
{
    *os << row.name;
}

class ComputeSCValueTest : public ::testing::TestWithParam<SCCase> {};

TEST_P(ComputeSCValueTest, Coefficient)
{
    const SCCase& c = GetParam();
    Store s = UniformField(20, 20, c.value);
    s.MeanRate = c.mean;
    // An SC of an earlier area, to be replaced.
    s.SchedCoeff = 7;
    s.SCWindowLeft = 3;
    s.SCWindowTop = 4;
    s.SCWindowWidth = s.SCWindowHeight = 2;
    const SCResult sc = ComputeSC(s, 25);
    EXPECT_EQ(sc.Size.rows, 5);
    EXPECT_EQ(sc.Size.columns, 5);
    if (c.sc < 0) {
        // No window: no SC in the result, none in the store for the reports.
        EXPECT_EQ(sc.Found.has_value(), false);
        EXPECT_EQ(s.SchedCoeff, -1);
        EXPECT_EQ((SCWindow{s.SCWindowLeft, s.SCWindowTop, s.SCWindowWidth, s.SCWindowHeight}), SCWindow{});
    } else {
        ASSERT_TRUE(sc.Found.has_value());
        EXPECT_FLOAT_EQ(sc.Found->SchedCoeff, c.sc);
        EXPECT_EQ(sc.Found->Window, (SCWindow{0, 0, 5, 5}));
        EXPECT_FLOAT_EQ(s.SchedCoeff, c.sc);
        EXPECT_EQ((SCWindow{s.SCWindowLeft, s.SCWindowTop, s.SCWindowWidth, s.SCWindowHeight}), sc.Found->Window);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputeSCValueTest,
                         ::testing::Values(SCCase{"Uniform", 250, 0.25f, 1},
                                           // Wetter than the starting 9000 everywhere: still the real driest.
                                           SCCase{"UniformAbove9000", 12000, 12, 1},
                                           SCCase{"DriestAverageZero", 0, 0.5f, 0},
                                           SCCase{"EveryWindowOutside", -1, 0.45f, -1}),
                         [](const auto& info) { return info.param.name; });

TEST(ComputeSCTest, WindowLargerThanTheField)
{
    Store s = UniformField(3, 3, 100);
    s.MeanRate = 0.1f;
    const SCResult sc = ComputeSC(s, 100);
    EXPECT_EQ(sc.Found.has_value(), false);
    EXPECT_EQ(sc.Size.rows, 10); // the window searched, for the message
    EXPECT_EQ(sc.Size.columns, 10);
    EXPECT_EQ(s.SchedCoeff, -1);
}

} // namespace
