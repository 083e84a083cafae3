#include "datafiles/grid_spin.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"
#include "datafiles/profile_prep.h"
#include "datafiles/sprinkler_search.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

struct StepCase {
    const char* name;
    int angle, step, expected;
};
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}
class StepSpinAngleTest : public ::testing::TestWithParam<StepCase> {};

// A 9 × 9 grid of falling catches, the marker at the head (5, 5).
SprinklerGrid TestGrid(const std::string& code)
{
    SprinklerGrid g;
    g.DataRows = g.DataCols = 9;
    g.DataCode = code;
    g.DataGrid.Resize(0, 10, 0, 10, 0.0f);
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            g.DataGrid(i, j) = static_cast<float>(10 * i + j);
    g.DataGrid(5, 5) = 9999;
    g.HeadRow = g.HeadCol = 5;
    g.DataMax = 99;
    return g;
}

} // namespace

TEST_P(StepSpinAngleTest, WrapsPast360AndBelow0)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(StepSpinAngle(c.angle, c.step), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepSpinAngleTest,
                         ::testing::Values(StepCase{"ClockwiseFrom360", 360, 1, 1},
                                           StepCase{"ClockwiseTo360", 359, 1, 360},
                                           StepCase{"CounterFrom0", 0, -1, 359}, StepCase{"CounterTo0", 1, -1, 0},
                                           StepCase{"Plain", 45, 1, 46}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Spinning to an angle turns back by it (RotateDataGrid by 360 - angle) and
// marks the head again, unless the code states the head position.
TEST(SpinGrid, TurnsBackByTheAngleAndMarksTheHead)
{
    for (int angle : {0, 90, 135, 360}) {
        SprinklerGrid expected = RotateDataGrid(TestGrid("1"), static_cast<float>(360 - angle));
        expected.DataGrid(5, 5) = 9999; // M = 10, the head at (5, 5)
        EXPECT_EQ(SpinGrid(TestGrid("1"), angle), expected) << angle;
    }
    SprinklerGrid stated = TestGrid("9");
    stated.DataGrid(5, 5) = 55;
    EXPECT_EQ(SpinGrid(stated, 90), RotateDataGrid(stated, 270)) << "no marker put in for code 9";
    EXPECT_NE(SpinGrid(stated, 90).DataGrid(5, 5), 9999);
}

// A three-quarter test, spun and saved as the Modify File window saves it, is
// what the sprinkler search then offers the part-circle slot: the original
// (its name does not end in "m") is not.
TEST(SpinGrid, TheSavedTurnedGridIsOfferedToThePartCircleSlot)
{
    TempDir dir;
    SprinklerGrid test = TestGrid("1");
    test.Profile.Arc = "270";
    test.Profile.TestMinutes = "60";
    const std::string original = dir.File("PART.DT1");
    WriteDataGridRaw(test, original);
    ScriptedHost host;

    SearchRequest partCircle;
    partCircle.SearchArc = 0;
    EXPECT_TRUE(SearchDataDirectory(dir.Path(), partCircle, host).Grids.empty());

    const std::string saved = ModifiedGridName(original);
    ASSERT_TRUE(WriteDataGrid(SpinGrid(ReadDataGridFile(original), 45), host, saved)) << host.LastMessage();
    const SearchResult found = SearchDataDirectory(dir.Path(), partCircle, host);
    ASSERT_EQ(found.Grids.size(), 1u);
    EXPECT_EQ(found.Grids[0].Entry.DataFile.TrimRight(), "PART.DTm");
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
}
