/*
 * Checks which grid files and library records a directory search offers for a slot, how their
 * lines are written, and how the chosen ones become the slot's list. The fixture writes a small
 * directory before each test, and SearchDataDirectory returns grids and library records as
 * separate results, each pairing a line of text with the entry needed to load it. PaletteLineOf
 * turns such a line into fixed columns, and SetSlotList stores those lines and their entries at
 * matching indexes. Several tests add files to the fixture's set, so their expected lists include
 * its files too.
 */
#include "datafiles/sprinkler_search.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// The arc also goes into the model, nozzle and header text, so a line in a result shows which file
// it came from. The head is in the middle of the 3 by 3 points.
void WriteGrid(const std::string& path, const std::string& arc, const std::string& code = "1",
               const std::string& pressure = "50")
{
    SprinklerGrid grid;
    grid.DataCols = 3;
    grid.DataRows = 3;
    grid.DataSpacing = 1;
    grid.DataCode = code;
    grid.Profile.Manufacturer = "GRIDCO";
    grid.Profile.Model = "G" + arc;
    grid.Profile.Nozzle = "nozzle " + arc;
    grid.Profile.Pressure = pressure;
    grid.Profile.HeaderText1 = "G-" + arc;
    grid.Profile.Arc = arc;
    grid.DataGrid.Resize(0, 4, 0, 4, 1.0f);
    grid.DataGrid(2, 2) = 9999;
    WriteDataGridRaw(grid, path);
}

// ProfileType is left unset, so the record names no unit; the pressure test sets it where units
// matter.
ProfileRecord Record(const std::string& arc)
{
    ProfileRecord r;
    r.Manufacturer = "LIBCO";
    r.Model = "L" + arc;
    r.Nozzle = "lib " + arc;
    r.Pressure = "40";
    r.HeaderText1 = "P-" + arc;
    r.Arc = arc;
    return r;
}

// A data directory of our own: grid files of arcs 90, 180, 270 and 360
// (the part circles both as saved by the Modify File window and as tested,
// a code 3 file), and a library of the same arcs with a part of a record at its end.
class SearchDir : public ::testing::Test {
  protected:
    // Each arc below 360 has a .DTM or .DTm file, and 90 and 270 also have a second file with
    // another extension that the searches are expected to leave out. The order of the records
    // gives their numbers: 90 is record 1 and 360 is record 4.
    void SetUp() override
    {
        WriteGrid(dir.File("Q90.DTM"), "90");
        WriteGrid(dir.File("Q90.DT1"), "90");
        WriteGrid(dir.File("H180.DTm"), "180");
        WriteGrid(dir.File("P270.DTM"), "270");
        WriteGrid(dir.File("P270.DTA"), "270");
        WriteGrid(dir.File("F360.DT1"), "360");
        WriteGrid(dir.File("CODE3.DT3"), "360", " 3");
        std::vector<ProfileRecord> records = {Record("90"), Record("180"), Record("270"), Record("360")};
        WriteLibraryFile(dir.File("LIB.PRF"), records);
        std::string bytes = dir.Read("LIB.PRF");
        // The tail holds the start of a valid 90 degree record. A search that counted it would
        // list LIB.PRF:5, so the expected lists show that only whole records count.
        bytes.append(Record("90").ToBytes().data(), 250); // half a record
        dir.Write("LIB.PRF", bytes);
    }

    // Makes entries comparable as text, such as "LIB.PRF:3". Grid files carry record 0 and library
    // records count from 1. The order is kept, so the comparisons check it as well.
    std::vector<std::string> Found(const std::vector<FoundSprinkler>& found)
    {
        std::vector<std::string> names;
        for (const FoundSprinkler& f : found)
            names.push_back(f.Entry.DataFile.TrimRight() + ":" + std::to_string(f.Entry.RecordNo));
        return names;
    }

    // GoogleTest builds a new fixture object for each test, so files and messages do not carry
    // over from one test to the next.
    TempDir dir;
    ScriptedHost host;
};

// A searchArc of 0 asks for part circles instead of one fixed arc.
struct ArcCase {
    const char* name;
    int searchArc;
    bool includePartCircles;
    std::vector<std::string> grids;
    std::vector<std::string> profiles;
};

void PrintTo(const ArcCase& c, std::ostream* os)
{
    *os << c.name;
}

// SearchDir already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SearchArcs : public SearchDir, public ::testing::WithParamInterface<ArcCase> {};

