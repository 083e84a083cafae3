/*
 * Checks the figures table as text and the rate distribution as pixels. The drawing test uses the
 * geometry that DrawRateDistribution returns to find the plot, then counts pixels of a given
 * colour within a band of columns, so it depends on no fixed plot position.
 */
#include "draw/distribution_picture.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/units.h"

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

TEST(FiguresTable, EveryFigureWithItsUnitAndTheSCAsFound)
{
    Store store;
    LoadEnglishUnits(store.Units);
    AnalysisFigures f;
    f.CountedPoints = 7739;
    f.MeanRate = 0.181f;
    f.MinRate = 0.033f;
    f.MaxRate = 0.302f;
    f.DistUniformity = 0.638f;
    f.DistUniformityLH = 0.792f;
    f.ChristiansenCU = 0.791f;
    // These seven rows are the same whatever the SC state; the SC row comes last. Shares are
    // rounded to whole percents, so 0.638 reads 64%, and both 0.792 and 0.791 read 79%.
    const Table common = {{"Points", "7739"},     {"Mean", "0.181 In/Hr"},   {"Min", "0.033 In/Hr"},
                          {"Max", "0.302 In/Hr"}, {"DU low quarter", "64%"}, {"DU low half", "79%"},
                          {"CU", "79%"}};
    auto with = [&](const std::string& sc) {
        Table t = common;
        t.emplace_back("SC", sc);
        return t;
    };
    EXPECT_EQ(FiguresTable(store, f, SCState{}), with("not computed"));
    EXPECT_EQ(FiguresTable(store, f, SCState{true, SCFigures{2.04f, SCWindow{3, 40, 10, 10}}, 10, 10}),
              with("2.0 (window 10 x 10 points at 3, 40)"));
    EXPECT_EQ(FiguresTable(store, f, SCState{true, std::nullopt, 7, 7}),
              with("n/a: no window of 7 x 7 points inside the area"));

    // Metric rates show one decimal where the English ones show three. Row 1 is the mean.
    LoadMetricUnits(store.Units);
    f.MeanRate = 4.6f;
    EXPECT_EQ(FiguresTable(store, f, SCState{})[1], (std::pair<std::string, std::string>{"Mean", "4.6 mm/Hr"}));
}

TEST(DistributionPicture, LowQuarterBarsInTheirColourAndTheCumulativeShareRisingToAll)
{
    Store store;
    LoadEnglishUnits(store.Units);
    // 20 values: four dry-ish ones in the first class, the rest spread above.
    std::vector<std::int16_t> values = {5, 6, 7, 8};
    // This adds 15 values, 300 to 1000 in steps of 50. With the four above and the extra 1000
    // below they make 20, so the low quarter is exactly five values.
    for (int v = 300; v <= 1000; v += 50)
        values.push_back(static_cast<std::int16_t>(v));
    values.push_back(1000);
    ASSERT_EQ(values.size(), 20u);
    Canvas canvas;
    const DistributionGeometry g = DrawRateDistribution(store, values, canvas, 320, 180);
    ASSERT_EQ(canvas.Width(), 320);

    // The rows come from g whichever canvas is passed, so another canvas must be drawn at the same
    // size. PlotBottom itself is left out.
    auto countIn = [&](const Canvas& c, QRgb colour, int x1, int x2) {
        int n = 0;
        for (int x = x1; x <= x2; ++x)
            for (int y = g.PlotTop; y < g.PlotBottom; ++y)
                n += c.PixelAt(x, y) == colour ? 1 : 0;
        return n;
    };
    auto count = [&](QRgb colour, int x1, int x2) { return countIn(canvas, colour, x1, x2); };
    // The bands below stop short of the class edges, so a neighbouring bar is not counted.
    const int classWidth = (g.PlotRight - g.PlotLeft) / DistributionClasses;
    // The low quarter (the five smallest: 5..8 and 300) begins in the first classes.
    EXPECT_GT(count(LowQuarterColour, g.PlotLeft + 1, g.PlotLeft + classWidth - 2), 0);
    EXPECT_EQ(count(HistogramColour, g.PlotLeft + 1, g.PlotLeft + classWidth - 2), 0);
    EXPECT_GT(count(HistogramColour, g.PlotRight - classWidth + 1, g.PlotRight - 1), 0);
    // The curve ends at every point, level with the top of the plot.
    EXPECT_EQ(canvas.PixelAt(g.PlotRight, g.PlotTop), CumulativeColour);

    // Without a counted point there is nothing to show but the axes.
    Canvas empty;
    const DistributionGeometry e = DrawRateDistribution(store, {}, empty, 320, 180);
    EXPECT_EQ(countIn(empty, HistogramColour, e.PlotLeft, e.PlotRight), 0);
}

} // namespace
