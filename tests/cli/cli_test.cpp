// velmora-cli and velmora-samples, run as real programs. Expected results are
// worked out here from the file formats themselves, not by calling the engine.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "core/errors.h"
#include "datafiles/settings_file.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Grids as the tests expect them

using Grid = std::vector<std::vector<double>>; // [row 0..][col 0..]: rows 1.., columns 1..

// A missing or null member has no items and gives an empty grid, which the size check in
// ExpectGridNear then reports. An item that is not a number counts as 0.
Grid GridOf(const Json& values)
{
    Grid g;
    for (const Json& row : values.items) {
        g.emplace_back();
        for (const Json& v : row.items)
            g.back().push_back(v.number);
    }
    return g;
}

// Compares a printed grid with the expected one; `tolerance(row, col)` gives
// the allowed difference at each point (rows and columns from 1).
template <class Tolerance>
void ExpectGridNear(const Grid& actual, const Grid& expected, Tolerance tolerance, const std::string& what)
{
    // The size checks guard the indexing below. A failed ASSERT leaves only this function; the
    // caller goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(actual[r].size(), expected[r].size()) << what << " row " << r + 1;
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            // A negative tolerance means that the point is not compared at all.
            // ExpectProfileOutput uses this for points on the edge of an arc.
            double allowed = tolerance(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
            if (allowed < 0)
                continue; // either value is right here
            EXPECT_NEAR(actual[r][c], expected[r][c], allowed) << what << " at row " << r + 1 << ", column " << c + 1;
        }
    }
}

// ---------------------------------------------------------------------------
// The bundled samples are exactly what velmora-samples writes

std::map<std::string, std::string> DirectoryContents(const std::string& dir)
{
    // The map sorts by name, so two directories can be compared whatever order the file system
    // lists them in. Subdirectories are passed over.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    return files;
}

// Lets the tool write into a temporary directory and compares the result with the bundled one,
// first the names and then the bytes.
TEST(SamplesTool, WritesTheBundledDataDirectoryByteForByte)
{
    TempDir out;
    std::string dir = out.File("data");
    RunResult run = RunProgram(VELMORA_SAMPLES_TOOL, {dir});
    ASSERT_EQ(run.status, 0) << run.err;

    auto made = DirectoryContents(dir);
    auto bundled = DirectoryContents(std::string(VELMORA_SOURCE_DIR) + "/samples/data");
    std::vector<std::string> madeNames, bundledNames;
    for (const auto& [name, bytes] : made)
        madeNames.push_back(name);
    for (const auto& [name, bytes] : bundled)
        bundledNames.push_back(name);
    // This has to stop the test on a difference: `bundled[name]` below would otherwise add an
    // empty entry for a name that is not there and compare against that.
    ASSERT_EQ(madeNames, bundledNames) << "run velmora-samples samples/data after changing the tool";
    // Comparing inside EXPECT_TRUE keeps the raw bytes of both files out of the failure message.
    for (const auto& [name, bytes] : made)
        EXPECT_TRUE(bytes == bundled[name]) << name << " differs from samples/data/" << name;

    // What the palette and the search rely on.
    for (const char* name : {"FULL1.DT1", "FULL5.DT5", "CORNER0.DT0", "ARC270.DTM", "HSTRIP.DTM", "FSTRIP.DT1",
                             "SAMPLE.PRF", "VELMORA.INI"})
        EXPECT_EQ(made.count(name), 1u) << name;
    // A library is a plain run of 500-byte records with no header, so its size must divide evenly.
    EXPECT_EQ(made["SAMPLE.PRF"].size() % 500, 0u);
}

// Reads the bundled files through the program itself. A member missing from the JSON reads as
// number 0, so the checks for more than 0 also catch an absent key.
TEST(SamplesTool, EveryBundledFileReadsBack)
{
    std::string dir = std::string(VELMORA_SOURCE_DIR) + "/samples/data";
    for (const char* name : {"FULL1.DT1", "FULL5.DT5", "CORNER0.DT0", "ARC270.DTM", "HSTRIP.DTM", "FSTRIP.DT1"}) {
        RunResult run = RunCli({"grid", dir + "/" + name, "--json"});
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        Json j = ParseJson(run.out);
        EXPECT_GT(j["head_row"].number, 0) << name;
        EXPECT_GT(j["head_col"].number, 0) << name;
        EXPECT_GT(j["max"].number, 0) << name;
    }
    // Record numbers start at 1, and the count follows from the file size alone. Slot 2 is used
    // for each record, whatever arc it was tested with.
    int records = static_cast<int>(fs::file_size(dir + "/SAMPLE.PRF") / 500);
    EXPECT_GE(records, 12);
    for (int r = 1; r <= records; ++r) {
        RunResult run = RunCli({"profile", dir + "/SAMPLE.PRF", std::to_string(r), "--slot", "2", "--json"});
        ASSERT_EQ(run.status, 0) << "record " << r << ": " << run.err;
        EXPECT_GT(ParseJson(run.out)["values"].items.size(), 2u);
    }
}

