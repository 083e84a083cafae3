/*
 * Checks a whole analysis run, from placed heads to figures, SC window and picture, and then the
 * wording of the SC line. A Layout writes a data file and fills a store that refers to it; the job
 * tests pass that store and a scripted host to RunAnalysisJob, then compare the result with what
 * the store now holds. Outcomes come by separate routes: host messages report a failed fill,
 * result messages carry remarks, and status texts show which steps were reached. The SC line cases
 * call SCText directly and need no run.
 */
#include "draw/analysis_job.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/units.h"
#include "draw/grid_drawing.h"
#include "draw/results_picture.h"
#include "editing/results_text.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// A 5 × 5 catch-can test of 1-foot spacing, `value` everywhere but the head's marker.
std::string UniformGridFile(int value)
{
    std::string text =
        "5,5,1\r\n1\r\nHDR1\r\n01/02/93\r\nheader two\r\nAcme\r\n 45\r\n 3.2\r\n60\r\nh3\r\nh4\r\n#4\r\n";
    // The 25 values run through the 5 × 5 grid one line at a time, so index 12 = 2 × 5 + 2 is the
    // centre point, where the marker 9999 stands in place of a rate.
    for (int i = 0; i < 25; ++i)
        text += (i == 12 ? "9999" : std::to_string(value)) + "\r\n";
    return text + "360\r\nh5\r\nR50\r\nLab\r\nnote\r\n";
}

PlacedHead FullCircle(const std::string& file, float x, float y)
{
    PlacedHead h;
    h.X = x;
    h.Y = y;
    h.Slot = Slot::FullCircle;
    h.EndAngle = 2 * PiValue;
    h.DataFile = file;
    h.Radius = 2;
    h.RunPercent = 100;
    return h;
}

// A 12 × 10 field with a filled square over its top-left corner and heads of
// the given files.
struct Layout {
    Store store;
    ScriptedHost host;
    TempDir dir;

    explicit Layout(const std::vector<std::string>& files)
    {
        dir.Write("UNI.DT1", UniformGridFile(60));
        store.DataDir = dir.Path();
        store.GridWidth = store.LayoutWidth = 12;
        store.GridHeight = store.LayoutHeight = 10;
        LoadEnglishUnits(store.Units);
        // Four vertices, then the closing point, which repeats the first, then style 0, a filled
        // one. Only a filled outline takes points out of the area, and (1, 1) lies strictly inside
        // this one.
        store.Polygons = {Polygon{{PointS{0, 0}, PointS{3, 0}, PointS{3, 3}, PointS{0, 3}}, PointS{0, 0}, 0}};
        store.Heads.resize(files.size());
        // Heads stand 3 units apart on row 6, at x = 4, 7 and 10 for three files, clear of the
        // square, which ends at 3.
        for (std::size_t i = 0; i < files.size(); ++i)
            store.Heads[i] = FullCircle(files[i], 4.0f + 3.0f * static_cast<float>(i), 6);
    }
};

// Gives texts.size() when the text is absent, so comparing the result with the size tests that a
// step never ran.
std::size_t IndexOf(const std::vector<std::string>& texts, const std::string& text)
{
    return static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

TEST(AnalysisJob, RunsEveryStepInOrderAndLeavesTheResultsInTheStore)
{
    Layout l({"UNI.DT1", "UNI.DT1", "UNI.DT1"});
    Canvas picture;
    AnalysisRequest request;
    request.SCArea = 4;
    request.ResultsPicture = &picture;

    const AnalysisJobResult result = RunAnalysisJob(l.store, l.host, request);

    ASSERT_TRUE(result.Filled) << l.host.LastMessage();
    EXPECT_TRUE(l.host.messages.empty());
    // Each progress text is shown, and pending events run, before its step.
    const std::vector<std::string>& status = l.host.statusTexts;
    const std::size_t filling = IndexOf(status, "Filling Grid...");
    const std::size_t remaining = IndexOf(status, "Sprinklers Remaining:  3");
    const std::size_t stats = IndexOf(status, "Calculating Stats...");
    const std::size_t densogram = IndexOf(status, "Creating Densogram...");
    EXPECT_LT(filling, remaining);
    EXPECT_LT(remaining, stats);
    EXPECT_LT(stats, densogram);
    // Being last also proves that the text was found, as a missing one would give size(). The
    // three smaller indexes before it are then real positions too.
    EXPECT_EQ(densogram, status.size() - 1);
    EXPECT_GE(l.host.pumps, 6);

    // The area from the drawing: the square's points are outside.
    EXPECT_EQ(l.store.AppRate(1, 1), -1);
    EXPECT_GE(l.store.AppRate(6, 6), 0);
    // Counts from 1, leaving out row 0 and column 0. A rate of 0 still counts, since it is a point
    // inside the area that gets no water; only -1 means outside.
    long counted = 0;
    for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 12; ++i)
            counted += l.store.AppRate(i, j) >= 0 ? 1 : 0;

    const AnalysisFigures& f = result.Figures;
    EXPECT_EQ(f.CountedPoints, counted);
    EXPECT_EQ(f.Heads, 3);
    // The three heads differ only in position, so they make one kind.
    EXPECT_EQ(f.Kinds, 1);
    EXPECT_EQ(f.DistUniformity, l.store.DistUniformity);
    EXPECT_EQ(f.ChristiansenCU, l.store.ChristiansenCU);
    EXPECT_EQ(f.MeanRate, l.store.MeanRate);
    EXPECT_EQ(f.MaxRate, l.store.MaxRate);
    EXPECT_GT(f.MaxRate, 0);

    // Must stop the test when empty, because the lines below dereference the optional.
    ASSERT_TRUE(result.SC.has_value());
    EXPECT_EQ(result.SC->SchedCoeff, l.store.SchedCoeff);
    // An area of 4 at 1 foot a unit gives a window of 2 × 2 points.
    EXPECT_EQ(result.SC->Window, (SCWindow{l.store.SCWindowLeft, l.store.SCWindowTop, 2, 2}));
    EXPECT_TRUE(result.Messages.empty());

    // The results picture in its own view; the layout keeps its point size.
    EXPECT_EQ(picture.Width(), GridDrawingSize(l.store, ResultsGridView).width());
    EXPECT_EQ(l.store.CellPixels, 10);
    EXPECT_EQ(l.store.SavedCellPixels, 10);
    EXPECT_FALSE(picture.Persistent());
}

