#include "analysis/test_data_checks.h"

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "datafiles/library_file.h"
#include "test_support.h"

namespace {

// A clean 7 × 7 test, cans 1 ft apart, 60 minutes: a 5 × 5 block of catches of
// 100 thousandths of an inch with the head marked in its centre, dry ring
// around it. The cans hold 25 × 100 (the marker counts as its neighbours'
// mean): 2.5 in/h over 1 ft² each, 2.5 / 96.3 = 0.02596 gpm; stated 0.026.
SprinklerGrid CleanGrid()
{
    SprinklerGrid g;
    g.DataRows = g.DataCols = 7;
    g.DataSpacing = 1;
    g.DataCode = "1";
    g.DataGrid.Resize(0, 8, 0, 8, 0.0f);
    for (int row = 2; row <= 6; ++row)
        for (int col = 2; col <= 6; ++col)
            g.DataGrid(row, col) = 100;
    g.DataGrid(4, 4) = 9999;
    g.HeadRow = g.HeadCol = 4;
    g.DataMax = 100;
    g.Profile.FlowRate = "0.026";
    g.Profile.TestMinutes = "60";
    g.Profile.Arc = "360";
    return g;
}

std::set<std::string> ChecksOf(const TestDataReport& report)
{
    std::set<std::string> names;
    for (const CheckWarning& w : report.Warnings)
        names.insert(w.Check);
    return names;
}

struct GridCase {
    const char* name;
    std::function<void(SprinklerGrid&)> fault;
    std::set<std::string> checks;
};

class DataGridChecks : public ::testing::TestWithParam<GridCase> {};

// Each grid carries one fault and raises exactly its check; the clean grid none.
TEST_P(DataGridChecks, RaiseTheCheckOfTheirFault)
{
    SprinklerGrid grid = CleanGrid();
    GetParam().fault(grid);
    const TestDataReport report = CheckDataGrid(grid);
    EXPECT_EQ(ChecksOf(report), GetParam().checks) << WarningLines(report);
    for (const CheckWarning& w : report.Warnings)
        EXPECT_FALSE(w.Message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DataGridChecks,
    ::testing::Values(
        GridCase{"Clean", [](SprinklerGrid&) {}, {}},
        GridCase{"FlowStatedTooHigh", [](SprinklerGrid& g) { g.Profile.FlowRate = "0.04"; }, {"mass-balance"}},
        GridCase{"FlowStatedTooLow", [](SprinklerGrid& g) { g.Profile.FlowRate = "0.02"; }, {"mass-balance"}},
        GridCase{"NoTestTime", [](SprinklerGrid& g) { g.Profile.TestMinutes = ""; }, {"mass-balance"}},
        GridCase{"NoFlowStated", [](SprinklerGrid& g) { g.Profile.FlowRate = ""; }, {}},
        GridCase{"WetEdge", [](SprinklerGrid& g) { g.DataGrid(1, 5) = 10; }, {"edge"}},
        GridCase{"NoMarker",
                 [](SprinklerGrid& g) {
                     g.DataGrid(4, 4) = 100;
                     g.HeadRow = g.HeadCol = 0;
                 },
                 {"marker"}},
        GridCase{"TwoMarkers",
                 [](SprinklerGrid& g) {
                     g.DataGrid(5, 5) = 9999;
                     g.HeadRow = g.HeadCol = 5;
                 },
                 {"marker"}},
        GridCase{"CornerHeadOutside",
                 [](SprinklerGrid& g) {
                     g.DataCode = "0";
                     g.DataGrid(4, 4) = 100;
                     g.HeadRow = 9;
                     g.HeadCol = 3.5f;
                 },
                 {"marker"}},
        GridCase{"NegativeCatch", [](SprinklerGrid& g) { g.DataGrid(2, 3) = -4; }, {"negative"}},
        // A full pattern stated as a quarter: three quarters lie outside.
        GridCase{"WaterOutsideArc", [](SprinklerGrid& g) { g.Profile.Arc = "90"; }, {"arc"}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// The caught flow and its share are reported whether or not they warn; a
// metric test reports m3/h: 25 × 100 tenths of a mm in 60 min over 1 m² cans
// is 250 mm/h·m², 0.25 m³/h.
TEST(DataGridChecks, ReportTheRecoveredShareInTheTestsUnits)
{
    const TestDataReport clean = CheckDataGrid(CleanGrid());
    ASSERT_TRUE(clean.CaughtFlow && clean.Recovered);
    EXPECT_NEAR(*clean.CaughtFlow, 2.5 / 96.3, 1e-9);
    EXPECT_NEAR(*clean.Recovered, 2.5 / 96.3 / 0.026, 1e-6);
    EXPECT_EQ(std::string(FlowUnitOf(clean)), "gpm");

    SprinklerGrid metric = CleanGrid();
    metric.DataCode = "5";
    metric.Profile.FlowRate = "0.2";
    const TestDataReport m = CheckDataGrid(metric);
    ASSERT_TRUE(m.CaughtFlow);
    EXPECT_NEAR(*m.CaughtFlow, 0.25, 1e-9);
    EXPECT_EQ(ChecksOf(m), std::set<std::string>{"mass-balance"});
    EXPECT_NE(m.Warnings[0].Message.find("125.0 %"), std::string::npos) << m.Warnings[0].Message;

    SprinklerGrid unstated = CleanGrid();
    unstated.Profile.FlowRate = "";
    const TestDataReport u = CheckDataGrid(unstated);
    EXPECT_FALSE(u.StatedFlow || u.Recovered);
    ASSERT_EQ(u.Notes.size(), 1u);
    EXPECT_NE(u.Notes[0].find("no flow"), std::string::npos);
}

// A half-circle test measured from the head's own row is not an edge fault,
// and its water lies in the half it states.
TEST(DataGridChecks, PartCircleMeasuredFromTheHeadsEdge)
{
    // Rows 1..3 wet, the head on row 1 of a grid cut at the head: 15 cans of 100.
    SprinklerGrid cut;
    cut.DataRows = 4;
    cut.DataCols = 7;
    cut.DataSpacing = 1;
    cut.DataCode = "1";
    cut.DataGrid.Resize(0, 5, 0, 8, 0.0f);
    for (int row = 1; row <= 3; ++row)
        for (int col = 2; col <= 6; ++col)
            cut.DataGrid(row, col) = 100;
    cut.DataGrid(1, 4) = 9999;
    cut.HeadRow = 1;
    cut.HeadCol = 4;
    cut.DataMax = 100;
    cut.Profile = CleanGrid().Profile;
    cut.Profile.Arc = "180";
    cut.Profile.FlowRate = "0.0156";
    const TestDataReport report = CheckDataGrid(cut);
    EXPECT_TRUE(report.Warnings.empty()) << WarningLines(report);
}

// A strip test's cans stand over the strip alone: wet to its edges by design,
// said in a note. A grid as wet but square, or with a dry can, is no strip.
TEST(DataGridChecks, AStripTestIsWetToItsEdges)
{
    auto strip = [](int cols, int rows) {
        SprinklerGrid g;
        g.DataCols = static_cast<std::int16_t>(cols);
        g.DataRows = static_cast<std::int16_t>(rows);
        g.DataSpacing = 1;
        g.DataCode = "1";
        g.DataGrid.Resize(0, rows + 1, 0, cols + 1, 0.0f);
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col)
                g.DataGrid(row, col) = row == 1 || row == rows ? 30 : 100;
        g.HeadRow = static_cast<float>((rows + 1) / 2);
        g.HeadCol = static_cast<float>((cols + 1) / 2);
        g.DataGrid(static_cast<int>(g.HeadRow), static_cast<int>(g.HeadCol)) = 9999;
        g.DataMax = 100;
        g.Profile = CleanGrid().Profile;
        g.Profile.FlowRate = "";
        return g;
    };
    const TestDataReport report = CheckDataGrid(strip(15, 5));
    EXPECT_TRUE(report.Warnings.empty()) << WarningLines(report);
    ASSERT_EQ(report.Notes.size(), 2u); // the strip, and no flow stated
    EXPECT_NE(report.Notes[0].find("a strip test"), std::string::npos) << report.Notes[0];

    EXPECT_EQ(ChecksOf(CheckDataGrid(strip(9, 5))), std::set<std::string>{"edge"}) << "not long enough";
    SprinklerGrid dry = strip(15, 5);
    dry.DataGrid(5, 15) = 0;
    EXPECT_EQ(ChecksOf(CheckDataGrid(dry)), std::set<std::string>{"edge"}) << "a dry can";
}

// A library record: 3 points of 100 every foot, full circle. Every lattice
// point within 3 ft gets 100 (29 points): 2.9 in/h·ft², 2.9 / 96.3 gpm.
ProfileRecord CleanRecord()
{
    ProfileRecord r;
    r.ProfileType = " 1";
    r.SpacingCode = "1";
    r.PointCount = "3";
    r.TestMinutes = "60";
    r.Arc = "360";
    r.FlowRate = "0.030";
    std::string values;
    for (int k = 0; k < ProfileRecord::kRadialCount; ++k)
        values += k <= 3 ? " 100 " : "   0 ";
    r.RadialValues = values;
    return r;
}

TEST(LibraryRecordChecks, RaiseTheCheckOfTheirFault)
{
    const TestDataReport clean = CheckLibraryRecord(CleanRecord());
    EXPECT_TRUE(clean.Warnings.empty()) << WarningLines(clean);
    ASSERT_TRUE(clean.CaughtFlow);
    EXPECT_NEAR(*clean.CaughtFlow, 2.9 / 96.3, 1e-6);

    struct Case {
        const char* name;
        std::function<void(ProfileRecord&)> fault;
        std::set<std::string> checks;
    };
    const Case cases[] = {
        {"no points", [](ProfileRecord& r) { r.PointCount = "0"; }, {"points"}},
        {"too many points", [](ProfileRecord& r) { r.PointCount = "75"; }, {"points"}},
        {"spacing 0", [](ProfileRecord& r) { r.SpacingCode = "0"; }, {"spacing"}},
        {"binary spacing 0",
         [](ProfileRecord& r) {
             r.ProfileType = " 4";
             r.SpacingCode = std::string(2, '\0');
         },
         {"spacing"}},
        {"values beyond the points", [](ProfileRecord& r) { r.PointCount = "2"; }, {"profile", "mass-balance"}},
        {"flow", [](ProfileRecord& r) { r.FlowRate = "0.05"; }, {"mass-balance"}},
    };
    for (const Case& c : cases) {
        ProfileRecord record = CleanRecord();
        c.fault(record);
        const TestDataReport report = CheckLibraryRecord(record);
        EXPECT_EQ(ChecksOf(report), c.checks) << c.name << ": " << WarningLines(report);
    }
}

// A palette entry is checked from its file in the data directory: a faulty
// record of a library among clean ones, and a file that is not there.
TEST(ListEntryChecks, ReadTheEntrysFileOrRecord)
{
    TempDir dir;
    ProfileRecord faulty = CleanRecord();
    faulty.PointCount = "0";
    WriteLibraryFile(dir.File("LIB.PRF"), {CleanRecord(), faulty});
    ListEntry first;
    first.DataFile = "lib.prf";
    first.RecordNo = 1;
    ListEntry second = first;
    second.RecordNo = 2;
    EXPECT_TRUE(CheckListEntry(dir.Path(), first).Warnings.empty());
    EXPECT_EQ(ChecksOf(CheckListEntry(dir.Path(), second)), std::set<std::string>{"points"});

    ListEntry missing;
    missing.DataFile = "GONE.DT1";
    EXPECT_EQ(ErrorOf([&] { CheckListEntry(dir.Path(), missing); }), ErrFileNotFound);
}

} // namespace
