/*
 * Checks how a rate becomes a shade and a shade becomes a colour. ShadeFactor turns the largest
 * rate into a scale, ScreenShade and ShadeValue apply it to a rate, and ScreenColour and
 * PaperColour turn the shade into red, green and blue. Shades run backwards: 0 is the strongest
 * colour, 255 is white.
 */
#include "analysis/shading.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>

namespace {

struct ShadeCase {
    std::string name;
    float v;
    float max;
    int screen; // ScreenShade
    int paper;  // ShadeValue
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const ShadeCase& row, std::ostream* os)
{
    *os << row.name;
}

class ShadeTest : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(ShadeTest, Shades)
{
    const ShadeCase& c = GetParam();
    float k = ShadeFactor(c.max);
    EXPECT_EQ(ScreenShade(c.v, k), c.screen);
    EXPECT_EQ(ShadeValue(c.v, k), c.paper);
}

// The shade is 255 - v * k, rounded. With a largest rate of 100, k is 2.55: a rate of 50 gives
// 127.5, so 128, and -1 gives 257.55, which paper keeps as 258 while the screen stops at 255.
INSTANTIATE_TEST_SUITE_P(Cases, ShadeTest,
                         ::testing::Values(ShadeCase{"MaxIsFullColour", 100, 100, 0, 0},
                                           ShadeCase{"ZeroIsWhite", 0, 100, 255, 255},
                                           ShadeCase{"HalfRoundsToEven", 50, 100, 128, 128},
                                           ShadeCase{"NoApplicationAnywhere", 0, 0, 255, 255},
                                           ShadeCase{"AboveMaxClampsAtZero", 300, 100, 0, 0},
                                           // On paper an outside point gives 255 + k: left undrawn.
                                           ShadeCase{"OutsidePoint", -1, 100, 255, 258}),
                         [](const auto& info) { return info.param.name; });

TEST(ShadeTest, Colours)
{
    ShadeRgb blue = ScreenColour(0);
    EXPECT_EQ(blue.red, 0);
    EXPECT_EQ(blue.green, 0);
    EXPECT_EQ(blue.blue, 255);
    ShadeRgb white = ScreenColour(255);
    EXPECT_EQ(white.red, 255);
    EXPECT_EQ(white.blue, 255);
    ShadeRgb black = PaperColour(0);
    EXPECT_EQ(black.red + black.green + black.blue, 0);
    ShadeRgb grey = PaperColour(128);
    EXPECT_EQ(grey.red, 128);
    EXPECT_EQ(grey.green, 128);
    EXPECT_EQ(grey.blue, 128);
    // The factor is 255 / max, so 51 gives 5; a largest rate of 0 must give 0 instead of dividing.
    EXPECT_FLOAT_EQ(ShadeFactor(0), 0);
    EXPECT_FLOAT_EQ(ShadeFactor(51), 5);
}

} // namespace
