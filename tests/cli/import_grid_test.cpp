// velmora-cli import-grid, run as the real program on spreadsheets written here.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"
#include "tests/cli/cli_support.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data/";

// The readings of a data-grid file as a lab's spreadsheet holds them: a byte
// order mark, semicolons and decimal commas, the distances along the first
// row and column.
std::string LabSpreadsheet(const SprinklerGrid& grid)
{
    std::string csv = "\xEF\xBB\xBF"
                      "ft";
    for (int col = 1; col <= grid.DataCols; ++col)
        csv += ";" + std::to_string((col - 1) * 5);
    csv += "\r\n";
    for (int row = 1; row <= grid.DataRows; ++row) {
        csv += std::to_string((row - 1) * 5);
        for (int col = 1; col <= grid.DataCols; ++col) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(grid.DataGrid(row, col)));
            std::string cell = buf;
            for (char& c : cell)
                if (c == '.')
                    c = ',';
            csv += ";\"" + cell + "\"";
        }
        csv += "\r\n";
    }
    return csv;
}

// FULL1.DT1's header as options.
std::vector<std::string> Full1Options()
{
    return {"--spacing",   "5",
            "--minutes",   "60",
            "--flow",      "4.2",
            "--arc",       "360",
            "--maker",     "Velmora Demo Rotors",
            "--model",     "VR48",
            "--nozzle",    "#8 std angle",
            "--pressure",  "50",
            "--tested-by", "Velmora Test Lab",
            "--date",      "04/18/95",
            "--note",      "SYN1"};
}

std::vector<std::string> ImportArgs(const std::string& csv, const std::string& out, std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"import-grid", csv, "--out", out};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

// A lab's spreadsheet of FULL1.DT1's readings imports to a file whose figures
// in a layout equal those of FULL1.DT1.
TEST(ImportGridCommand, ALabsSpreadsheetGivesTheFiguresOfTheBundledTest)
{
    const SprinklerGrid full1 = ReadDataGridFile(kSamples + "FULL1.DT1");
    TempDir dir;
    fs::copy(kSamples, dir.Path(), fs::copy_options::recursive);
    const std::string csv = dir.Write("full1 readings.csv", LabSpreadsheet(full1));

    RunResult run = RunCli(ImportArgs(csv, dir.File("IMP1.DT1"), Full1Options()));
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(run.out, dir.File("IMP1.DT1") + "\n") << "the test-data checks find nothing to warn of";
    EXPECT_EQ(run.err, "");

    // SAMPLE.LYT with its full-circle head on the imported file.
    std::string layout = ReadFileBytes(dir.File("SAMPLE.LYT"));
    const std::size_t at = layout.find("\"FULL1.DT1   \"");
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, 14, "\"IMP1.DT1    \"");
    dir.Write("IMPORTED.LYT", layout);

    RunResult original = RunCli({"analyze", dir.File("SAMPLE.LYT"), "--json", "--sc", "100"});
    RunResult imported = RunCli({"analyze", dir.File("IMPORTED.LYT"), "--json", "--sc", "100"});
    ASSERT_EQ(original.status, 0) << original.err;
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, original.out);
}

