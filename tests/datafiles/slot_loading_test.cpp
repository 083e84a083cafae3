/*
 * Checks how a slot turns its selected list line into a loaded sprinkler, from temporary files
 * that each test writes itself. The helpers write grid files and library records and fill a
 * store's list, and LoadSlotSprinkler then reads the selected entry and leaves the result in the
 * store's slot. The tests check the derived radius and extents, and also the bookkeeping between
 * the list's Selected line and the slot's ListIndexField. The list and its selection must be in
 * place before each load, and the unit mode too where a test uses metric units. Problems reach the
 * tests through the scripted host, whose messages they compare.
 */
#include "datafiles/slot_loading.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/slot_geometry.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "datafiles/sprinkler_search.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// A data-grid file of cols × rows points with the head at (headRow, headCol).
void WriteGrid(const std::string& path, int cols, int rows, float spacing, const std::string& code,
               const std::string& arc = "360", float headRow = 1, float headCol = 1)
{
    SprinklerGrid grid;
    grid.DataCols = static_cast<std::int16_t>(cols);
    grid.DataRows = static_cast<std::int16_t>(rows);
    grid.DataSpacing = spacing;
    grid.DataCode = code;
    grid.Profile.Manufacturer = "GRIDCO";
    grid.Profile.Arc = arc;
    // Points are numbered from 1, so the bounds 0 to rows + 1 and 0 to cols + 1 leave a border of
    // zeros around them.
    grid.DataGrid.Resize(0, rows + 1, 0, cols + 1, 0.0f);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            grid.DataGrid(r, c) = 10;
    // The head has to be written after the fill, which would otherwise overwrite it with 10.
    grid.DataGrid(static_cast<int>(headRow), static_cast<int>(headCol)) = 9999;
    WriteDataGridRaw(grid, path);
}

// Varies just the fields that decide radius, units and arc. The type text, such as " 1" or " 2",
// tells the loader which units the radius is in.
ProfileRecord Profile(const char* radius, const char* type, const char* arc = "360")
{
    ProfileRecord r;
    r.Manufacturer = "LIBCO";
    r.ThrowRadius = radius;
    r.ProfileType = type;
    r.Arc = arc;
    return r;
}

// A store whose slot k lists the given entries, the first one selected.
void ListIn(Store& store, const std::string& dir, int k, const std::vector<ListEntry>& entries)
{
    store.DataDir = dir;
    // Both bounds are inclusive: the first index is the slot, 0 to 5, and the second the line. The
    // upper bound is one past the last line used, so even an empty list gives a valid table.
    store.ListEntries.Resize(0, 5, 0, static_cast<int>(entries.size()));
    store.SprinklerLists[k] = SprinklerList{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        store.SprinklerLists[k].Items.push_back("line " + std::to_string(i));
        store.ListEntries(k, static_cast<int>(i)) = entries[i];
    }
    // Loading works on the selected line, so a test that wants another one changes Selected after
    // this call. The slot itself is left as it was.
    store.SprinklerLists[k].Selected = 0;
}

