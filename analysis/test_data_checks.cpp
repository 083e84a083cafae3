#include "analysis/test_data_checks.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <system_error>

#include "analysis/spacing_study.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/slot_geometry.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"
#include "datafiles/sprinkler_source.h"

namespace {

constexpr float kMarker = 9999.0f;
// gpm from in/h over ft², and m³/h from mm/h over m².
constexpr double kEnglishFlowDivisor = 96.3;
constexpr double kMetricFlowDivisor = 1000.0;

// Written with to_chars, so a decimal point whatever the user's locale.
std::string Fixed(double value, int decimals)
{
    char text[64];
    auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, res.ptr);
}

std::string Percent(double share)
{
    return Fixed(share * 100, 1) + " %";
}

// Flows keep three significant digits: 4.14 gpm, 0.551 m3/h (1e+300 for a
// flow no sprinkler has).
std::string FlowText(double flow)
{
    const double magnitude = std::fabs(flow);
    if (magnitude >= 1e6) {
        char text[64];
        auto res = std::to_chars(text, text + sizeof text, flow, std::chars_format::general, 3);
        return std::string(text, res.ptr);
    }
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    return Fixed(flow, decimals);
}

std::string Place(int row, int col)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

// The caught flow of a grid of catch depths (thousandths of an inch or tenths
// of a millimetre) collected over `minutes`, the cans `spacing` apart. Marker
// cells are left out.
double CaughtFlowOf(const SprinklerGrid& grid, double minutes, bool metric)
{
    double depthSum = 0;
    for (int row = grid.DataGrid.FirstLow(); row <= grid.DataGrid.FirstHigh(); ++row)
        for (int col = grid.DataGrid.SecondLow(); col <= grid.DataGrid.SecondHigh(); ++col) {
            const float value = grid.DataGrid(row, col);
            if (value != kMarker)
                depthSum += value;
        }
    const double rateScale = metric ? 10.0 : 1000.0;
    const double rateSum = depthSum / rateScale * 60.0 / minutes; // in/h or mm/h
    const double canArea = static_cast<double>(grid.DataSpacing) * grid.DataSpacing;
    return rateSum * canArea / (metric ? kMetricFlowDivisor : kEnglishFlowDivisor);
}

// The mass balance of a test: `grid` as the cans hold it (the marker already
// replaced where it stood), the stated flow and test time from `header`.
void CheckMassBalance(const SprinklerGrid& grid, const ProfileRecord& header, TestDataReport& report)
{
    const std::string unit = FlowUnitOf(report);
    const double stated = LeadingNumber(header.FlowRate.Str());
    if (stated > 0)
        report.StatedFlow = stated;
    const double largest = report.Metric ? kLargestMetricFlow : kLargestEnglishFlow;
    if (stated > largest)
        report.Warnings.push_back({"flow", "the header states " + FlowText(stated) + " " + unit +
                                               ", more than any sprinkler gives (at most " + FlowText(largest) + " " +
                                               unit + ")"});
    const double minutes = LeadingNumber(header.TestMinutes.Str());
    if (!(minutes > 0)) {
        report.Warnings.push_back({"mass-balance", "the header states no test time, so the caught flow is unknown"});
        return;
    }
    report.CaughtFlow = CaughtFlowOf(grid, minutes, report.Metric);
    if (!report.StatedFlow) {
        report.Notes.push_back("the header states no flow: the cans caught " + FlowText(*report.CaughtFlow) + " " +
                               unit);
        return;
    }
    report.Recovered = *report.CaughtFlow / *report.StatedFlow;
    if (*report.Recovered < kLowestRecovered || *report.Recovered > kHighestRecovered)
        report.Warnings.push_back({"mass-balance", "the cans caught " + FlowText(*report.CaughtFlow) + " " + unit +
                                                       " of the stated " + FlowText(*report.StatedFlow) + " " + unit +
                                                       " (" + Percent(*report.Recovered) +
                                                       " recovered; 90 to 110 % is expected)"});
}

// Where the head stands in grid indices: the marked cell, or for a corner code
// the corner below and right of the stated point. None without a position.
struct HeadPoint {
    double row = 0;
    double col = 0;
};

