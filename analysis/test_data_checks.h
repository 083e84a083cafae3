#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/profile_record.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"

// Checks of a catch-can test that tell whether its figures can be trusted: the
// water the cans caught against the flow the header states, a pattern that
// runs off the test grid, a missing or doubled head marker, negative catches,
// water outside the tested arc, and for a library record a profile that does
// not fit its record. They look at the test as read, before any head is made
// of it, and change nothing.

// One finding: the check's name ("mass-balance", "flow", "edge", "marker",
// "negative", "arc"; for a data-grid file also "size", "fields"; for a library
// record also "points", "spacing", "profile") and a sentence with the figures.
struct CheckWarning {
    std::string Check;
    std::string Message;
    bool operator==(const CheckWarning&) const = default;
};

struct TestDataReport {
    // Flows in gpm for an English test, m³/h for a metric one (`Metric`).
    bool Metric = false;
    std::optional<double> StatedFlow; // none when the header states no flow
    std::optional<double> CaughtFlow; // none when the test time is missing
    std::optional<double> Recovered;  // caught ÷ stated
    std::vector<CheckWarning> Warnings;
    // What is worth saying without being a fault (no stated flow).
    std::vector<std::string> Notes;
};

// The flow unit of a report: "gpm" or "m3/h".
const char* FlowUnitOf(const TestDataReport& report);

// The share of the stated flow outside which the mass balance warns.
inline constexpr double kLowestRecovered = 0.90;
inline constexpr double kHighestRecovered = 1.10;
// The catch on the outermost ring, as a share of the largest, at which the
// pattern is taken to run past the grid.
inline constexpr double kEdgeShare = 0.10;
// The share of the caught water outside the tested arc at which it warns.
inline constexpr double kOutsideArcShare = 0.05;

// The largest flow a header may state: no sprinkler gives more.
inline constexpr double kLargestEnglishFlow = 1000.0; // gpm
inline constexpr double kLargestMetricFlow = 250.0;   // m³/h

// The checks of a data-grid file as `ReadDataGridFile` gives it.
TestDataReport CheckDataGrid(const SprinklerGrid& grid);

// The checks of how a data-grid file fits its size line, added to `report`:
// "size" when `linesAfter` lines (LinesAfterDataGrid) follow what the reader
// took, "fields" when the model and tested-by fields read as numbers (values
// taken for header lines).
void CheckDataGridFileFit(const SprinklerGrid& grid, int linesAfter, TestDataReport& report);

// The checks of one library record.
TestDataReport CheckLibraryRecord(const ProfileRecord& record);

// The checks of a palette entry of the data directory `dir`: a data-grid file,
// or record `RecordNo` of a library file. Raises VelmoraError when the file or
// record cannot be read (naming the file).
TestDataReport CheckListEntry(const std::string& dir, const ListEntry& entry);

// The warnings one per line, "check: message", for a tooltip or a label.
std::string WarningLines(const TestDataReport& report);

// "98.6 % of the stated 4.2 gpm caught", "no flow stated", or "" when nothing
// could be computed.
std::string RecoveredText(const TestDataReport& report);