// Every bad input is named with its file, row and column, and nothing is written.
TEST(ImportGridCommand, RefusesBadInputAndWritesNothing)
{
    TempDir dir;
    const std::string csv = dir.Write("bad.csv", "0,1,2\n3,9999,\n");
    RunResult run = RunCli(ImportArgs(csv, dir.File("BAD.DT1"), {"--spacing", "5", "--minutes", "60"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "velmora-cli: " + csv + ": row 2, column 3: the cell is blank; a can that caught nothing reads 0\n");
    EXPECT_FALSE(fs::exists(dir.File("BAD.DT1")));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left either";

    // The command line itself.
    const std::string good = dir.Write("good.csv", "0,1\n9999,2\n");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } usage[] = {
        {{"import-grid", good, "--out", dir.File("A.DT1"), "--minutes", "60"}, "--spacing is missing"},
        {{"import-grid", good, "--out", dir.File("A.DT5"), "--spacing", "5", "--minutes", "60"},
         "an English grid with the head marked by 9999 is a .DT1 file"},
        {{"import-grid", good, "--out", dir.File("A.DT1"), "--spacing", "5", "--minutes", "60", "--units", "metric",
          "--head", "1,1"},
         "a metric grid with the head stated is a .DT9 file"},
        {{"import-grid", good, "--out", dir.File("A.DT1"), "--spacing", "5", "--minutes", "60", "--model", "LONGER"},
         "the model holds at most 5 characters"},
        {{"import-grid", good, "--out", dir.File("A.DT1"), "--spacing", "5", "--minutes", "60", "--depth-units", "cm"},
         "--depth-units takes catch, inches or mm"},
    };
    for (const auto& u : usage) {
        RunResult r = RunCli(u.args);
        EXPECT_EQ(r.status, 2) << u.says;
        EXPECT_NE(r.err.find(u.says), std::string::npos) << r.err;
    }

    // Never onto the spreadsheet read, nor over a file without --force.
    const std::string same = dir.Write("SAME.DT1", "0,1\n9999,2\n");
    RunResult onto = RunCli(ImportArgs(same, dir.Path() + "/./SAME.DT1", {"--spacing", "5", "--minutes", "60"}));
    EXPECT_EQ(onto.status, 1);
    EXPECT_NE(onto.err.find("is the file read"), std::string::npos) << onto.err;
    const std::string kept = dir.Write("KEPT.DT1", "old");
    EXPECT_EQ(RunCli(ImportArgs(good, kept, {"--spacing", "5", "--minutes", "60"})).status, 1);
    EXPECT_EQ(ReadFileBytes(kept), "old");
    // (A grid this small warns that its pattern runs off it: exit status 1, written all the same.)
    RunResult forced = RunCli(ImportArgs(good, kept, {"--spacing", "5", "--minutes", "60", "--force"}));
    EXPECT_EQ(forced.out.substr(0, forced.out.find('\n')), kept) << forced.err;
    EXPECT_EQ(ReadDataGridFile(kept).HeadRow, 2.0f);
}

// The file is written and read back; the checks' warnings are printed and
// make the exit status 1, as check's do.
TEST(ImportGridCommand, PrintsTheChecksWarnings)
{
    const SprinklerGrid full1 = ReadDataGridFile(kSamples + "FULL1.DT1");
    TempDir dir;
    const std::string csv = dir.Write("full1.csv", LabSpreadsheet(full1));
    std::vector<std::string> options = Full1Options();
    options[5] = "6"; // --flow: more than the cans caught
    RunResult run = RunCli(ImportArgs(csv, dir.File("SIX.DT1"), options));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), dir.File("SIX.DT1") + "\n");
    EXPECT_NE(run.out.find("mass-balance: the cans caught 4.13 gpm of the stated 6.00 gpm"), std::string::npos)
        << run.out;
    const SprinklerGrid written = ReadDataGridFile(dir.File("SIX.DT1"));
    EXPECT_EQ(written.DataGrid, full1.DataGrid);
    EXPECT_EQ(written.Profile.FlowRate.Str(), "6      ");

    // The head stated instead of marked: a corner code, the position after the note.
    const std::string corner = dir.Write("corner.csv", "1;2;3\n4;5;6\n");
    RunResult stated = RunCli(ImportArgs(
        corner, dir.File("C.DT9"), {"--spacing", "0,5", "--minutes", "30", "--units", "metric", "--head", "1,2"}));
    EXPECT_EQ(stated.status, 2) << "--spacing is a plain decimal: " << stated.err;
    stated = RunCli(ImportArgs(corner, dir.File("C.DT9"),
                               {"--spacing", "0.5", "--minutes", "30", "--units", "metric", "--head", "1,2"}));
    EXPECT_NE(stated.status, 2) << stated.err;
    const SprinklerGrid c = ReadDataGridFile(dir.File("C.DT9"));
    EXPECT_EQ(c.DataCode, "9");
    EXPECT_EQ(c.HeadRow, 1.0f);
    EXPECT_EQ(c.HeadCol, 2.0f);
    EXPECT_EQ(c.DataGrid(2, 3), 6.0f);
}