// One row of the radius table. With record 0 the file is a grid built from cols, rows, spacing and
// code; otherwise those four are ignored and record picks a library record, counted from 1. The
// radius is the expected value in the unit system that metric selects.
struct RadiusCase {
    const char* name;
    const char* file; // a grid (cols x rows, spacing, code) or a record of LIB.PRF
    int cols, rows;
    float spacing;
    const char* code;
    int record; // 1: English " 1", 2: English " 4", 3: metric " 2"
    int slot;
    bool metric;
    float radius;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// output instead of the raw bytes of the struct.
void PrintTo(const RadiusCase& c, std::ostream* os)
{
    *os << c.name;
}

// clang-format off
const RadiusCase kRadiusCases[] = {
    // A grid of 20 columns and 11 rows, 2 apart.
    {"QuarterTakesTheLargerSize",    "G.DT1", 20, 11, 2, "1", 0, 0, false, 40},
    {"HalfTakesHalfTheColumns",      "G.DT1", 20, 11, 2, "1", 0, 1, false, 20},
    {"HalfOfColumnsWhenRowsAreMore", "G.DT1", 11, 20, 2, "1", 0, 1, false, 12}, // 5.5 -> 6
    {"PartCircleHalvesTheLarger",    "G.DT1", 20, 11, 2, "1", 0, 2, false, 20},
    {"FullHalvesTheLarger",          "G.DT1", 20, 11, 2, "1", 0, 3, false, 20},
    {"HalvesGoToTheEvenNeighbour",   "G.DT1", 21, 9, 1, "1", 0, 3, false, 10},  // 10.5 -> 10
    {"HalvesUpToTheEvenNeighbour",   "G.DT1", 23, 9, 1, "1", 0, 3, false, 12},  // 11.5 -> 12
    {"StripHalvesTheLarger",         "G.DT1", 31, 5, 1, "1", 0, 5, false, 16},  // 15.5 -> 16
    {"EnglishGridInMetric",          "G.DT4", 20, 11, 2, "4", 0, 0, true, 40 * 0.3048f},
    {"MetricGridInMetric",           "G.DT5", 20, 11, 2, "5", 0, 0, true, 40},
    {"EnglishGridInEnglish",         "G.DT4", 20, 11, 2, "4", 0, 0, false, 40},
    {"EnglishProfileInMetric",       "LIB.PRF", 0, 0, 0, "", 1, 3, true, 45 * 0.3048f},
    {"BinarySpacingProfileInMetric", "LIB.PRF", 0, 0, 0, "", 2, 1, true, 30 * 0.3048f},
    {"MetricProfileInMetric",        "LIB.PRF", 0, 0, 0, "", 3, 0, true, 12},
    {"EnglishProfileInEnglish",      "LIB.PRF", 0, 0, 0, "", 1, 4, false, 45},
};
// clang-format on

class SlotRadius : public ::testing::TestWithParam<RadiusCase> {};

// For grids the size in points is halved where the slot asks for it, rounded, and then multiplied
// by the spacing. With 11 columns 2 apart, the half circle gives 5.5, rounded to 6, times 2 = 12,
// although the 20 rows are more. Exact halves go to the even neighbour. Feet become metres by
// 0.3048 only when the data is English and the mode is metric, so 45 becomes 13.716.
TEST_P(SlotRadius, FollowsSizeSlotAndUnits)
{
    const RadiusCase& c = GetParam();
    TempDir dir;
    if (c.record == 0)
        WriteGrid(dir.File(c.file), c.cols, c.rows, c.spacing, c.code);
    else
        WriteLibraryFile(dir.File(c.file), {Profile("45", " 1"), Profile("30", " 4"), Profile("12", " 2")});
    Store store;
    store.MetricMode = c.metric;
    ListIn(store, dir.Path(), c.slot, {ListEntry{c.file, static_cast<std::int16_t>(c.record)}});
    ScriptedHost host;

    // SlotFromNumber's result is dereferenced without a check, so slot numbers in the table must
    // stay within 0 to 5.
    const SlotLoad load = LoadSlotSprinkler(store, host, *SlotFromNumber(c.slot));

    EXPECT_TRUE(load.Loaded);
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_FLOAT_EQ(store.Slots[c.slot].Radius, c.radius);
    EXPECT_EQ(store.Slots[c.slot].ListIndexField, 0);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, SlotRadius, ::testing::ValuesIn(kRadiusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For a strip the slot's angle fields hold distances instead of angles. With the head in column 16
// of 31, the grid reaches 1 - 16 = -15 to 31 - 16 = 15 across, and with row 3 of 5 it reaches 1 -
// 3 = -2 to 5 - 3 = 2 along the other axis.
TEST(SlotLoading, StripTakesTheGridsExtentAroundTheHead)
{
    TempDir dir;
    // 31 columns, 5 rows a foot apart, the head in row 3, column 16.
    WriteGrid(dir.File("S.DT1"), 31, 5, 1, "1", "360", 3, 16);
    for (bool metric : {false, true}) {
        // A new store for each pass keeps the English result from standing in for the metric one.
        Store store;
        store.MetricMode = metric;
        ListIn(store, dir.Path(), 5, {ListEntry{"S.DT1", 0}});
        ScriptedHost host;
        ASSERT_TRUE(LoadSlotSprinkler(store, host, Slot::FullStrip).Loaded);
        const float f = metric ? 0.3048f : 1.0f;
        const SlotInfo& s = store.Slots[5];
        EXPECT_FLOAT_EQ(s.StartAngle, -15 * f);
        EXPECT_FLOAT_EQ(s.EndAngle, -2 * f);
        EXPECT_FLOAT_EQ(s.FarX, 15 * f);
        EXPECT_FLOAT_EQ(s.FarY, 2 * f);
    }
}

TEST(SlotLoading, PartCircleSpansTheTestedArcAndOnlyARecordIsEditable)
{
    TempDir dir;
    WriteGrid(dir.File("ARC.DTM"), 10, 10, 1, "1", "270");
    WriteLibraryFile(dir.File("LIB.PRF"), {Profile("20", " 1", "210")});
    Store store;
    ListIn(store, dir.Path(), 2, {ListEntry{"ARC.DTM", 0}, ListEntry{"LIB.PRF", 1}});
    ScriptedHost host;

    SlotLoad load = LoadSlotSprinkler(store, host, Slot::PartCircle);
    EXPECT_FALSE(load.FromLibrary);
    // The span runs from -90 to -360 degrees, which is the 270 degrees in the grid's Arc.
    EXPECT_FLOAT_EQ(store.Slots[2].StartAngle, -HalfPi);
    EXPECT_FLOAT_EQ(store.Slots[2].EndAngle, -TwoPi);

    // Moving the selection loads nothing by itself; the slot changes with the next
    // LoadSlotSprinkler call.
    store.SprinklerLists[2].Selected = 1;
    load = LoadSlotSprinkler(store, host, Slot::PartCircle);
    EXPECT_TRUE(load.FromLibrary);
    EXPECT_EQ(load.ArcText, "210");
    EXPECT_FLOAT_EQ(store.Slots[2].StartAngle, CircleSlotArc(Slot::PartCircle, 210).StartAngle);
}

TEST(SlotLoading, AFailedLoadReturnsTheSlotToItsLoadedLine)
{
    TempDir dir;
    WriteGrid(dir.File("GOOD.DT1"), 20, 20, 2, "1");
    WriteLibraryFile(dir.File("LIB.PRF"), {Profile("45", " 1")});
    Store store;
    ListIn(store, dir.Path(), 4, {ListEntry{"GOOD.DT1", 0}, ListEntry{"GONE.DT1", 0}, ListEntry{"LIB.PRF", 2}});
    ScriptedHost host;
    ASSERT_TRUE(LoadSlotSprinkler(store, host, Slot::HalfStrip).Loaded);
    // This has to be a copy, because the later loads work on the same slot and a reference would
    // compare it with itself.
    const SlotInfo loaded = store.Slots[4];

    struct Case {
        int line;
        std::string message;
    };
    for (const Case& c :
         {Case{1, dir.File("GONE.DT1") + ": File not found"}, Case{2, dir.File("LIB.PRF") + ": Bad record number"}}) {
        store.SprinklerLists[4].Selected = c.line;
        host.messages.clear();
        EXPECT_FALSE(LoadSlotSprinkler(store, host, Slot::HalfStrip).Loaded);
        EXPECT_EQ(host.LastMessage(), c.message);
        EXPECT_EQ(store.SprinklerLists[4].Selected, 0) << "line " << c.line;
        EXPECT_EQ(store.Slots[4].ListIndexField, 0);
        // Exact equality is meant here: a failed load must leave these numbers untouched.
        EXPECT_EQ(store.Slots[4].Radius, loaded.Radius);
        EXPECT_EQ(store.Slots[4].FarX, loaded.FarX);
    }

    // A slot that had nothing loaded has nothing selected afterwards.
    Store fresh;
    ListIn(fresh, dir.Path(), 0, {ListEntry{"GONE.DT1", 0}});
    EXPECT_FALSE(LoadSlotSprinkler(fresh, host, Slot::QuarterCircle).Loaded);
    EXPECT_EQ(fresh.SprinklerLists[0].Selected, -1);
    EXPECT_EQ(fresh.Slots[0].ListIndexField, -1);
}

// A slot whose list is replaced (the search's Close) or whose units change
// never keeps the radius of what it held before: it holds the new line's
// sprinkler, or nothing.
TEST(SlotLoading, AfterASearchOrAUnitSwitchTheSlotHoldsTheNewSprinklerOrNone)
{
    TempDir dir;
    WriteGrid(dir.File("OLD.DT1"), 10, 10, 2, "1"); // quarter: 20 ft
    WriteGrid(dir.File("NEW.DT1"), 15, 15, 2, "1"); // 30 ft
    // This file exists so that the entry " LEAD.DT1" fails for its name alone. If the blank were
    // trimmed, the load would succeed with a radius of 10.
    WriteGrid(dir.File("LEAD.DT1"), 5, 5, 2, "1");

    struct Row {
        const char* name;
        std::vector<ListEntry> chosen; // the search's choice; empty: a unit switch instead
        const char* removed;           // a file gone before the load
        bool loaded;
        float radius;
        std::string message;
    };
    const Row rows[] = {
        {"SearchChoiceLoads", {{"NEW.DT1", 0}, {"OLD.DT1", 0}}, nullptr, true, 30, ""},
        {"SearchChoiceFails", {{"GONE.DT1", 0}, {"OLD.DT1", 0}}, nullptr, false, 0, "GONE.DT1: File not found"},
        {"SearchChoiceWithALeadingBlank", {{" LEAD.DT1", 0}, {"OLD.DT1", 0}}, nullptr, false, 0, "Bad file name"},
        {"UnitSwitchReloads", {}, nullptr, true, 20 * 0.3048f, ""},
        {"UnitSwitchFails", {}, "OLD.DT1", false, 0, "OLD.DT1: File not found"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Store store;
        ListIn(store, dir.Path(), 0, {ListEntry{"LEAD.DT1", 0}, ListEntry{"OLD.DT1", 0}});
        store.SprinklerLists[0].Selected = 1;
        ScriptedHost host;
        ASSERT_TRUE(LoadSlotSprinkler(store, host, Slot::QuarterCircle).Loaded);
        ASSERT_FLOAT_EQ(store.Slots[0].Radius, 20);

        if (row.chosen.empty()) {
            store.MetricMode = true;
            LoadMetricUnits(store.Units);
            // Without this the slot would still count as loaded, and a failed reload would fall
            // back to a radius in the old units.
            ForgetLoadedSprinklers(store);
        } else {
            std::vector<FoundSprinkler> found;
            for (const ListEntry& e : row.chosen)
                found.push_back({"A\tB\t 1.0\t  X", e});
            SetSlotList(store, Slot::QuarterCircle, found);
        }
        std::string restore;
        // The file is removed only after the first load has succeeded. Its contents are kept and
        // written back below because the rows share one directory.
        if (row.removed) {
            restore = dir.Read(row.removed);
            std::filesystem::remove(dir.File(row.removed));
        }
        EXPECT_EQ(LoadSlotSprinkler(store, host, Slot::QuarterCircle).Loaded, row.loaded);
        if (row.removed)
            dir.Write(row.removed, restore);

        const SlotInfo& slot = store.Slots[0];
        EXPECT_NEAR(slot.Radius, row.radius, 1e-4);
        EXPECT_EQ(slot.ListIndexField, row.loaded ? store.SprinklerLists[0].Selected : -1);
        if (!row.loaded) {
            EXPECT_EQ(store.SprinklerLists[0].Selected, -1);
        }
        if (row.message.empty()) {
            EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
        } else {
            // Only a part is compared, since the message may carry the directory in front of the
            // file name.
            EXPECT_NE(host.LastMessage().find(row.message), std::string::npos) << host.LastMessage();
        }
    }
}

// The text joins the trimmed name column and the nozzle and pressure columns with two blanks, so
// the three blanks after VR45 become two and the last column is dropped. A line of 47 characters
// gives an empty text.
TEST(SlotLoading, StatusTextNamesALongLine)
{
    const std::string line = "Velmora Demo Rotors VR45   #6 std 90      45.0  P1-90";
    ASSERT_EQ(line.size(), 53u);
    // Characters 28 to 47: the nozzle column, a blank and the pressure.
    EXPECT_EQ(SlotStatusText(line), "Velmora Demo Rotors VR45  #6 std 90      45.0");
    EXPECT_EQ(SlotStatusText(line.substr(0, 47)), "");
}

} // namespace