// With IncludePartCircles, a part circle search also takes the 90 and 180 degree records, but not
// the 360 one, and the grid list stays the same. The code 3 file has arc 360 and is still absent
// from the full circle's list.
TEST_P(SearchArcs, ListsWhatSuitsTheSlot)
{
    const ArcCase& c = GetParam();
    SearchRequest request;
    request.SearchArc = c.searchArc;
    // Set here for clarity of the request; other tests leave it at its default and still expect
    // grids.
    request.GridFiles = true;
    request.Profiles = true;
    request.IncludePartCircles = c.includePartCircles;

    const SearchResult result = SearchDataDirectory(dir.Path(), request, host);

    EXPECT_FALSE(result.Stopped);
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_EQ(Found(result.Grids), c.grids);
    EXPECT_EQ(Found(result.Profiles), c.profiles);
}

// clang-format off
const ArcCase kArcCases[] = {
    {"Quarter",  90,  false, {"Q90.DTM:0"},              {"LIB.PRF:1"}},
    {"Half",     180, false, {"H180.DTm:0"},             {"LIB.PRF:2"}},
    {"Full",     360, false, {"F360.DT1:0"},             {"LIB.PRF:4"}},
    {"PartCircle",              0, false, {"P270.DTM:0"}, {"LIB.PRF:3"}},
    {"PartCircleWithAllArcs",   0, true,  {"P270.DTM:0"}, {"LIB.PRF:1", "LIB.PRF:2", "LIB.PRF:3"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, SearchArcs, ::testing::ValuesIn(kArcCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchDir, LinesAndPalettePressures)
{
    SearchRequest request;
    request.SearchArc = 360;
    request.Profiles = true;
    SearchResult result = SearchDataDirectory(dir.Path(), request, host);
    ASSERT_EQ(result.Grids.size(), 1u);
    // The fields are separated by tabs: the nozzle is padded to 20 characters and the pressure
    // right-aligned in 5.
    EXPECT_EQ(result.Grids[0].Line, "GRIDCO G360\tnozzle 360          \t 50.0\t  G-360");
    const std::string palette = PaletteLineOf(result.Grids[0].Line);
    // In the palette line the nozzle starts at character 28, the pressure ends at 46 and the
    // header text fills 49 to 53.
    EXPECT_EQ(palette, "GRIDCO G360                nozzle 360     50.0  G-360");
    EXPECT_EQ(palette.size(), 53u);
    EXPECT_EQ(result.Profiles[0].Line, "LIBCO L360\tlib 360             \t 40.0\t  P-360");
}

// Every pressure of the list in the unit system in use: psi become kPa in
// metric units and kPa psi in English units, for grid files (by their code)
// and library records (by their type); a record that names no unit keeps its value.
TEST_F(SearchDir, PressuresInTheUnitSystemInUse)
{
    // This joins the fixture's F360.DT1, giving one grid in psi and one in kPa for the same arc.
    WriteGrid(dir.File("F360.DT5"), "360", "5", "300");
    ProfileRecord english = Record("360"), metric = Record("360");
    english.ProfileType = " 1";
    metric.ProfileType = " 2";
    metric.Pressure = "300";
    WriteLibraryFile(dir.File("TYPED.PRF"), {english, metric});
    // The pressure is the five characters before the last tab. Short values keep their leading
    // blank, which is why "F360.DT1  50.0" has two blanks and "F360.DT1 344.8" one.
    auto pressures = [](const std::vector<FoundSprinkler>& found) {
        std::vector<std::string> out;
        for (const FoundSprinkler& f : found)
            out.push_back(f.Entry.DataFile.TrimRight() + " " + f.Line.substr(f.Line.rfind('\t') - 5, 5));
        return out;
    };
    struct Row {
        bool metricMode;
        std::vector<std::string> grids, profiles;
    };
    // One psi is about 6.9 kPa: 50 psi is listed as 344.8 and 40 psi as 275.8 in metric mode,
    // while 300 kPa is listed as 43.5 in English mode. LIB.PRF stays at 40.0 in both.
    const Row rows[] = {
        {false, {"F360.DT1  50.0", "F360.DT5  43.5"}, {"LIB.PRF  40.0", "TYPED.PRF  40.0", "TYPED.PRF  43.5"}},
        {true, {"F360.DT1 344.8", "F360.DT5 300.0"}, {"LIB.PRF  40.0", "TYPED.PRF 275.8", "TYPED.PRF 300.0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.metricMode ? "metric" : "English");
        SearchRequest request;
        request.SearchArc = 360;
        request.Profiles = true;
        request.MetricMode = row.metricMode;
        const SearchResult result = SearchDataDirectory(dir.Path(), request, host);
        EXPECT_EQ(pressures(result.Grids), row.grids);
        EXPECT_EQ(pressures(result.Profiles), row.profiles);
    }
}

TEST_F(SearchDir, AnUnreadableGridIsReportedAndLeftOut)
{
    // Just the line of sizes is written, with none of the data that should follow it.
    dir.Write("BAD.DT1", "3,3,1\r\n");
    SearchRequest request;
    request.SearchArc = 360;
    const SearchResult result = SearchDataDirectory(dir.Path(), request, host);
    EXPECT_EQ(host.LastMessage(), dir.File("BAD.DT1") + " is not a Grid file");
    // The search goes on after the bad file and still returns the good one.
    EXPECT_EQ(Found(result.Grids), std::vector<std::string>{"F360.DT1:0"});
}

// The search lists a file only under a name a slot can load it by.
TEST_F(SearchDir, ListsOnlyNamesASlotLoads)
{
    // A blank inside the name is the name's own.
    for (const char* name : {" LEAD.DT1", "MID .DT1", "Q\"UOTE.DT1", "A..B.DT1", "LONGERNAME.DT1", "OK_12345.DT1"})
        WriteGrid(dir.File(name), "360");
    SearchRequest request;
    request.SearchArc = 360;
    const SearchResult result = SearchDataDirectory(dir.Path(), request, host);
    // Four of the six added names are missing: those with a leading blank, a quote, two dots, and
    // ten characters before the dot.
    EXPECT_EQ(Found(result.Grids), (std::vector<std::string>{"F360.DT1:0", "MID .DT1:0", "OK_12345.DT1:0"}));

    struct Row {
        const char* name;
        bool accepted;
    };
    // The limit before the dot is eight characters: OK_12345 just fits and ABCDEFGHI, with nine,
    // does not. Blanks at either end, a path separator and an empty name are refused too.
    for (const Row& row : {Row{"A.DT1", true}, Row{"OK_12345.DT1", true}, Row{" A.DT1", false}, Row{"A.DT1 ", false},
                           Row{"A\"B.DT1", false}, Row{"A..DT1", false}, Row{"sub/A.DT1", false},
                           Row{"ABCDEFGHI.DT1", false}, Row{"", false}})
        EXPECT_EQ(IsSprinklerFileName(row.name), row.accepted) << "\"" << row.name << "\"";
}

// The table of entries is shared by the slots, so making room for one slot's longer list must not
// lose another slot's entries.
TEST(SprinklerSearch, ChosenLinesReplaceTheSlotsListAndTheTableGrows)
{
    Store store;
    store.ListSize = 0;
    // Only column 0 exists at first, so the second chosen line forces the table to grow.
    store.ListEntries.Resize(0, 5, 0, 0);
    store.ListEntries(3, 0) = ListEntry{"KEEP.DT1", 0};
    store.SprinklerLists[1] = SprinklerList{{"old line"}, 0};
    const std::vector<FoundSprinkler> chosen = {{"A B\tn1\t 50.0\t    G-1", ListEntry{"A.DTM", 0}},
                                                {"C D\tn2\t 40.0\t    P-2", ListEntry{"LIB.PRF", 7}}};
    SetSlotList(store, Slot::HalfCircle, chosen);
    EXPECT_EQ(store.SprinklerLists[1].Items,
              (std::vector<std::string>{PaletteLineOf(chosen[0].Line), PaletteLineOf(chosen[1].Line)}));
    EXPECT_EQ(store.SprinklerLists[1].Selected, 0);
    // ListSize is the highest line index, not a count: two lines give 1.
    EXPECT_EQ(store.ListSize, 1);
    EXPECT_EQ(store.ListEntries(1, 1), (ListEntry{"LIB.PRF", 7}));
    EXPECT_EQ(store.ListEntries(3, 0), (ListEntry{"KEEP.DT1", 0}));

    EXPECT_EQ(store.Slots[1].ListIndexField, -1) << "nothing of the new list is loaded yet";

    // An empty choice clears the list and leaves nothing selected, since index 0 would point at no
    // line.
    SetSlotList(store, Slot::HalfCircle, {});
    EXPECT_TRUE(store.SprinklerLists[1].Items.empty());
    EXPECT_EQ(store.SprinklerLists[1].Selected, -1);
}

// Arc 0 stands for part circles, so its caption has a word in place of the number; 90 keeps a
// leading blank.
TEST(SprinklerSearch, Captions)
{
    EXPECT_EQ(SearchCaption(90), " 90 Degree Sprinklers");
    EXPECT_EQ(SearchCaption(0), "Variable Degree Sprinklers");
}

} // namespace
