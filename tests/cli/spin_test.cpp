// velmora-cli spin, run as the real program.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"
#include "datafiles/profile_prep.h"
#include "tests/cli/cli_support.h"
#include "tests/test_support.h"
#include "tests/turned_grid_check.h"

namespace {

const std::string kTurned = std::string(VELMORA_SOURCE_DIR) + "/samples/data/TURN270.DTA";

// The bundled turned test in a directory of its own.
std::string CopyOfTurnedTest(const TempDir& dir)
{
    std::filesystem::copy_file(kTurned, dir.File("TURN270.DTA"));
    return dir.File("TURN270.DTA");
}

} // namespace

// The grid turned back by the angle, the head marked, under the name ending in
// m; velmora-cli grid of the result shows that grid.
TEST(SpinCommand, WritesTheTurnedGridUnderTheModifiedName)
{
    TempDir dir;
    const std::string input = CopyOfTurnedTest(dir);
    RunResult run = RunCli({"spin", input, "90"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dir.File("TURN270.DTm") + "\n");

    SprinklerGrid expected = RotateDataGrid(ReadDataGridFile(input), 270);
    expected.DataGrid(static_cast<int>(expected.HeadRow), static_cast<int>(expected.HeadCol)) = 9999;
    EXPECT_TRUE(HoldsTurnedGrid(ReadDataGridFile(dir.File("TURN270.DTm")), expected));

    RunResult shown = RunCli({"grid", dir.File("TURN270.DTm"), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    Json grid = ParseJson(shown.out);
    EXPECT_EQ(grid["arc"].text, "270");
    EXPECT_GT(grid["head_row"].number, 0);
}

// Refuses to overwrite unless told to; --out names another file.
TEST(SpinCommand, OverwritesOnlyWithForce)
{
    TempDir dir;
    const std::string input = CopyOfTurnedTest(dir);
    dir.Write("TURN270.DTm", "old");
    RunResult refused = RunCli({"spin", input, "45"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_EQ(dir.Read("TURN270.DTm"), "old");

    EXPECT_EQ(RunCli({"spin", input, "45", "--force"}).status, 0);
    EXPECT_NE(dir.Read("TURN270.DTm"), "old");

    RunResult other = RunCli({"spin", input, "45", "--out", dir.File("other.dtm")});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(dir.Read("other.dtm"), dir.Read("TURN270.DTm"));
}

TEST(SpinCommand, RefusesBadCommandLinesAndMissingFiles)
{
    TempDir dir;
    const std::string input = CopyOfTurnedTest(dir);
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"spin", input}, 2},
        {{"spin", input, "361"}, 2},
        {{"spin", input, "-1"}, 2},
        {{"spin", input, "4.5"}, 2},
        {{"spin", input, "90", "--out", input}, 1}, // would replace what it reads
        {{"spin", dir.File("NONE.DTA"), "90"}, 1},
    };
    for (const Case& c : cases) {
        RunResult run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "nothing written";
}

// A grid of one can with its head at the can's corner: turned, the profile
// and spin both keep the can (the turned grid used to have no points, while
// spin wrote one).
TEST(SpinCommand, OneCanAtItsCornerKeepsItsCanTurned)
{
    TempDir dir;
    dir.Write("ONE.DT0", "1,1,1\r\n0\r\nH\r\n01/02/93\r\ntwo\r\nAcme\r\n 45\r\n 3.2\r\n60\r\nh3\r\nh4\r\n#4\r\n"
                         "400\r\n360\r\nh5\r\nR50\r\nLab\r\nnote\r\n0.5,0.5\r\n");
    const std::string input = dir.File("ONE.DT0");

    RunResult shown = RunCli({"profile", input, "0", "--slot", "3", "--rotate", "45", "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    Json profile = ParseJson(shown.out);
    EXPECT_EQ(profile["rows"].number, 2);
    EXPECT_EQ(profile["cols"].number, 2);

    // Spun to 315 degrees it is turned by 45, as the profile shows it.
    RunResult spun = RunCli({"spin", input, "315"});
    ASSERT_EQ(spun.status, 0) << spun.err;
    const SprinklerGrid expected = RotateDataGrid(ReadDataGridFile(input), 45);
    EXPECT_TRUE(HoldsTurnedGrid(ReadDataGridFile(dir.File("ONE.DTm")), expected));
}