std::optional<HeadPoint> HeadOf(const SprinklerGrid& grid)
{
    if (grid.HeadRow == 0 || grid.HeadCol == 0)
        return std::nullopt;
    if (IsCornerCode(grid.DataCode))
        return HeadPoint{grid.HeadRow + 0.5, grid.HeadCol + 0.5};
    return HeadPoint{grid.HeadRow, grid.HeadCol};
}

void CheckMarker(const SprinklerGrid& grid, TestDataReport& report)
{
    if (IsCornerCode(grid.DataCode)) {
        if (grid.HeadRow < 1 || grid.HeadRow > grid.DataRows || grid.HeadCol < 1 || grid.HeadCol > grid.DataCols)
            report.Warnings.push_back({"marker", "the stated head position (row " + NumberToFileText(grid.HeadRow) +
                                                     ", column " + NumberToFileText(grid.HeadCol) +
                                                     ") lies outside the grid of " + std::to_string(grid.DataRows) +
                                                     " rows and " + std::to_string(grid.DataCols) + " columns"});
        return;
    }
    int markers = 0;
    for (int row = 1; row <= grid.DataRows; ++row)
        for (int col = 1; col <= grid.DataCols; ++col)
            if (grid.DataGrid(row, col) == kMarker)
                ++markers;
    if (markers == 0)
        report.Warnings.push_back({"marker", "the grid has no 9999 head marker, so the head position is unknown"});
    else if (markers > 1)
        report.Warnings.push_back(
            {"marker", "the grid has " + std::to_string(markers) +
                           " cells marked 9999; the head is taken at the last, " +
                           Place(static_cast<int>(grid.HeadRow), static_cast<int>(grid.HeadCol))});
}

void CheckNegative(const SprinklerGrid& grid, TestDataReport& report)
{
    int count = 0;
    int firstRow = 0;
    int firstCol = 0;
    float lowest = 0;
    for (int row = 1; row <= grid.DataRows; ++row)
        for (int col = 1; col <= grid.DataCols; ++col) {
            const float value = grid.DataGrid(row, col);
            if (value < 0) {
                if (count++ == 0) {
                    firstRow = row;
                    firstCol = col;
                }
                lowest = std::min(lowest, value);
            }
        }
    if (count > 0)
        report.Warnings.push_back({"negative", std::to_string(count) + (count == 1 ? " catch is" : " catches are") +
                                                   " below zero (the lowest " + NumberToFileText(lowest) +
                                                   "; the first at " + Place(firstRow, firstCol) + ")"});
}

// A strip test: a strip head wets the rectangle its grid spans (the strip
// slots take the grid's extent around the head as the strip), so the cans
// stand over the strip alone. It wets a strip (WetsAStrip, as Modify File and
// the spacing study tell one) and every can of its grid; a circle's pattern
// leaves the corners of its grid dry.
bool IsStripTest(const SprinklerGrid& grid)
{
    if (grid.HeadRow == 0 || grid.HeadCol == 0 || !WetsAStrip(grid))
        return false;
    for (int row = 1; row <= grid.DataRows; ++row)
        for (int col = 1; col <= grid.DataCols; ++col) {
            const float value = grid.DataGrid(row, col);
            if (value != kMarker && !(value > 0))
                return false;
        }
    return true;
}

// The pattern must fall to nothing inside the grid: a catch on the outermost
// ring of at least a tenth of the largest says that the cans stopped where
// water still fell. A side of the ring that the head stands on (a part-circle
// or strip test measured from its own edge) is not asked to be dry, nor is a
// strip test's ring: its grid ends where its strip ends.
void CheckEdge(const SprinklerGrid& grid, TestDataReport& report)
{
    if (grid.DataMax <= 0 || grid.DataRows < 1 || grid.DataCols < 1)
        return;
    if (IsStripTest(grid)) {
        report.Notes.push_back("a strip test (every can wet, " + std::to_string(grid.DataCols) + " x " +
                               std::to_string(grid.DataRows) +
                               "): its grid ends where the strip ends, so its edge is not checked");
        return;
    }
    const std::optional<HeadPoint> head = HeadOf(grid);
    auto headOnRow = [&](int row) { return head && std::fabs(head->row - row) <= 0.5; };
    auto headOnCol = [&](int col) { return head && std::fabs(head->col - col) <= 0.5; };
    float highest = 0;
    int atRow = 0;
    int atCol = 0;
    auto look = [&](int row, int col) {
        const float value = grid.DataGrid(row, col);
        if (value != kMarker && value > highest) {
            highest = value;
            atRow = row;
            atCol = col;
        }
    };
    for (int col = 1; col <= grid.DataCols; ++col) {
        if (!headOnRow(1))
            look(1, col);
        if (!headOnRow(grid.DataRows))
            look(grid.DataRows, col);
    }
    for (int row = 1; row <= grid.DataRows; ++row) {
        if (!headOnCol(1))
            look(row, 1);
        if (!headOnCol(grid.DataCols))
            look(row, grid.DataCols);
    }
    const double share = highest / grid.DataMax;
    if (share >= kEdgeShare)
        report.Warnings.push_back({"edge", "the catch at the grid's edge reaches " + Percent(share) +
                                               " of the largest (" + NumberToFileText(highest) + " of " +
                                               NumberToFileText(grid.DataMax) + " at " + Place(atRow, atCol) +
                                               "): the pattern runs past the test grid"});
}