TEST(AnalysisJob, AWindowThatFitsNowhereGivesNoSC)
{
    Layout l({"UNI.DT1"});
    AnalysisRequest request;
    request.SCArea = 400; // 19 × 19 points, more than the field holds
    const AnalysisJobResult result = RunAnalysisJob(l.store, l.host, request);
    // A missing SC does not fail the job: the fill still counts as done and the reason comes back
    // as a message.
    ASSERT_TRUE(result.Filled);
    EXPECT_FALSE(result.SC.has_value());
    EXPECT_EQ(l.store.SchedCoeff, -1) << "the reports print no SC either";
    ASSERT_EQ(result.Messages.size(), 1u);
    EXPECT_NE(result.Messages[0].find("19 x 19"), std::string::npos) << result.Messages[0];
    EXPECT_TRUE(l.host.messages.empty()) << "a remark, not a message box";
    // Without a picture there is no densogram to create.
    EXPECT_EQ(IndexOf(l.host.statusTexts, "Creating Densogram..."), l.host.statusTexts.size());
}

TEST(AnalysisJob, AFailedFillStopsTheJob)
{
    // Layout writes only UNI.DT1, so the first head has its data and the second names a file that
    // does not exist.
    Layout l({"UNI.DT1", "GONE.DT1"});
    AnalysisRequest request;
    request.SCArea = 4;
    const AnalysisJobResult result = RunAnalysisJob(l.store, l.host, request);
    EXPECT_FALSE(result.Filled);
    EXPECT_FALSE(l.host.messages.empty()) << "the fill reports its failure";
    EXPECT_FALSE(result.SC.has_value());
    EXPECT_EQ(IndexOf(l.host.statusTexts, "Calculating Stats..."), l.host.statusTexts.size());
}

// The SC line says when the window searched is smaller than the area asked:
// the largest the rule searches is 19 × 19 points.
TEST(ResultsText, TheSCLineNamesTheLargestWindowWhenItIsCapped)
{
    struct Row {
        const char* name;
        bool metric;
        float unitLength;
        int area, rows, columns;
        std::string text;
    };
    // The cap shows once one more column would fit: 20 × 19 = 380 points. Areas scale with the
    // square of the unit length: at 5 feet, 380 points need 9500 sq ft, under the 9999 asked, and
    // the window covers 361 × 25 = 9025. At 0.5 metres it covers 361 × 0.25 = 90.25.
    const Row rows[] = {
        {"FitsTheRule", false, 1, 100, 10, 10, " SC = 1.5"},
        {"JustBelowTheCap", false, 1, 379, 19, 19, " SC = 1.5"}, // 20 × 19 = 380 would not fit
        {"AtTheCap", false, 1, 380, 19, 19, " SC = 1.5 for 19 x 19 points (361 sq ft), the largest window searched"},
        {"FarBeyond", false, 1, 5000, 19, 19, " SC = 1.5 for 19 x 19 points (361 sq ft), the largest window searched"},
        {"FiveFeetAUnit", false, 5, 9999, 19, 19,
         " SC = 1.5 for 19 x 19 points (9025 sq ft), the largest window searched"},
        {"Metric", true, 0.5f, 500, 19, 19, " SC = 1.5 for 19 x 19 points (90.25 sq M), the largest window searched"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Store store;
        store.MetricMode = row.metric;
        if (row.metric)
            LoadMetricUnits(store.Units);
        store.UnitLength = row.unitLength;
        // SCWindow takes columns before rows, while SCText takes rows before columns.
        const SCFigures sc{1.5f, SCWindow{0, 0, row.columns, row.rows}};
        EXPECT_EQ(SCText(store, sc, row.rows, row.columns, row.area), row.text);
    }
    // With no SC the line gives only the reason, without the remark on the largest window,
    // although 5000 is over the cap.
    Store store;
    EXPECT_EQ(SCText(store, std::nullopt, 19, 19, 5000), " SC = n/a: no window of 19 x 19 points inside the area");
}

} // namespace
