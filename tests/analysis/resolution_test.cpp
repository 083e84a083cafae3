/*
 * Doubles and halves the resolution of small rate grids and compares the results with values
 * worked out by hand. Doubling puts a new point midway between each pair of neighbours, and
 * halving keeps the points at even positions. Both change the store in place, so each test sets
 * the grid sizes, resets the rates, fills them and only then converts. A rate of -1 marks a point
 * outside the field.
 */
#include "analysis/resolution.h"

#include <gtest/gtest.h>

#include "core/store.h"

namespace {

// A 2 × 1 field: 100, 200, outside along the top; 0, 400, 300 along the bottom.
Store SmallField()
{
    Store s;
    // Sizes count steps between points, so width 2 and height 1 give 3 × 2 points.
    s.GridWidth = 2;
    s.GridHeight = 1;
    ResetAppRate(s);
    s.Rates(0, 0) = 100;
    s.Rates(1, 0) = 200;
    s.Rates(2, 0) = -1;
    s.Rates(0, 1) = 0;
    s.Rates(1, 1) = 400;
    s.Rates(2, 1) = 300;
    return s;
}

TEST(ResolutionTest, DoublingInterpolatesBetweenThePoints)
{
    Store s = SmallField();
    DoubleResolution(s);
    EXPECT_EQ(s.GridWidth, 4);
    EXPECT_EQ(s.GridHeight, 2);
    // The bounds reach one point beyond 0 to 4 and 0 to 2, making room for the outside ring.
    EXPECT_EQ(s.Rates.FirstLow(), -1);
    EXPECT_EQ(s.Rates.FirstHigh(), 5);
    EXPECT_EQ(s.Rates.SecondHigh(), 3);
    const Array2D<std::int16_t>& n = s.Rates;
    // The old points at the even positions, the outside one still outside.
    EXPECT_EQ(n(0, 0), 100);
    EXPECT_EQ(n(2, 0), 200);
    EXPECT_EQ(n(4, 0), -1);
    EXPECT_EQ(n(2, 2), 400);
    // Midpoints across and down; an outside neighbour counts as 0.
    EXPECT_EQ(n(1, 0), 150);
    EXPECT_EQ(n(3, 0), 100);
    EXPECT_EQ(n(0, 1), 50);
    EXPECT_EQ(n(2, 1), 300);
    EXPECT_EQ(n(4, 1), 150);
    EXPECT_EQ(n(1, 2), 200);
    EXPECT_EQ(n(3, 2), 350);
    // Centres from the four midpoints around them: (50 + 300 + 150 + 200) / 4 = 175,
    // (300 + 150 + 100 + 350) / 4 = 225.
    EXPECT_EQ(n(1, 1), 175);
    EXPECT_EQ(n(3, 1), 225);
    // The ring around the field is outside.
    EXPECT_EQ(n(-1, 1), -1);
    EXPECT_EQ(n(5, 1), -1);
    EXPECT_EQ(n(2, 3), -1);
}

TEST(ResolutionTest, MeansRoundHalfToEven)
{
    Store s;
    s.GridWidth = 2;
    s.GridHeight = 0;
    ResetAppRate(s);
    s.Rates(0, 0) = 1;
    s.Rates(1, 0) = 2;
    s.Rates(2, 0) = 4;
    DoubleResolution(s);
    EXPECT_EQ(s.Rates(1, 0), 2); // 1.5
    EXPECT_EQ(s.Rates(3, 0), 3); // 3
    // The old points now lie at 0, 2 and 4, so halving leaves 5, 0, 4. The new midpoint of 5 and 0
    // is 2.5, which tells rounding to even (2) from rounding up (3); 1.5 gives 2 either way.
    s.Rates(0, 0) = 5;
    s.Rates(2, 0) = 0;
    HalveResolution(s);
    DoubleResolution(s);
    EXPECT_EQ(s.Rates(1, 0), 2); // 2.5
}

TEST(ResolutionTest, HalvingRestoresTheGridExactly)
{
    Store s;
    s.GridWidth = 7;
    s.GridHeight = 5;
    ResetAppRate(s);
    for (int x = 0; x <= 7; ++x)
        for (int y = 0; y <= 5; ++y)
            s.Rates(x, y) = static_cast<std::int16_t>((x * 37 + y * 101) % 13 == 0 ? -1 : x * 311 + y * 97);
    // A copy taken before the loop, since both passes work on the same store.
    const Array2D<std::int16_t> before = s.Rates;
    for (int times = 1; times <= 2; ++times) {
        for (int i = 0; i < times; ++i)
            DoubleResolution(s);
        EXPECT_EQ(s.GridWidth, 7 << times);
        for (int i = 0; i < times; ++i)
            HalveResolution(s);
        EXPECT_EQ(s.GridWidth, 7);
        EXPECT_EQ(s.GridHeight, 5);
        EXPECT_EQ(s.Rates, before);
    }
}

} // namespace