// For a part circle the water must lie in the sector the part-circle slot
// wets at turn 0: from the direction of increasing columns, turning towards
// increasing rows, through the tested arc.
void CheckArc(const SprinklerGrid& grid, TestDataReport& report)
{
    const long arc = std::lround(LeadingNumber(grid.Profile.Arc.Str()));
    const std::optional<HeadPoint> head = HeadOf(grid);
    if (arc <= 0 || arc >= 360 || !head)
        return;
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    constexpr double kBoundary = 0.01; // degrees: a can on the arc's edge is inside
    double total = 0;
    double outside = 0;
    for (int row = 1; row <= grid.DataRows; ++row)
        for (int col = 1; col <= grid.DataCols; ++col) {
            const float value = grid.DataGrid(row, col);
            if (value <= 0 || value == kMarker)
                continue;
            total += value;
            const double across = col - head->col;
            const double down = row - head->row;
            if (across == 0 && down == 0)
                continue;
            double phi = std::atan2(down, across) * kDegrees;
            if (phi < 0)
                phi += 360;
            if (phi > static_cast<double>(arc) + kBoundary && phi < 360 - kBoundary)
                outside += value;
        }
    if (total <= 0)
        return;
    const double share = outside / total;
    if (share > kOutsideArcShare)
        report.Warnings.push_back({"arc", Percent(share) + " of the caught water lies outside the tested " +
                                              std::to_string(arc) +
                                              " degrees (from the direction of increasing columns towards "
                                              "increasing rows): the test stands turned or its arc is wrong"});
}

// The radial values of a record as the profile expansion reads them.
std::vector<long> RadialValuesOf(const ProfileRecord& record)
{
    std::vector<long> values;
    const std::string text = record.RadialValues.Str();
    for (int k = 0; k < ProfileRecord::kRadialCount; ++k)
        values.push_back(std::lround(LeadingNumber(text.substr(static_cast<std::size_t>(5 * k), 4))));
    return values;
}

float RecordSpacing(const ProfileRecord& record)
{
    const std::string type = record.ProfileType.Str();
    if (type == " 4" || std::lround(LeadingNumber(type)) == 5)
        return DecodeSpacing(record.SpacingCode.Str());
    return static_cast<float>(LeadingNumber(record.SpacingCode.Str()));
}

} // namespace

const char* FlowUnitOf(const TestDataReport& report)
{
    return report.Metric ? "m3/h" : "gpm";
}

TestDataReport CheckDataGrid(const SprinklerGrid& grid)
{
    TestDataReport report;
    report.Metric = !IsEnglishData(grid);
    CheckMarker(grid, report);
    CheckNegative(grid, report);
    CheckEdge(grid, report);
    CheckArc(grid, report);

    // The cans as the fill uses them: the marked cell holds the mean of its
    // neighbours. A grid whose marker cannot be replaced is summed without it.
    SprinklerGrid cans = grid;
    if (MarkerReplacementApplies(cans)) {
        try {
            ReplaceMarker(cans);
        } catch (const VelmoraError&) {
        }
    }
    CheckMassBalance(cans, grid.Profile, report);
    // The mass balance leads: it is the check a lab reads first.
    std::stable_partition(report.Warnings.begin(), report.Warnings.end(),
                          [](const CheckWarning& w) { return w.Check == "mass-balance"; });
    return report;
}

