#include "draw/rate_legend.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "analysis/shading.h"
#include "analysis/uniformity_stats.h"
#include "core/units.h"
#include "draw/results_picture.h"

namespace {

// A 4 × 4 field whose counted points hold `low` and then steps of `step`
// (row 0 and column 0 hold `low` too), analysed in the given units.
struct Analysed {
    Store store;
    AnalysisFigures figures;
};
Analysed AnalysedField(bool metric, int low, int step)
{
    Analysed a;
    Store& s = a.store;
    if (metric)
        LoadMetricUnits(s.Units);
    else
        LoadEnglishUnits(s.Units);
    s.GridWidth = 4;
    s.GridHeight = 4;
    ResetAppRate(s);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            s.Rates(i, j) = static_cast<std::int16_t>(i == 0 || j == 0 ? low : low + step * ((i + j) % 3));
    ComputeStats(s);
    a.figures.MinRate = s.MinRate;
    a.figures.MeanRate = s.MeanRate;
    a.figures.MaxRate = s.MaxRate;
    return a;
}

struct LegendCase {
    std::string name;
    bool metric;
    int low;
    int step;
    std::optional<float> sc;
    std::string unit;
    std::vector<std::string> marks;
    std::optional<std::string> scText;
};
inline void PrintTo(const LegendCase& row, std::ostream* os)
{
    *os << row.name;
}

class LegendTest : public ::testing::TestWithParam<LegendCase> {};

// Values (i + j) % 3 over the 16 counted points: five 0s, five 1s, six 2s.
TEST_P(LegendTest, LabelsAndShades)
{
    const LegendCase& c = GetParam();
    const Analysed a = AnalysedField(c.metric, c.low, c.step);
    const RateLegend legend = RateLegendOf(a.store, a.figures, c.sc);
    EXPECT_EQ(legend.Unit, c.unit);
    EXPECT_EQ(legend.Top, c.low + 2 * c.step);
    std::vector<std::string> texts;
    for (const LegendMark& m : legend.Marks)
        texts.push_back(m.Text);
    EXPECT_EQ(texts, c.marks);
    EXPECT_EQ(legend.SC, c.scText);

    Canvas canvas;
    const LegendGeometry g = DrawRateLegend(a.store, legend, canvas);
    canvas.SetFont("MS Sans Serif", 8);
    const int textHeight = static_cast<int>(std::ceil(canvas.TextHeight(QStringLiteral("0"))));
    EXPECT_EQ(canvas.Width(), g.Width);
    // Never shorter than its minimum ramp, level with the field's rows.
    EXPECT_EQ(g.RampTop, 29);
    EXPECT_EQ(g.RampBottom, 29 + MinimumRampPixels);
    auto rampAt = [&](int row) { return canvas.PixelAt((LegendRampLeft + LegendRampRight) / 2, row).value_or(0); };
    EXPECT_EQ(rampAt(g.RampTop), qRgb(0, 0, 255)) << "the largest value, pure blue";
    EXPECT_EQ(rampAt(g.RampBottom), qRgb(255, 255, 255)) << "0, white";
    const float k = ShadeFactor(static_cast<float>(legend.Top));
    const int span = g.RampBottom - g.RampTop;
    for (std::size_t m = 0; m < legend.Marks.size(); ++m) {
        const int row = g.TickRows[m];
        // The ramp beside each tick has the densogram's shade of its value,
        // to within a row of the ramp.
        const int want = ScreenShade(static_cast<float>(legend.Marks[m].Value), k);
        EXPECT_NEAR(qRed(rampAt(row)), want, 255.0 / span + 1) << legend.Marks[m].Text;
        EXPECT_EQ(canvas.PixelAt(LegendRampRight + 2, row).value_or(0), qRgb(0, 0, 0)) << "tick of " << texts[m];
        if (m > 0) {
            EXPECT_GE(g.LabelTops[m] - g.LabelTops[m - 1], textHeight + LegendLabelGap) << "labels apart: " << texts[m];
        }
        EXPECT_GE(g.LabelTops[m], 0);
        EXPECT_LT(g.LabelTops[m] + 10, g.Height);
    }
    // The SC key: a dark red box below the ramp, only with an SC.
    bool red = false;
    for (int y = g.RampBottom + 2; y < g.Height; ++y)
        for (int x = 0; x < LegendLabelLeft; ++x)
            red = red || canvas.PixelAt(x, y) == SCRectangleColour;
    EXPECT_EQ(red, c.sc.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Units, LegendTest,
    ::testing::Values(
        // English: 0.100, 0.200, 0.300 in/hr; the mean (5 × 100 + 5 × 200 + 6 × 300) / 16.
        LegendCase{"English",
                   false,
                   100,
                   100,
                   std::nullopt,
                   "In/Hr",
                   {"Max 0.300", "Mean 0.206", "Min 0.100", "0.000"},
                   std::nullopt},
        LegendCase{
            "MetricWithSC", true, 100, 100, 1.4f, "mm/Hr", {"Max 30.0", "Mean 20.6", "Min 10.0", "0.0"}, "SC 1.4"},
        // A dry point: the minimum is the foot of the ramp, named once; the
        // mean lies close to the maximum and its label is moved clear of it.
        LegendCase{"DryPointNoSC",
                   false,
                   0,
                   400,
                   std::nullopt,
                   "In/Hr",
                   {"Max 0.800", "Mean 0.425", "Min 0.000"},
                   std::nullopt},
        // A minimum just above 0 on a small field: its label and the foot's
        // are moved apart, a gap between them.
        LegendCase{"MinimumNearZero",
                   false,
                   10,
                   400,
                   std::nullopt,
                   "In/Hr",
                   {"Max 0.810", "Mean 0.435", "Min 0.010", "0.000"},
                   std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(ResultsImage, ThePictureAtTheLeftAndTheLegendBesideIt)
{
    Analysed a = AnalysedField(false, 100, 100);
    Canvas picture;
    DrawResultsPicture(a.store, picture);
    Canvas legend;
    DrawRateLegend(a.store, RateLegendOf(a.store, a.figures, std::nullopt), legend);
    ASSERT_GT(legend.Height(), picture.Height()) << "a 4-row field is lower than the legend's shortest ramp";

    const QImage joined = ResultsImage(picture.Image(), legend.Image());
    ASSERT_EQ(joined.size(), QSize(picture.Width() + legend.Width(), legend.Height()));
    EXPECT_EQ(joined.copy(0, 0, picture.Width(), picture.Height()), picture.Image());
    EXPECT_EQ(joined.copy(picture.Width(), 0, legend.Width(), legend.Height()), legend.Image());
    EXPECT_EQ(joined.pixel(3, legend.Height() - 1), qRgb(255, 255, 255)) << "white below the picture";
}

} // namespace