// Each palette slot of the bundled settings offers sprinklers of its own arc
// (the part-circle slot any other arc), strips only as data-grid files, and
// every entry loads.
TEST(SamplesTool, PaletteEntriesSuitTheirSlots)
{
    std::string dir = std::string(VELMORA_SOURCE_DIR) + "/samples/data";
    SettingsData settings = ReadSettingsFile(dir);
    EXPECT_FALSE(settings.MetricMode);
    std::string library = ReadFileBytes(dir + "/SAMPLE.PRF");
    // Indexed by slot. The 0 for slot 2 is no arc but a mark that sends the check at the end of
    // the loop to its other branch: anything except 90, 180 and 360.
    const int slotArcs[6] = {90, 180, 0, 360, 180, 360};
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const SprinklerList& list = settings.Lists[slot];
        // An empty list would leave no valid value for `Selected`, which must be an index into the
        // list.
        ASSERT_FALSE(list.Items.empty());
        EXPECT_GE(list.Selected, 0);
        EXPECT_LT(list.Selected, static_cast<int>(list.Items.size()));
        for (int i = 0; i < static_cast<int>(list.Items.size()); ++i) {
            const ListEntry& entry = settings.ListEntries(slot, i);
            std::string file = entry.DataFile.TrimRight();
            SCOPED_TRACE(file + " record " + std::to_string(entry.RecordNo));
            ASSERT_TRUE(fs::exists(dir + "/" + file));
            EXPECT_EQ(list.Items[i].size(), 53u) << "a palette line as the search builds it";
            int arc = 0;
            // A positive record number means an entry from the library; otherwise the entry is a
            // data-grid file of its own.
            if (entry.RecordNo > 0) {
                ASSERT_LT(slot, 4) << "strip slots take data-grid files only";
                // Record r starts at (r - 1) × 500, so record 3 starts at byte 1000. The arc is
                // the four characters at offset 115, the place where RecordBytes writes it too.
                std::size_t at = static_cast<std::size_t>(entry.RecordNo - 1) * 500;
                // Keeps the substr below inside the library when an entry names a record beyond
                // its end.
                ASSERT_LE(at + 500, library.size());
                arc = std::stoi(library.substr(at + 115, 4));
                RunResult run = RunCli({"profile", dir + "/" + file, std::to_string(entry.RecordNo), "--slot",
                                        std::to_string(slot), "--json"});
                EXPECT_EQ(run.status, 0) << run.err;
            } else {
                RunResult run = RunCli({"grid", dir + "/" + file, "--json"});
                ASSERT_EQ(run.status, 0) << run.err;
                arc = std::stoi(ParseJson(run.out)["arc"].text);
                if (arc < 360) {
                    EXPECT_EQ(file.back(), 'M') << "the search offers part-circle grids only in their saved form";
                }
                // The same file must also load through `profile`, where a data-grid file takes 0
                // in place of a record number.
                run = RunCli({"profile", dir + "/" + file, "0", "--slot", std::to_string(slot), "--json"});
                EXPECT_EQ(run.status, 0) << run.err;
            }
            if (slotArcs[slot] != 0) {
                EXPECT_EQ(arc, slotArcs[slot]);
            } else {
                EXPECT_TRUE(arc != 90 && arc != 180 && arc != 360) << arc;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// velmora-cli grid: data-grid files written here, read back by the program

struct GridFileCase {
    const char* name;
    const char* code;
    // How the values are separated: '\n' one per line, ',' a row per line with
    // commas, ' ' blanks with a line end after each row.
    char separator;
    int markers;     // 9999 cells placed at random (the last one counts)
    bool statesHead; // the code is "0" or "9": head position after the note line
    std::uint32_t seed;
};

// A generated file together with what the program should report for it. Both come from the same
// random draws in MakeGridFile, so they must be changed together.
struct GridFileText {
    std::string text;
    int cols = 0, rows = 0;
    double spacing = 0;
    Grid values;
    double headRow = 0, headCol = 0, max = 0;
    std::map<std::string, std::string> header; // JSON key → expected text
};

// The expected form of a header field: cut first, trimmed afterwards. The order matters, because
// the cut can leave a blank at the end that was inside the full text. "XR-2000b" cut to 5 gives
// "XR-20".
std::string Cut(const std::string& s, std::size_t width)
{
    std::string t = s.substr(0, std::min(s.size(), width));
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

// %g drops trailing zeros and keeps six significant digits. That is enough for the numbers used
// here: 499.75 needs five, and 9999 comes out without a decimal point.
std::string NumberText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Builds the file text line by line and notes the expected values on the way. The seed makes a
// case repeatable, though the standard leaves the algorithm of uniform_int_distribution to the
// library, so another platform may draw another grid. Text and expectation still agree, as neither
// is stored anywhere.
GridFileText MakeGridFile(const GridFileCase& c)
{
    std::mt19937 rng(c.seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    GridFileText f;
    f.cols = pick(1, 14);
    f.rows = pick(1, 14);
    // Leaves at least one ordinary cell beside up to two markers. A grid of 1 by 1 becomes 3
    // columns by 1 row.
    if (c.markers > 0 && f.cols * f.rows < 3)
        f.cols = 3;
    // Steps of a quarter from 0.25 to 10, which are exact in binary, so the test can compare the
    // spacing without a tolerance.
    f.spacing = pick(1, 40) / 4.0;
    f.values.assign(f.rows, std::vector<double>(f.cols));
    for (auto& row : f.values)
        for (double& v : row)
            v = pick(-8, 2000) / 4.0; // quarters are exact in a single
    // Two markers may land on the same cell, which then simply holds one.
    for (int m = 0; m < c.markers; ++m) {
        int r = pick(1, f.rows), col = pick(1, f.cols);
        f.values[r - 1][col - 1] = 9999;
    }
    // Scans in file order, so with several markers the one furthest on in the file gives the head,
    // not the one drawn last. Without a marker the head stays at 0, 0.
    for (int r = 1; r <= f.rows; ++r)
        for (int col = 1; col <= f.cols; ++col) {
            double v = f.values[r - 1][col - 1];
            if (v == 9999) {
                f.headRow = r;
                f.headCol = col;
            } else {
                // Markers do not count towards the maximum. It starts at 0, so a grid with only
                // negative values would be expected to report 0.
                f.max = std::max(f.max, v);
            }
        }

    // Header lines, some longer than their fields, with 8-bit text.
    const std::string manufacturer = "Brightwater Sample Irrigation Co"; // 32: keeps 20
    const std::string model = "XR-2000b";                                // keeps 5
    // The quotes and the backslash must be escaped in the JSON and come back unchanged through
    // ParseJson.
    const std::string nozzle = "#" + std::to_string(pick(1, 12)) + " \"std\" \\ angle";
    const std::string pressure = std::to_string(pick(20, 80)) + ".5 psi";
    const std::string flow = std::to_string(pick(1, 9)) + ".25";
    const std::string minutes = std::to_string(pick(10, 90));
    const std::string arc = std::to_string(pick(1, 360));
    // Two bytes above 0x7F and three trailing blanks: the expected text below has the characters
    // as UTF-8 and the blanks gone.
    const std::string tested = std::string("Caf\xE9 Lab \x80 tests") + "   ";
    const std::string date = "12/31/99";

    std::ostringstream out;
    // With the blank separator this line mixes both kinds, as in "7 5,2.5", so the reader has to
    // accept either between numbers.
    out << f.cols << (c.separator == ' ' ? " " : ",") << f.rows << "," << NumberText(f.spacing) << "\r\n";
    out << c.code << "\r\n";
    // Ten header lines follow the code. The reader finds fields by their place among them, the
    // date in the second and the manufacturer in the fourth, so a line added or dropped would
    // shift the rest.
    out << "HDR1 long line beyond ten\r\n"
        << date << "\r\n"
        << "third header\r\n";
    out << manufacturer << "\r\n" << pressure << "\r\n" << flow << "\r\n" << minutes << "\r\n";
    // One line ends with a bare line feed among others that end with CR LF. The nozzle comes right
    // after it and would be wrong if the reader missed that end.
    out << "h8\r\nh9\n" << nozzle << "\r\n";
    for (const auto& row : f.values) {
        // A blank or comma stands only between the values of a row, not after the last one. In the
        // one-per-line form each value ends its own line and the row gets no further line end.
        for (std::size_t i = 0; i < row.size(); ++i) {
            out << NumberText(row[i]);
            if (c.separator == '\n')
                out << "\r\n";
            else if (i + 1 < row.size())
                out << c.separator;
        }
        if (c.separator != '\n')
            out << "\r\n";
    }
    // Five lines follow the values, again known by position: the arc is the first, the model the
    // third and the tester the fourth.
    out << arc << "\r\n"
        << "t2\r\n"
        << model << "\r\n"
        << tested << "\r\n"
        << "note line\r\n";
    // Replaces the head found from a marker, since a stated position wins. It can lie between grid
    // points: a draw of 5 gives row 2.5.
    if (c.statesHead) {
        f.headRow = pick(1, 2 * f.rows) / 2.0;
        f.headCol = pick(1, 2 * f.cols) / 2.0;
        out << NumberText(f.headRow) << ", " << NumberText(f.headCol) << "\r\n";
    }
    f.text = out.str();

    // The widths are those of the fields the program keeps. The date is expected whole; its eight
    // characters are not cut.
    f.header = {{"manufacturer", Cut(manufacturer, 20)},
                {"model", Cut(model, 5)},
                {"nozzle", Cut(nozzle, 20)},
                {"pressure", Cut(pressure, 9)},
                {"flow_rate", Cut(flow, 7)},
                {"test_minutes", Cut(minutes, 4)},
                {"arc", Cut(arc, 4)},
                {"tested_by", "Caf\xC3\xA9 Lab \xE2\x82\xAC tests"}, // as UTF-8 after the JSON escapes
                {"test_date", date}};
    return f;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const GridFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridCommand : public ::testing::TestWithParam<GridFileCase> {};

// Prints one generated file twice, as JSON and as a table, and compares both with the same
// expected grid.
TEST_P(GridCommand, PrintsWhatTheFileHolds)
{
    const GridFileCase& c = GetParam();
    TempDir dir;
    GridFileText f = MakeGridFile(c);
    std::string path = dir.Write("TEST.DT1", f.text);

    RunResult run = RunCli({"grid", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The loop variable is unsigned on purpose: where char is signed, a byte above 0x7F would be
    // negative and pass the comparison.
    for (unsigned char ch : run.out)
        ASSERT_LT(ch, 0x80) << "the JSON is plain ASCII";
    Json j = ParseJson(run.out);

    EXPECT_EQ(j["cols"].number, f.cols);
    EXPECT_EQ(j["rows"].number, f.rows);
    EXPECT_EQ(j["spacing"].number, f.spacing);
    EXPECT_EQ(j["code"].text, c.code);
    EXPECT_EQ(j["head_row"].number, f.headRow);
    EXPECT_EQ(j["head_col"].number, f.headCol);
    EXPECT_EQ(j["max"].number, f.max);
    for (const auto& [key, text] : f.header)
        EXPECT_EQ(j[key].text, text) << key;
    // The expected grid still contains 9999 at the markers. The `grid` command must show them as
    // they stand, unlike `profile`, which puts a mean in their place.
    ExpectGridNear(
        GridOf(j["values"]), f.values, [](int, int) { return 0.0; }, c.name);

    // The readable table shows the same values, one row per line after "Values:".
    RunResult table = RunCli({"grid", path});
    ASSERT_EQ(table.status, 0) << table.err;
    // Starts just behind the heading; 8 is the length of "Values:" with its line feed.
    std::istringstream lines(table.out.substr(table.out.find("Values:\n") + 8));
    Grid shown;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        shown.emplace_back();
        for (double v; cells >> v;)
            shown.back().push_back(v);
    }
    ExpectGridNear(
        shown, f.values, [](int, int) { return 0.0; }, std::string(c.name) + " table");
}

// The last function turns the case name into the test name, so a name may hold only letters and
// digits and must be unique in the suite. Together the cases cover the three separators and heads
// that come from a marker, from a stated line or from nowhere.
INSTANTIATE_TEST_SUITE_P(Files, GridCommand,
                         ::testing::Values(GridFileCase{"EnglishOneValuePerLine", "1", '\n', 1, false, 11},
                                           GridFileCase{"TwoMarkersLaterWins", "4", ',', 2, false, 12},
                                           GridFileCase{"MetricCodeWithBlank", " 5", ' ', 1, false, 13},
                                           GridFileCase{"NoMarkerNoHead", "2", ',', 0, false, 14},
                                           GridFileCase{"CornerCodeStatesHead", "0", ' ', 0, true, 15},
                                           GridFileCase{"Code9StatedHeadBeatsMarker", "9", '\n', 1, true, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// velmora-cli profile: library records written here byte by byte

struct RecordSpec {
    // Two characters, the blank included. " 4" and " 5" change how the spacing below is read.
    std::string type = " 1";
    // A number as text, or for types " 4" and " 5" two raw bytes that form a count of hundredths.
    std::string spacingCode = "5";
    // Sets the size of the expanded grid: n gives n + 2 rows and columns for a quarter circle, and
    // twice that in a direction where the head has points on both sides.
    std::string pointCount = "10";
    std::string arc = "360";
    std::vector<std::string> radial; // 61 texts of up to 4 characters
};

// Puts `text` into the 500-byte record at `offset`, cut or padded to `width`.
void PutField(std::string& record, std::size_t offset, std::size_t width, const std::string& text)
{
    // Overwrites bytes in place and does not change the record's length, so offset plus width must
    // stay within the 500 bytes.
    for (std::size_t i = 0; i < width; ++i)
        record[offset + i] = i < text.size() ? text[i] : ' ';
}

// Starts from 500 blanks, so bytes between the fields stay blank. Offsets count from 0.
std::string RecordBytes(const RecordSpec& s)
{
    std::string r(500, ' ');
    PutField(r, 0, 20, "Brightwater Lab");
    PutField(r, 21, 8, "01/02/03");
    PutField(r, 36, 20, "Brightwater Rotors");
    PutField(r, 57, 5, "BR-9");
    PutField(r, 63, 20, "#9 std");
    PutField(r, 84, 9, "45");
    PutField(r, 99, 7, "3.5");
    PutField(r, 107, 2, s.spacingCode);
    PutField(r, 110, 4, "50");
    PutField(r, 115, 4, s.arc);
    PutField(r, 141, 4, "60");
    PutField(r, 187, 2, s.type);
    PutField(r, 190, 3, s.pointCount);
    // Sixty-one values of four characters, five bytes apart. The last starts at 194 + 5 × 60 = 494
    // and ends at 497, still inside the record. Values the record does not give are written as
    // "0".
    for (int i = 0; i < 61; ++i)
        PutField(r, 194 + 5 * i, 4, i < static_cast<int>(s.radial.size()) ? s.radial[i] : "0");
    return r;
}

// Radial catch values: whole numbers and some halves, which the expansion
// rounds to the even neighbour (12.5 to 12, 13.5 to 14); zero from `last` on.
std::vector<std::string> RadialTexts(std::uint32_t seed, int last)
{
    std::mt19937 rng(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < 61; ++i) {
        int v = i >= last ? 0 : std::uniform_int_distribution<int>(0, 300)(rng);
        // A half fits the four characters only below 100 ("12.5").
        bool half = i < last && i % 4 == 1;
        // The remainder keeps the whole part to two digits: at i = 1 a draw of 212 becomes "12.5".
        // Without it "212.5" would be cut to "212." by the field width.
        texts.push_back(half ? std::to_string(v % 100) + ".5" : std::to_string(v));
    }
    return texts;
}

constexpr double kPi = 3.141516; // the program's pi

// What `profile` should print. ExpandProfile or the data-grid test fills it, TurnQuarters may
// replace it with a turned one, and ExpectProfileOutput compares it with the real output.
struct ExpectedGrid {
    int cols = 0, rows = 0;
    double spacing = 0, headRow = 0, headCol = 0;
    int first = 1;                            // the first row and column printed
    Grid values;                              // rows first..rows, columns first..cols
    std::vector<std::vector<bool>> eitherWay; // points exactly on the edge of a part circle's arc
};

// The radial profile expanded for a head of `slot`, computed afresh from
// the library record layout and the expansion rules (double precision, atan2).
ExpectedGrid ExpandProfile(const RecordSpec& s, int slot, double arcDegrees, double lengthFactor)
{
    // Works in three steps: read the record's numbers, place the head in a grid that suits the
    // slot, then give each point a value from its distance to the head. `arcDegrees` matters only
    // for slot 2, and the arc stored in the record is not read here.
    ExpectedGrid e;
    int n = std::stoi(s.pointCount);
    std::vector<double> profile;
    // Rounding comes before the interpolation further down, so values between two radial points
    // are computed from whole numbers.
    for (const std::string& t : s.radial)
        profile.push_back(std::nearbyint(std::stod(t)));
    profile.resize(61, 0);
    // The two bytes are taken as unsigned, high byte first. A plain char could make a byte above
    // 127 negative.
    if (s.type == " 4" || s.type == " 5")
        e.spacing =
            (static_cast<unsigned char>(s.spacingCode[0]) * 256 + static_cast<unsigned char>(s.spacingCode[1])) / 100.0;
    else
        e.spacing = std::stod(s.spacingCode);
    // The grid starts as a quarter circle with the head in its first corner.
    e.cols = e.rows = n + 2;
    e.headRow = e.headCol = 1;
    // The head must be placed before the size is doubled. With n = 8 there are 10 columns at
    // first, so the head goes to column 9 and the grid grows to 20. Slot 1 widens only the
    // columns; slots above 1 get the same for the rows.
    if (slot != 0) {
        e.headCol = e.cols - 1;
        e.cols *= 2;
    }
    if (slot > 1) {
        e.headRow = e.rows - 1;
        e.rows *= 2;
    }
    // These make the offset zero at the head. With n = 8, column 9 gives -8 + 9 - 1 = 0.
    int rowOffset = slot > 1 ? -n : 0;
    int colOffset = slot != 0 ? -n : 0;
    e.values.assign(e.rows, std::vector<double>(e.cols, 0));
    e.eitherWay.assign(e.rows, std::vector<bool>(e.cols, false));
    int arc = static_cast<int>(std::nearbyint(arcDegrees));
    for (int i = 1; i <= e.rows; ++i) {
        for (int j = 1; j <= e.cols; ++j) {
            int dy = rowOffset + i - 1, dx = colOffset + j - 1;
            double dist = std::sqrt(double(dx * dx + dy * dy));
            double value = 0;
            // The factor converts the distance before it is compared with the radius, but the
            // profile is still read with the unconverted distance. For n = 6 the point 6 across
            // and 2 down lies at 6.32: with factor 1 it is outside and 0, with 0.3048 it counts as
            // 1.93 and gets about 0.68 of the value at 6.
            if (dist * lengthFactor <= n) {
                int k = static_cast<int>(std::floor(dist));
                double f = dist - k;
                // The last interval runs from 59 to 60, so `k + 1` stays within the 61 values. A
                // point at a distance of 60 or more gets 0 even when n is larger.
                if (k < 60)
                    value = profile[k] + (profile[k + 1] - profile[k]) * f;
            }
            // Only this slot cuts the circle down to an arc. Rows grow downwards, so the angle
            // runs clockwise as drawn, starting to the right of the head. With an arc of 120 a
            // point straight below, at 90, keeps its value, while one straight to the left, at
            // 180, gets 0.
            if (slot == 2) {
                double phi = std::atan2(double(i - e.headRow), double(j - e.headCol)) * 180 / std::numbers::pi;
                // atan2 gives -180 to 180. A point straight above the head comes out as -90 and
                // becomes 270.
                if (phi < 0)
                    phi += 360;
                // On the edge itself a tiny rounding difference decides whether the point belongs
                // to the arc, so the point is marked and ExpectProfileOutput passes over it.
                if (std::fabs(phi - arc) < 0.01)
                    e.eitherWay[i - 1][j - 1] = true;
                else if (phi > arc && phi != 0)
                    value = 0;
            }
            e.values[i - 1][j - 1] = value;
        }
    }
    return e;
}

// A grid (values at rows/columns 1..n, zero around them) turned by a multiple
// of 90 degrees clockwise as drawn, about an integer head position: rows and
// columns 0..m, since the turned picture may reach row and column 0.
ExpectedGrid TurnQuarters(const ExpectedGrid& g, int degrees)
{
    // Brings negative turns into 0 to 3: -90 gives -1, then 3, the same as 270.
    int quarter = ((degrees / 90) % 4 + 4) % 4;
    // Whole-number sines and cosines keep the turned positions exact.
    const int cosines[4] = {1, 0, -1, 0};
    const int sines[4] = {0, 1, 0, -1};
    auto roundEven = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    // Takes the longer of the two distances from the head to the edges, in each direction. For 9
    // columns, 5 rows and the head at row 2, column 3 this gives cy = 3 and cx = 6, so m is 12 and
    // the head moves to 6, 6.
    int cy = roundEven(g.headRow), cx = roundEven(g.headCol);
    if (g.rows - g.headRow > cy)
        cy = roundEven(g.rows - g.headRow);
    if (g.cols - g.headCol > cx)
        cx = roundEven(g.cols - g.headCol);
    int m = std::max(2 * cy, 2 * cx);
    ExpectedGrid t;
    // The reported size is m although m + 1 rows and columns are printed, because they count from
    // 0. `first` tells ExpectProfileOutput to expect that.
    t.cols = t.rows = m;
    t.spacing = g.spacing;
    t.headRow = t.headCol = m / 2;
    t.first = 0;
    t.values.assign(m + 1, std::vector<double>(m + 1, 0));
    t.eitherWay.assign(m + 1, std::vector<bool>(m + 1, false));
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= m; ++j) {
            // For a quarter turn the point one step right of the head (u = 1, v = 0) gets su = 0
            // and sv = -1: it takes the value from above the head, which is a clockwise turn.
            int u = j - m / 2, v = i - m / 2;
            // The source is the new point's offset turned back by the angle.
            int su = u * cosines[quarter] + v * sines[quarter];
            int sv = -u * sines[quarter] + v * cosines[quarter];
            int row = static_cast<int>(g.headRow) + sv, col = static_cast<int>(g.headCol) + su;
            // Points that come from outside the source grid keep their 0.
            if (row >= 1 && row <= g.rows && col >= 1 && col <= g.cols) {
                t.values[i][j] = g.values[row - 1][col - 1];
                t.eitherWay[i][j] = g.eitherWay[row - 1][col - 1];
            }
        }
    }
    return t;
}

// Compares one run of `profile` with the expected grid. `rounded` is set for turned grids, whose
// values are printed as whole numbers.
void ExpectProfileOutput(const RunResult& run, const ExpectedGrid& e, bool rounded, const std::string& what)
{
    ASSERT_EQ(run.status, 0) << what << ": " << run.err;
    Json j = ParseJson(run.out);
    EXPECT_EQ(j["cols"].number, e.cols) << what;
    EXPECT_EQ(j["rows"].number, e.rows) << what;
    EXPECT_NEAR(j["spacing"].number, e.spacing, 1e-6) << what;
    EXPECT_EQ(j["head_row"].number, e.headRow) << what;
    EXPECT_EQ(j["head_col"].number, e.headCol) << what;
    EXPECT_EQ(j["first_index"].number, e.first) << what;
    Grid actual = GridOf(j["values"]);
    // A turned grid holds whole numbers within half a unit of the exact value.
    // The program's pi turns by a hair less than 90 degrees, which moves a
    // steep profile's value by up to a tenth: either neighbour of a value
    // near a half is right, a whole value must come out exactly.
    ExpectGridNear(
        actual, e.values,
        [&](int r, int c) {
            // `r` and `c` count from 1 over the printed rows and columns, even for a turned grid
            // whose first index is 0.
            if (e.eitherWay[r - 1][c - 1])
                return -1.0;
            // Without a turn the allowance is 0.001 plus a hundred-thousandth of the value: for
            // 300 that is 0.004.
            return rounded ? 0.6 : 1e-3 + 1e-5 * std::fabs(e.values[r - 1][c - 1]);
        },
        what);
    if (rounded) {
        // The tolerance of 0.6 alone would let 12.4 pass for 12, so wholeness is checked
        // separately.
        for (const auto& row : actual)
            for (double v : row)
                ASSERT_EQ(v, std::nearbyint(v)) << what << ": turned values are whole";
    }
}

struct ProfileCase {
    const char* name;
    RecordSpec record;
    // Decides the shape of the grid in ExpandProfile: 0 is a corner, 1 an edge, and higher slots
    // have points on all sides of the head.
    int slot;
    std::vector<std::string> options; // further words for the command line
    double arc;                       // the head's arc for slot 2
    // 0.3048 where an English record is shown in metric units, otherwise 1.
    double lengthFactor;
    // Zero leaves out the --rotate option and the rounding that goes with it.
    int rotation;
};

// By default the radial values run from 0 to n and are zero after that. `last` overrides this, so
// that a record can hold catches up to its final value.
RecordSpec Record(std::string type, std::string spacing, int n, std::string arc, std::uint32_t seed, int last = -1)
{
    RecordSpec s;
    s.type = std::move(type);
    s.spacingCode = std::move(spacing);
    s.pointCount = std::to_string(n);
    s.arc = std::move(arc);
    s.radial = RadialTexts(seed, last < 0 ? n + 1 : last);
    return s;
}

const std::string kThreeFeetCode{static_cast<char>(1), static_cast<char>(44)}; // (1 × 256 + 44) / 100 = 3

// Shows the case name in failures instead of the record's bytes.
void PrintTo(const ProfileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileCommand : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileCommand, ExpandsTheRecordForTheSlot)
{
    const ProfileCase& c = GetParam();
    TempDir dir;
    // The neighbours have a size of their own, 4 intervals against at least 5 in the cases, so
    // reading the wrong record shows up at once in the number of rows.
    RecordSpec other = Record(" 1", "2", 4, "90", 99);
    // The record under test is the second of three.
    std::string path = dir.Write("LIB.PRF", RecordBytes(other) + RecordBytes(c.record) + RecordBytes(other));

    std::vector<std::string> args{"profile", path, "2", "--slot", std::to_string(c.slot), "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The expected grid is built upright first and turned afterwards, the same order in which the
    // options below ask for it.
    ExpectedGrid e = ExpandProfile(c.record, c.slot, c.arc, c.lengthFactor);
    if (c.rotation != 0) {
        args.push_back("--rotate");
        args.push_back(std::to_string(c.rotation));
        e = TurnQuarters(e, c.rotation);
    }
    ExpectProfileOutput(RunCli(args), e, c.rotation != 0, c.name);
}

// An arc of 0 marks cases where the arc plays no part. PartCircleTestedArc passes no --arc and
// relies on the 270 in the record, while PartCircleGivenArc must override the record's 360. In
// metric units the English record keeps its printed spacing of 5; only the radius limit changes.
// The case with 64 intervals reaches past the last radial value.
INSTANTIATE_TEST_SUITE_P(
    Records, ProfileCommand,
    ::testing::Values(
        ProfileCase{"QuarterEnglish", Record(" 1", "5", 10, "90", 1), 0, {}, 0, 1, 0},
        ProfileCase{"HalfTwoByteSpacing", Record(" 4", kThreeFeetCode, 8, "180", 2), 1, {}, 0, 1, 0},
        ProfileCase{"FullMetricRecordInMetric", Record(" 2", ".5", 12, "360", 3), 3, {"--units", "metric"}, 0, 1, 0},
        ProfileCase{
            "FullEnglishRecordInMetric", Record(" 1", "5", 6, "360", 4), 3, {"--units", "metric"}, 0, 0.3048, 0},
        ProfileCase{"FullTypeFiveTwoBytes", Record(" 5", kThreeFeetCode, 5, "360", 5), 3, {}, 0, 1, 0},
        ProfileCase{"PartCircleTestedArc", Record(" 1", "5", 9, "270", 6), 2, {}, 270, 1, 0},
        ProfileCase{"PartCircleGivenArc", Record(" 2", "1", 10, "360", 7), 2, {"--arc", "120"}, 120, 1, 0},
        ProfileCase{"PartCircleNarrowArc", Record(" 4", kThreeFeetCode, 20, "360", 8), 2, {"--arc", "45"}, 45, 1, 0},
        ProfileCase{"SixtyIntervalsAndBeyondGetNothing", Record(" 1", "1", 64, "90", 9, 62), 0, {}, 0, 1, 0},
        ProfileCase{"QuarterTurned90", Record(" 1", "5", 10, "90", 10), 0, {}, 0, 1, 90},
        ProfileCase{"FullTurnedMinus90", Record(" 2", "1", 6, "360", 11), 3, {}, 0, 1, -90}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// velmora-cli profile on a data-grid file: marker replaced, then turned

struct GridProfileCase {
    const char* name;
    int cols, rows;
    int headRow, headCol; // the 9999 cell (0: none)
    // "0" makes the test write the head position as a line at the end of the file instead of a
    // 9999 cell.
    const char* code;
    int rotation;
    std::uint32_t seed;
};

void PrintTo(const GridProfileCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridProfileCommand : public ::testing::TestWithParam<GridProfileCase> {};

// Writes a small data-grid file and expects its values back with the marker filled in, then turned
// if the case asks for it. `g` serves first as the source of the file and later as the
// expectation.
TEST_P(GridProfileCommand, ReplacesTheMarkerAndTurns)
{
    const GridProfileCase& c = GetParam();
    std::mt19937 rng(c.seed);
    ExpectedGrid g;
    g.cols = c.cols;
    g.rows = c.rows;
    g.spacing = 2.5;
    g.values.assign(c.rows, std::vector<double>(c.cols));
    g.eitherWay.assign(c.rows, std::vector<bool>(c.cols, false));
    for (auto& row : g.values)
        for (double& v : row)
            v = std::uniform_int_distribution<int>(0, 150)(rng);
    // Such a file has no marker, so its values must come back untouched.
    bool corner = std::string(c.code) == "0";
    std::ostringstream file;
    file << c.cols << "," << c.rows << ",2.5\r\n" << c.code << "\r\n";
    for (int i = 0; i < 10; ++i)
        file << "header " << i << "\r\n";
    // Has to happen before the values are written out, so that the file holds the marker. The mean
    // replaces it in `g` only afterwards.
    if (!corner)
        g.values[c.headRow - 1][c.headCol - 1] = 9999;
    for (const auto& row : g.values)
        for (double v : row)
            file << v << "\r\n";
    // The same five closing lines as in MakeGridFile; a stated head position may only come after
    // them.
    file << "360\r\nx\r\nM\r\nlab\r\nnote\r\n";
    if (corner)
        file << c.headRow << "," << c.headCol << "\r\n";
    g.headRow = c.headRow;
    g.headCol = c.headCol;
    if (!corner) {
        // The marker becomes the mean of its direct neighbours inside the grid.
        double sum = 0;
        // Counts the neighbours that exist: four inside the grid, but two for the marker in the
        // corner at 1, 1. Diagonal cells are not used. A grid of a single cell would leave 0 here
        // and divide by it.
        int n = 0;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            int r = c.headRow + s[0], col = c.headCol + s[1];
            if (r >= 1 && r <= c.rows && col >= 1 && col <= c.cols) {
                sum += g.values[r - 1][col - 1];
                ++n;
            }
        }
        g.values[c.headRow - 1][c.headCol - 1] = sum / n;
    }
    TempDir dir;
    std::string path = dir.Write("GRID.DT1", file.str());
    // Record number 0 goes with a data-grid file. Slot 3 applies no arc, so the values are
    // expected as they stand in the file.
    std::vector<std::string> args{"profile", path, "0", "--slot", "3", "--json"};
    if (c.rotation != 0) {
        args.push_back("--rotate");
        args.push_back(std::to_string(c.rotation));
        // Turning comes after the marker is replaced, so the mean moves along with the head. It
        // may be a fraction, which the turned output rounds.
        g = TurnQuarters(g, c.rotation);
    }
    ExpectProfileOutput(RunCli(args), g, c.rotation != 0, c.name);
}

// The off-centre cases matter for the turn: the grid must grow until the head is in its middle,
// which makes 9 by 5 into 13 by 13 printed points.
INSTANTIATE_TEST_SUITE_P(Grids, GridProfileCommand,
                         ::testing::Values(GridProfileCase{"MarkerInside", 7, 6, 3, 4, "1", 0, 21},
                                           GridProfileCase{"MarkerInCorner", 5, 4, 1, 1, "5", 0, 22},
                                           GridProfileCase{"CornerCodeKeepsValues", 6, 6, 3, 3, "0", 0, 23},
                                           GridProfileCase{"OffCentreTurned90", 9, 5, 2, 3, "1", 90, 24},
                                           GridProfileCase{"TurnedHalfWay", 8, 11, 4, 6, "2", 180, 25},
                                           GridProfileCase{"CornerCodeTurned270", 6, 4, 2, 2, "0", 270, 26}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Damaged input: status 1 and a message, never a crash

struct BadInputCase {
    const char* name;
    // Null means that no file is written and the path leads nowhere.
    const char* fileName;
    // A std::string, since the bytes may include zeros, which would end a C string early.
    std::string bytes;
    std::vector<std::string> args; // "@" stands for the file's path
    std::string message;           // part of what standard error must say ("" any message)
};

// The smallest complete data-grid file: size, code, ten header lines, the values one per line and
// five closing lines. Values count up from 0, and the marker, if wanted, takes the first cell.
// Without it the file is well formed but has no head.
std::string ValidGridText(int cols, int rows, bool withMarker)
{
    std::ostringstream s;
    s << cols << "," << rows << ",1\r\n1\r\n";
    for (int i = 0; i < 10; ++i)
        s << "h\r\n";
    for (int i = 0; i < cols * rows; ++i)
        s << (withMarker && i == 0 ? 9999 : i) << "\r\n";
    s << "360\r\n\r\nM\r\nlab\r\nnote\r\n";
    return s.str();
}

// Bytes below 0x80 become either 0 or get their high bit set, so the result has no digits, commas
// or line ends and cannot form a readable number by chance. A line feed, 10, turns into 0x8A.
std::string Garbage(std::uint32_t seed, std::size_t n)
{
    std::mt19937 rng(seed);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        int b = std::uniform_int_distribution<int>(0, 255)(rng);
        s += static_cast<char>(b < 0x80 ? (b % 3 == 0 ? 0 : b | 0x80) : b);
    }
    return s;
}

// Mostly takes good input and damages one thing about it, so that the failure can be put down to
// that one thing. An empty message is used where the wording is left open.
std::vector<BadInputCase> BadInputs()
{
    // Complete, this text has 102 bytes. Its first half, used below, ends right after the third of
    // the twelve values, so the reader runs out of data in the middle of the grid.
    std::string grid = ValidGridText(4, 3, true);
    RecordSpec record = Record(" 1", "5", 6, "360", 1);
    // Only the point count differs from the good record; the length stays at 500 bytes, so the
    // record itself can be read.
    RecordSpec negative = record;
    negative.pointCount = "-5";
    return {
        {"TruncatedGrid", "CUT.DT1", grid.substr(0, grid.size() / 2), {"grid", "@"}, " is not a Grid file"},
        {"TruncatedGridProfile",
         "CUT.DT1",
         grid.substr(0, grid.size() / 2),
         {"profile", "@", "0", "--slot", "3"},
         " is not a Grid file"},
        // A name beyond ASCII is printed as the system spells it.
        {"NameBeyondAscii",
         "l\xc3\xa9 \xe6\x96\x87.DT1",
         grid.substr(0, grid.size() / 2),
         {"profile", "@", "0", "--slot", "3"},
         "/l\xc3\xa9 \xe6\x96\x87.DT1 is not a Grid file"},
        {"NegativeSize", "NEG.DT1", "-3,4,2\r\n" + grid.substr(grid.find("\r\n") + 2), {"grid", "@"}, ""},
        {"HugeSize", "BIG.DT1", "30000,30000,2\r\n" + grid.substr(grid.find("\r\n") + 2), {"grid", "@"}, ""},
        {"BinaryGarbage", "JUNK.DT1", Garbage(7, 3000), {"grid", "@", "--json"}, ""},
        {"BinaryGarbageProfile", "JUNK.DT1", Garbage(8, 700), {"profile", "@", "0", "--slot", "1"}, ""},
        {"MissingFile", nullptr, "", {"grid", "@"}, ErrorText(ErrFileNotFound)},
        {"MissingLibrary", nullptr, "", {"profile", "@.PRF", "1", "--slot", "0"}, ErrorText(ErrFileNotFound)},
        {"GridWithoutHead",
         "NOHEAD.DT1",
         ValidGridText(4, 3, false),
         {"profile", "@", "0", "--slot", "3"},
         "Bad file - "},
        {"RecordBeyondEnd",
         "LIB.PRF",
         RecordBytes(record) + RecordBytes(record),
         {"profile", "@", "3", "--slot", "0"},
         ErrorText(ErrBadRecordNumber)},
        {"RecordZero",
         "LIB.PRF",
         RecordBytes(record),
         {"profile", "@", "0", "--slot", "0"},
         ErrorText(ErrBadRecordNumber)},
        // Record 1 of this file reads; record 2 is cut short by the end.
        {"LibraryRecordCutShort",
         "LIB.PRF",
         RecordBytes(record) + RecordBytes(record).substr(0, 250),
         {"profile", "@", "2", "--slot", "3"},
         ErrorText(ErrBadRecordLength)},
        {"NegativePointCount",
         "LIB.PRF",
         RecordBytes(negative),
         {"profile", "@", "1", "--slot", "3"},
         ErrorText(ErrInvalidPropertyValue)},
    };
}

TEST(CliBadInput, FailsWithStatusOneAndAMessage)
{
    for (const BadInputCase& c : BadInputs()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = c.fileName ? dir.Write(c.fileName, c.bytes) : dir.File("MISSING.DT1");
        std::vector<std::string> args;
        // Anything after the "@" is added to the path: "@.PRF" with the missing file gives a name
        // that ends in .PRF, for the library case.
        for (const std::string& a : c.args)
            args.push_back(a[0] == '@' ? path + a.substr(1) : a);
        RunResult run = RunCli(args);
        // Both `grid` and `profile` end with 1 when the file cannot be used, whereas 2 is kept for
        // command lines. The `check` command differs: it ends with 2 in both situations.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err, "");
        // An empty message is found in any text, so for those cases the check above, that
        // something was printed, is the one that counts.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing is printed for a failed read";
    }
}

// ---------------------------------------------------------------------------
// Usage errors: status 2 and a usage line

TEST(CliUsage, RefusesCommandLinesItCannotUnderstand)
{
    // Both files are valid, so a refusal below comes from the words on the command line and not
    // from what the files hold.
    TempDir dir;
    std::string grid = dir.Write("G.DT1", ValidGridText(3, 3, true));
    std::string lib = dir.Write("L.PRF", RecordBytes(Record(" 1", "5", 6, "360", 1)));
    // Besides misspelt or missing words, the list has combinations that are wrong only together: a
    // library record for strip slot 4, and a data-grid file with record number 1 instead of 0. The
    // arc texts include forms that common number parsers would accept, such as "nan", "0x10" and
    // "1e2".
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"grid"},
        {"grid", grid, grid},
        {"grid", grid, "--jsn"},
        {"grid", ""},
        {"grid", grid, "--json=yes"},
        {"profile", lib, "1"},
        {"profile", lib},
        {"profile", lib, "1", "--slot"},
        {"profile", lib, "1", "--slot", "6"},
        {"profile", lib, "1", "--slot", "x"},
        {"profile", lib, "1", "--slot", "2", "--slot", "3"},
        {"profile", lib, "one", "--slot", "0"},
        {"profile", lib, "-1", "--slot", "0"},
        {"profile", lib, "1", "--slot", "3", "--units", "furlongs"},
        {"profile", lib, "1", "--slot", "3", "--rotate", "1.5"},
        {"profile", lib, "1", "--slot", "2", "--arc", "400"},
        {"profile", lib, "1", "--slot", "2", "--arc", "nan"},
        {"profile", lib, "1", "--slot", "2", "--arc", "0x10"},
        {"profile", lib, "1", "--slot", "2", "--arc", "1e2"},
        {"profile", lib, "1", "--slot", "2", "--arc", "1.2.3"},
        {"profile", lib, "1", "--slot", "2", "--arc", "-"},
        {"--version", "extra"},
        {"--help", "grid"},
        {"profile", lib, "1", "--slot", "4"},
        {"profile", grid, "1", "--slot", "3"},
        {"profile", lib, "1", "2", "--slot", "3"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        // Shows the command line in a failure, as the cases have no names.
        SCOPED_TRACE(line);
        RunResult run = RunCli(args);
        EXPECT_EQ(run.status, 2) << run.err;
        // The usage line belongs on standard error; standard output must stay empty, so that a
        // script reading it gets nothing.
        EXPECT_NE(run.err.find("usage: velmora-cli"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliUsage, OptionsMayStandAnywhereAndTakeEqualsForm)
{
    TempDir dir;
    std::string lib = dir.Write("L.PRF", RecordBytes(Record(" 1", "5", 6, "360", 1)));
    // The "-90" stands as a word of its own here and must be taken as the value of --rotate, not
    // as an unknown option.
    RunResult a = RunCli({"profile", lib, "1", "--slot", "1", "--json", "--rotate", "-90"});
    RunResult b = RunCli({"profile", "--json", "--rotate=-90", lib, "--slot=1", "1"});
    ASSERT_EQ(a.status, 0) << a.err;
    // Equal output shows that order and form make no difference; what the output should contain is
    // covered by the ProfileCommand cases.
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(RunCli({"--help"}).status, 0);
}

// ---------------------------------------------------------------------------
// JSON strings: every 8-bit byte as its Windows-1252 character

TEST(CliJson, EscapesQuotesControlsAndEightBitText)
{
    TempDir dir;
    std::string text = ValidGridText(2, 2, true);
    // The manufacturer line (the fifth header line) with every kind of character.
    std::string manufacturer = std::string("A\"B\\C\tD\x01\xE9\x80\x9F\xFF");
    // Moves past five line ends, those of the size, the code and three header lines, to the start
    // of the manufacturer's line.
    std::size_t at = 0;
    for (int line = 0; line < 5; ++line)
        at = text.find("\r\n", at) + 2;
    // The new text has 12 characters, fewer than the 20 the field keeps, so nothing is cut off.
    text.replace(at, text.find("\r\n", at) - at, manufacturer);
    std::string path = dir.Write("ESC.DT1", text);

    RunResult run = RunCli({"grid", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Looks at the raw output, because ParseJson would accept other spellings of the same
    // characters. Bytes 0xE9 and 0xFF keep their numbers as code points, while 0x80 becomes 20ac
    // and 0x9F becomes 0178.
    EXPECT_NE(run.out.find(R"("manufacturer": "A\"B\\C\tD\u0001\u00e9\u20ac\u0178\u00ff")"), std::string::npos)
        << run.out;
    // Reads the same text back as UTF-8: 0x0178, for example, turns into the two bytes C5 B8.
    EXPECT_EQ(ParseJson(run.out)["manufacturer"].text, "A\"B\\C\tD\x01\xC3\xA9\xE2\x82\xAC\xC5\xB8\xC3\xBF");
}

} // namespace
