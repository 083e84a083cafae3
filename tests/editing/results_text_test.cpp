/*
 * Pins the exact wording, rounding and spacing of the result texts and grid captions, first with
 * the store's initial units and then after LoadMetricUnits has switched the same store.
 */
#include "editing/results_text.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/store.h"
#include "core/units.h"
#include "editing/grid_caption.h"

namespace {

TEST(ResultsText, StatusTextAndRateLineInEachUnitSystem)
{
    // Fractions become whole percents, 0.638 to 64, and a negative uniformity keeps its sign.
    EXPECT_EQ(UniformityText(0.638f, 0.791f), "DU = 64% CU = 79%");
    EXPECT_EQ(UniformityText(0.0f, -0.41f), "DU = 0% CU = -41%");
    EXPECT_EQ(LowHalfText(0.786f), "DU lh = 79%");
    EXPECT_EQ(SCText(SCFigures{2.037f, {}}, 10, 10), " SC = 2.0");
    // Without figures the text names the window size that was asked for.
    EXPECT_EQ(SCText(std::nullopt, 7, 9), " SC = n/a: no window of 7 x 9 points inside the area");

    Store store;
    AnalysisFigures figures;
    figures.MinRate = 0.033f;
    figures.MeanRate = 0.1814f;
    figures.MaxRate = 0.302f;
    EXPECT_EQ(RateLineText(store, figures), "Appl Rate(In/Hr): Min 0.033, Mean 0.181, Max 0.302");
    // Metric rates have one decimal instead of three, so 0.04 shows as 0.0 and 0.46 as 0.5.
    LoadMetricUnits(store.Units);
    figures.MinRate = 0.04f;
    figures.MeanRate = 0.46f;
    figures.MaxRate = 12.64f;
    EXPECT_EQ(RateLineText(store, figures), "Appl Rate(mm/Hr): Min 0.0, Mean 0.5, Max 12.6");
}

TEST(ResultsText, GridCaptionInTheActiveLengthUnit)
{
    Store store;
    store.GridWidth = 90;
    store.GridHeight = 45;
    store.UnitLength = 2.5f;
    // Grid points times unit length: 90 x 2.5 is 225.0.
    EXPECT_EQ(GridSizeCaption(store), "&Grid Size: 225.0' x 112.5', 1 Unit = 2.5'");
    LoadMetricUnits(store.Units);
    store.UnitLength = 0.5f;
    EXPECT_EQ(GridSizeCaption(store), "&Grid Size: 45.0M x 22.5M, 1 Unit = 0.5M");
}

TEST(ResultsText, GridCaptionInGridUnits)
{
    Store store;
    store.GridWidth = 90;
    store.GridHeight = 45;
    store.UnitLength = 2.5f;
    EXPECT_EQ(GridUnitsCaption(store), "&Grid Size:  90 x  45, 1 Unit =  2.5'");
    LoadMetricUnits(store.Units);
    store.UnitLength = 0.5f;
    // This caption keeps the counts unmultiplied, and 0.5 loses its leading zero.
    EXPECT_EQ(GridUnitsCaption(store), "&Grid Size:  90 x  45, 1 Unit =  .5M");
}

} // namespace