namespace {

// A text field that holds nothing but a number.
bool IsNumberOnly(const std::string& field)
{
    const std::string text = Trim(field);
    if (text.empty())
        return false;
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

} // namespace

void CheckDataGridFileFit(const SprinklerGrid& grid, int linesAfter, TestDataReport& report)
{
    const std::string size = std::to_string(grid.DataCols) + " x " + std::to_string(grid.DataRows);
    if (linesAfter > 0)
        report.Warnings.push_back({"size", "the file holds " + std::to_string(linesAfter) +
                                               (linesAfter == 1 ? " line" : " lines") + " after its " + size +
                                               " values and the header lines that follow them: the size line may "
                                               "be wrong"});
    const std::string model = grid.Profile.Model.TrimRight();
    const std::string testedBy = grid.Profile.TestedBy.TrimRight();
    if (IsNumberOnly(model) && IsNumberOnly(testedBy))
        report.Warnings.push_back({"fields", "the model (\"" + model + "\") and tested-by (\"" + testedBy +
                                                 "\") fields read as numbers: the " + size +
                                                 " values may run on into the header lines"});
}

TestDataReport CheckLibraryRecord(const ProfileRecord& record)
{
    TestDataReport report;
    report.Metric = !IsEnglishProfile(record);
    const long points = std::lround(LeadingNumber(record.PointCount.Str()));
    const int intervals = ProfileRecord::kRadialCount - 1;
    bool expandable = true;
    if (points <= 0 || points > intervals) {
        report.Warnings.push_back({"points", "the record states " + std::to_string(points) +
                                                 " points; a profile holds 1 to " + std::to_string(intervals)});
        expandable = false;
    }
    if (!(RecordSpacing(record) > 0)) {
        report.Warnings.push_back({"spacing", "the record's point spacing decodes to 0"});
        expandable = false;
    }
    if (points > 0 && points < intervals) {
        const std::vector<long> values = RadialValuesOf(record);
        int beyond = 0;
        for (long k = points + 1; k <= intervals; ++k)
            if (values[static_cast<std::size_t>(k)] != 0)
                ++beyond;
        if (beyond > 0)
            report.Warnings.push_back({"profile", std::to_string(beyond) +
                                                      (beyond == 1 ? " value stands" : " values stand") +
                                                      " beyond the record's " + std::to_string(points) +
                                                      " points and is never used: the point count may be wrong"});
    }
    if (expandable) {
        // The profile over the arc it was tested at, as a part-circle or full head.
        const long arc = std::lround(LeadingNumber(record.Arc.Str()));
        try {
            const bool part = arc > 0 && arc < 360;
            const Slot slot = part ? Slot::PartCircle : Slot::FullCircle;
            const SlotArc sector = CircleSlotArc(slot, part ? static_cast<float>(arc) : 360);
            const SprinklerGrid grid = BuildRadialGrid(record, slot, sector.StartAngle, sector.EndAngle, report.Metric);
            CheckMassBalance(grid, record, report);
        } catch (const VelmoraError&) {
            report.Warnings.push_back({"profile", "the profile cannot be expanded into a grid"});
        }
    }
    std::stable_partition(report.Warnings.begin(), report.Warnings.end(),
                          [](const CheckWarning& w) { return w.Check == "mass-balance"; });
    return report;
}

TestDataReport CheckListEntry(const std::string& dir, const ListEntry& entry)
{
    DataDirSource source(dir);
    const std::string name = Trim(entry.DataFile.Str());
    if (IsLibraryFileName(name))
        return CheckLibraryRecord(source.ReadRecord(name, entry.RecordNo));
    return CheckDataGrid(source.ReadGrid(name));
}

std::string WarningLines(const TestDataReport& report)
{
    std::string text;
    for (const CheckWarning& w : report.Warnings) {
        if (!text.empty())
            text += '\n';
        text += w.Check + ": " + w.Message;
    }
    return text;
}

std::string RecoveredText(const TestDataReport& report)
{
    const std::string unit = FlowUnitOf(report);
    if (report.Recovered)
        return Percent(*report.Recovered) + " of the stated " + FlowText(*report.StatedFlow) + " " + unit + " caught";
    if (report.CaughtFlow)
        return "no flow stated; " + FlowText(*report.CaughtFlow) + " " + unit + " caught";
    return "";
}
