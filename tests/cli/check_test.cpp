// velmora-cli check, run as the real program.
#include <string>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "tests/cli/cli_support.h"
#include "tests/test_support.h"

namespace {

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data/";

} // namespace

// The bundled full-circle test is clean; the same test stating 6 gpm recovers
// only about 69 % of it and exits 1 with the mass-balance warning.
TEST(CheckCommand, WarnsOfAStatedFlowTheCansDidNotCatch)
{
    RunResult clean = RunCli({"check", kSamples + "FULL1.DT1"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_NE(clean.out.find("no warnings"), std::string::npos) << clean.out;

    TempDir dir;
    SprinklerGrid grid = ReadDataGridFile(kSamples + "FULL1.DT1");
    grid.Profile.FlowRate = "6";
    WriteDataGridRaw(grid, dir.File("FULL6.DT1"));
    RunResult text = RunCli({"check", dir.File("FULL6.DT1")});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("mass-balance: the cans caught 4.13 gpm of the stated 6.00 gpm (68.8 % recovered"),
              std::string::npos)
        << text.out;

    RunResult json = RunCli({"check", dir.File("FULL6.DT1"), "--json"});
    EXPECT_EQ(json.status, 1);
    const Json report = ParseJson(json.out);
    EXPECT_EQ(report["file"].text, dir.File("FULL6.DT1"));
    EXPECT_EQ(report["record"].kind, Json::Null);
    EXPECT_EQ(report["stated_flow"].number, 6);
    EXPECT_NEAR(report["caught_flow"].number, 4.13, 0.01);
    EXPECT_NEAR(report["recovered"].number, 0.688, 0.001);
    ASSERT_EQ(report["warnings"].items.size(), 1u);
    EXPECT_EQ(report["warnings"].items[0]["check"].text, "mass-balance");
}

// Every record of a library without --record, one with it; the faulty record
// alone carries warnings.
TEST(CheckCommand, ChecksEveryRecordOfALibrary)
{
    TempDir dir;
    ProfileRecord good = ReadLibraryRecord(kSamples + "SAMPLE.PRF", 1);
    ProfileRecord bad = good;
    bad.PointCount = "0";
    WriteLibraryFile(dir.File("TWO.PRF"), {good, bad});

    RunResult all = RunCli({"check", dir.File("TWO.PRF"), "--json"});
    EXPECT_EQ(all.status, 1) << all.err;
    const Json records = ParseJson(all.out);
    ASSERT_EQ(records.items.size(), 2u);
    EXPECT_EQ(records.items[0]["record"].number, 1);
    EXPECT_TRUE(records.items[0]["warnings"].items.empty());
    ASSERT_EQ(records.items[1]["warnings"].items.size(), 1u);
    EXPECT_EQ(records.items[1]["warnings"].items[0]["check"].text, "points");

    RunResult first = RunCli({"check", dir.File("TWO.PRF"), "--record", "1"});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(first.out.find("record 2"), std::string::npos);
}

// 2 when the checks cannot run (with the reader's message naming the file),
// as for a command line it cannot understand.
TEST(CheckCommand, ExitsTwoWhenTheFileCannotBeRead)
{
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"check", dir.File("GONE.DT1")}, dir.File("GONE.DT1") + ": File not found"},
        {{"check", dir.Write("BAD.DT1", "21,21\n")}, dir.File("BAD.DT1") + " is not a Grid file"},
        {{"check", kSamples + "SAMPLE.PRF", "--record", "99"}, "SAMPLE.PRF: Bad record number"},
        // A library without one whole record has nothing to check.
        {{"check", dir.Write("EMPTY.PRF", "")}, dir.File("EMPTY.PRF") + ": Bad record number"},
        {{"check", dir.Write("CUT.PRF", ReadFileBytes(kSamples + "SAMPLE.PRF").substr(0, 499))},
         dir.File("CUT.PRF") + ": Bad record length"},
        {{"check", dir.Write("EOF.PRF", "\x1a")}, dir.File("EOF.PRF") + ": Bad record length"},
        {{"check", kSamples + "FULL1.DT1", "--record", "1"}, "--record is for a library"},
    };
    for (const auto& c : cases) {
        RunResult run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// A file whose size line does not fit its values, or a flow no sprinkler
// gives, is warned of: the reader takes such a file without complaint.
TEST(CheckCommand, WarnsOfAGridThatDoesNotFitItsSizeLineAndOfAnImpossibleFlow)
{
    TempDir dir;
    const std::string full = ReadFileBytes(kSamples + "FULL1.DT1");
    // 3 x 3 over the 21 x 21 values: the header lines after the values are values.
    const std::string small = "3,3,5" + full.substr(full.find('\r'));
    SprinklerGrid grid = ReadDataGridFile(kSamples + "FULL1.DT1");
    grid.Profile.FlowRate = "1e300";
    WriteDataGridRaw(grid, dir.File("FLOW.DT1"));
    grid.Profile.FlowRate = "1000";
    WriteDataGridRaw(grid, dir.File("LARGE.DT1"));
    const struct {
        std::string file;
        std::vector<std::string> checks; // the warnings expected, besides others
        int status;
    } cases[] = {
        {dir.Write("SMALL.DT1", small), {"size", "fields"}, 1},
        {dir.File("FLOW.DT1"), {"flow"}, 1},
        {dir.File("LARGE.DT1"), {}, 1}, // the mass balance warns, the flow is possible
        {kSamples + "FULL1.DT1", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const RunResult run = RunCli({"check", c.file, "--json"});
        EXPECT_EQ(run.status, c.status) << run.err;
        std::vector<std::string> found;
        const Json report = ParseJson(run.out);
        for (const Json& w : report["warnings"].items)
            if (w["check"].text == "size" || w["check"].text == "fields" || w["check"].text == "flow")
                found.push_back(w["check"].text);
        EXPECT_EQ(found, c.checks) << run.out;
    }
    const RunResult text = RunCli({"check", dir.File("SMALL.DT1")});
    EXPECT_NE(text.out.find("size: the file holds 431 lines after its 3 x 3 values"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("fields: the model (\"0\") and tested-by (\"0\") fields read as numbers"),
              std::string::npos)
        << text.out;
}
