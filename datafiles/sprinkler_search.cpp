/*
 * Collects the sprinklers in a directory whose tested arc suits a slot and puts the chosen ones in
 * that slot's list. SearchDataDirectory filters grid files and library records, converts their
 * pressures to the unit in use and builds tab-separated lines; SetSlotList recuts the chosen lines
 * into fixed columns for the palette. Text and ListEntry travel together, because the loader finds
 * the file of palette line m at index m of the entry table.
 */
#include "datafiles/sprinkler_search.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "files/dir_listing.h"

namespace {

constexpr double kPsiToKPa = 6.895;
// The longest file name a list entry holds.
constexpr std::size_t kEntryNameWidth = 12;

std::string RightAligned(const std::string& text, std::size_t width)
{
    // Text wider than the column is returned whole, which also keeps width - size from wrapping
    // round below zero.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

int WholeDegrees(double arc)
{
    return static_cast<int>(RoundHalfEven(arc));
}

// The column `index` (0..3) of a tab-separated line; "" where it has none.
std::string Column(const std::string& line, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find('\t', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const std::size_t end = index < 3 ? line.find('\t', start) : std::string::npos;
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

bool IsSprinklerFileName(std::string_view name)
{
    // Outer blanks are refused because the loader trims an entry's right-hand padding and would
    // then look for a different name.
    return name.size() <= kEntryNameWidth && IsPlainFileName(name) && Trim(name) == name;
}

bool GridFileMatches(const std::string& fileName, const std::string& code, double arc, int searchArc)
{
    if (Trim(code) == "3")
        return false;
    // The last letter of the whole name decides, extension included: HEAD.DTM passes, HEADM.DT1
    // does not.
    const bool saved = !fileName.empty() && (fileName.back() == 'M' || fileName.back() == 'm');
    // The unrounded arc is tested here, so 359.7 needs the M although it counts as 360 below.
    if (arc < 360 && !saved)
        return false;
    const int a = WholeDegrees(arc);
    if (searchArc != 0)
        return a == searchArc;
    return a != 90 && a != 180 && a != 360;
}

bool ProfileMatches(double arc, int searchArc, bool includePartCircles)
{
    const int a = WholeDegrees(arc);
    if (searchArc != 0)
        return a == searchArc;
    // This lets 90 and 180 in as well; 359.6 rounds to 360 and stays out.
    if (includePartCircles)
        return a < 360;
    return a != 90 && a != 180 && a != 360;
}

std::string SearchListLine(const ProfileRecord& header, double pressure)
{
    // The tabs are what Column splits at later, and the last two columns are aligned here because
    // PaletteLineOf joins them as they are. A pressure of 50 becomes " 50.0".
    return Trim(header.Manufacturer.Str()) + " " + Trim(header.Model.Str()) + "\t" + header.Nozzle.Str() + "\t" +
           RightAligned(FormatMask(pressure, "##0.0"), 5) + "\t" + RightAligned(Trim(header.HeaderText1.Str()), 7);
}

std::string PaletteLineOf(const std::string& searchLine)
{
    // The 27 must match kNameWidth in slot_loading.cpp, where SlotStatusText cuts the name from a
    // list line by position.
    return FixedWidth(Column(searchLine, 0), 27) + FixedWidth(Column(searchLine, 1), 13) + " " + Column(searchLine, 2) +
           Column(searchLine, 3);
}

std::string SearchCaption(int searchArc)
{
    if (searchArc == 0)
        return "Variable Degree Sprinklers";
    return NumberToText(searchArc) + " Degree Sprinklers";
}

namespace {

enum class PressureUnit { Psi, KPa, Unknown };

// Every pressure of the list in the unit system in use, so that the lines can
// be compared: psi in English units, kPa in metric. A value whose unit the
// file does not say is shown as it stands.
double PressureInUse(double pressure, PressureUnit held, bool metricMode)
{
    // 50 psi becomes 50 * 6.895 = 344.75 kPa, and the division below takes that back to 50; a
    // value of Unknown unit passes both tests by.
    if (metricMode && held == PressureUnit::Psi)
        return pressure * kPsiToKPa;
    if (!metricMode && held == PressureUnit::KPa)
        return pressure / kPsiToKPa;
    return pressure;
}

PressureUnit RecordPressureUnit(const ProfileRecord& record)
{
    if (IsEnglishProfile(record))
        return PressureUnit::Psi;
    return record.ProfileType.Str() == " 2" ? PressureUnit::KPa : PressureUnit::Unknown;
}

} // namespace

SearchResult SearchDataDirectory(const std::string& dir, const SearchRequest& request, Host& host)
{
    SearchResult result;
    std::string current;
    try {
        if (request.GridFiles) {
            for (const std::string& name : ListFiles(dir, "*.DT?")) {
                if (!IsSprinklerFileName(name))
                    continue; // a list entry could not name it, or no slot load it
                current = JoinPath(dir, name);
                // ReadDataGrid is handed the host to report a file it can't read, so the scan goes
                // on; a library read that raises ends the scan.
                std::optional<SprinklerGrid> grid = ReadDataGrid(host, current);
                if (!grid)
                    continue;
                const double arc = LeadingNumber(grid->Profile.Arc.Str());
                if (!GridFileMatches(name, grid->DataCode, arc, request.SearchArc))
                    continue;
                // A data-grid file of code 4 or less holds psi, a metric one kPa.
                const double pressure = PressureInUse(
                    LeadingNumber(grid->Profile.Pressure.Str()),
                    LeadingNumber(grid->DataCode) <= 4 ? PressureUnit::Psi : PressureUnit::KPa, request.MetricMode);
                result.Grids.push_back({SearchListLine(grid->Profile, pressure), ListEntry{name, 0}});
            }
        }
        if (request.Profiles) {
            for (const std::string& name : ListFiles(dir, "*.prf")) {
                if (!IsSprinklerFileName(name))
                    continue;
                current = JoinPath(dir, name);
                // Whole records only: a part of a record at the end is none.
                const int count = LibraryRecordCount(current);
                // Records count from 1, which leaves 0 to mark a data-grid file in a ListEntry.
                for (int r = 1; r <= count; ++r) {
                    const ProfileRecord record = ReadLibraryRecord(current, r);
                    if (!ProfileMatches(LeadingNumber(record.Arc.Str()), request.SearchArc, request.IncludePartCircles))
                        continue;
                    const double pressure = PressureInUse(LeadingNumber(record.Pressure.Str()),
                                                          RecordPressureUnit(record), request.MetricMode);
                    result.Profiles.push_back(
                        {SearchListLine(record, pressure), ListEntry{name, static_cast<std::int16_t>(r)}});
                }
            }
        }
    } catch (...) {
        // Lines found before the failure are still returned. CurrentErrorReport looks at the
        // exception being handled, so it belongs inside this handler.
        result.Stopped = true;
        const ErrorReport error = CurrentErrorReport(current);
        if (error.Code == ErrOutOfMemory)
            ReportMessage(host, "Can't list all sprinklers");
        else
            host.ReportError(error);
    }
    return result;
}

void SetSlotList(Store& store, Slot slot, const std::vector<FoundSprinkler>& chosen)
{
    // The highest index needed, -1 for an empty choice; with no table yet and a ListSize of 0, hi
    // then becomes 0 and the table still gets one entry per row.
    const int needed = static_cast<int>(chosen.size()) - 1;
    if (store.ListEntries.Empty() || store.ListEntries.SecondHigh() < needed) {
        const int hi = std::max({needed, static_cast<int>(store.ListSize), 0});
        Array2D<ListEntry> grown(0, 5, 0, hi);
        // The table holds the entries of the other slots too, so growing it for one list must
        // carry their rows over.
        if (!store.ListEntries.Empty())
            for (int k = 0; k <= 5; ++k)
                for (int i = 0; i <= store.ListEntries.SecondHigh(); ++i)
                    if (store.ListEntries.InBounds(k, i))
                        grown(k, i) = store.ListEntries(k, i);
        store.ListEntries = std::move(grown);
        store.ListSize = static_cast<std::int16_t>(hi);
    }
    SprinklerList& list = store.SprinklerLists[SlotIndex(slot)];
    list = SprinklerList{};
    // Item m and entry m must be written as a pair. Entries beyond a shorter new list stay in the
    // table, out of the loader's reach because it checks the line against the list's length first.
    for (std::size_t m = 0; m < chosen.size(); ++m) {
        list.Items.push_back(PaletteLineOf(chosen[m].Line));
        store.ListEntries(SlotNumber(slot), static_cast<int>(m)) = chosen[m].Entry;
    }
    list.Selected = list.Items.empty() ? -1 : 0;
    // The line loaded before belongs to the old list.
    store.Slots[SlotIndex(slot)].ListIndexField = -1;
    // Chosen in the data directory: the lists shown are now the ones to keep there.
    store.ListsDir = store.DataDir;
}
