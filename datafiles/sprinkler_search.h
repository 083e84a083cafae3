#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/host.h"
#include "core/profile_record.h"
#include "core/store.h"

// The search for the sprinklers of a data directory that suit a palette slot:
// data-grid files ("*.DT?") and the records of library files ("*.prf") whose
// tested arc matches the slot's.

struct SearchRequest {
    int SearchArc = 90; // whole degrees; 0 = any part circle
    bool GridFiles = true;
    bool Profiles = false;
    bool IncludePartCircles = false;
    // The pressures of the lines in kPa, else in psi, whatever the file holds.
    bool MetricMode = false;
};

// One listed sprinkler: its search-list line (four tab-separated columns) and
// the file and record behind it (record 0 for a data-grid file).
struct FoundSprinkler {
    std::string Line;
    ListEntry Entry;
    bool operator==(const FoundSprinkler&) const = default;
};

struct SearchResult {
    std::vector<FoundSprinkler> Grids;
    std::vector<FoundSprinkler> Profiles;
    // The listing stopped at a failure, which has been reported; what was
    // listed before it stays.
    bool Stopped = false;
};

// Whether `name` can stand in a list entry and be loaded from it: a plain
// file name (no path, no "..", no quote) of at most 12 characters with no
// blank at either end. The search lists only such names and a slot loads
// only such names.
bool IsSprinklerFileName(std::string_view name);

// Whether a data-grid file of arc `arc` (its Arc field as a number) and code
// line `code`, named `fileName`, is offered for `searchArc`. Code 3 files are
// never offered; part-circle grids only in the form the Modify File window
// saves, whose names end in "M" (either case).
bool GridFileMatches(const std::string& fileName, const std::string& code, double arc, int searchArc);

// Whether a library record of arc `arc` is offered for `searchArc`. For the
// part circle (0) every arc other than 90, 180 and 360, or with
// `includePartCircles` every arc below 360.
bool ProfileMatches(double arc, int searchArc, bool includePartCircles);

// The search-list line of a sprinkler: "manufacturer model", the nozzle field
// as stored (20 characters), the pressure as "##0.0" right-aligned in 5 and
// the record column (HeaderText1) right-aligned in 7, tab-separated.
std::string SearchListLine(const ProfileRecord& header, double pressure);

// The palette line a search-list line becomes in a slot's list: the name cut
// or padded to 27 characters, the nozzle to 13, a blank, the pressure (5) and
// the record column (7): 53 characters.
std::string PaletteLineOf(const std::string& searchLine);

// " 90 Degree Sprinklers", or "Variable Degree Sprinklers" for the part circle.
std::string SearchCaption(int searchArc);

// Scans `dir`: the data-grid files in name order, then every whole record of
// each library file. A data-grid file that cannot be read is reported as the
// reader reports it and left out. Running out of memory is reported as
// "Can't list all sprinklers", any other failure with its system text; both
// stop the scan.
SearchResult SearchDataDirectory(const std::string& dir, const SearchRequest& request, Host& host);

// Fills the slot's list with the chosen sprinklers, in order, as palette
// lines with their entries (the entry table grows when it must, keeping what
// it holds), and selects the first line; an empty choice leaves the list
// empty with nothing selected. The slot holds no loaded line of the new list
// until the caller loads the selected sprinkler, so a failed load leaves it
// with none.
void SetSlotList(Store& store, Slot slot, const std::vector<FoundSprinkler>& chosen);
