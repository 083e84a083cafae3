// velmora-cli profile FILE RECORD --slot S …: the data grid that the coverage
// fill adds into the field for one head, prepared exactly as the fill does.
#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/grid_output.h"
#include "cli/json_writer.h"
#include "cli/run_reported.h"
#include "core/numtext.h"
#include "core/slot_geometry.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"

namespace {

// The checked command line. An empty arc means that none was typed, which differs from a typed 0:
// RequestedHead falls back to the record's arc only when the optional is empty.
struct ProfileRequest {
    std::string path;
    int record = 0;
    Slot slot = Slot::QuarterCircle;
    std::optional<double> arc;
    int rotation = 0;
    bool metric = false;
    bool json = false;
};

// Checks the words alone and opens no file, so a mistake in them ends as a UsageError before
// anything is read. Rules that join several options come last, once the file kind and the slot are
// known.
ProfileRequest ParseRequest(const std::vector<std::string>& words)
{
    Arguments args = ParseArguments(words, {"--json"}, {"--slot", "--arc", "--rotate", "--units"});
    if (args.positional.size() < 2)
        throw UsageError(args.positional.empty() ? "FILE and RECORD are missing" : "RECORD is missing");
    if (args.positional.size() > 2)
        throw UsageError("too many arguments");

    ProfileRequest request;
    request.path = args.positional[0];
    if (request.path.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("FILE is blank");
    request.record = static_cast<int>(ParseInteger(args.positional[1], "RECORD", 0, 32767));
    auto slot = args.Option("--slot");
    if (!slot)
        throw UsageError("--slot is missing");
    // SlotFromNumber returns an optional that is dereferenced unchecked, so this relies on the
    // limits 0 to 5 given to ParseInteger. Widening them calls for a test of the result.
    request.slot = *SlotFromNumber(static_cast<int>(ParseInteger(*slot, "--slot", 0, 5)));
    if (auto arc = args.Option("--arc"))
        request.arc = ParseDecimal(*arc, "--arc", 0, 360);
    // The limits are those of a 16-bit signed integer, because RequestedHead narrows the rotation
    // to std::int16_t.
    if (auto rotate = args.Option("--rotate"))
        request.rotation = static_cast<int>(ParseInteger(*rotate, "--rotate", -32768, 32767));
    request.metric = MetricOption(args).value_or(false);
    request.json = args.Has("--json");

    bool library = IsLibraryFileName(request.path);
    if (library && IsStripSlot(request.slot))
        throw UsageError("the strip slots 4 and 5 take data-grid files only");
    // RECORD has to be typed even for a data-grid file, where 0 is the one value accepted.
    if (!library && request.record != 0)
        throw UsageError("RECORD must be 0 for a data-grid file");
    if (request.arc && (!library || request.slot != Slot::PartCircle))
        throw UsageError("--arc applies to a library record in slot 2 only");
    return request;
}

// The head the command prepares: placed from the slot as the palette gives it,
// turned by the rotation asked for; the part circle spans the arc asked for or
// the record's tested arc.
PlacedHead RequestedHead(const ProfileRequest& request, const ProfileRecord* record)
{
    // A strip slot skips the arc step below and keeps the start and end angles that a new
    // PlacedHead has.
    PlacedHead head;
    head.Slot = request.slot;
    head.Rotation = static_cast<std::int16_t>(request.rotation);
    if (!IsStripSlot(request.slot)) {
        // The order is the typed arc, then the number at the start of the record's arc text, then
        // 0 without a record. The test is for presence, so "--arc 0" gives 0 and not the record's
        // arc.
        float arc = request.arc ? static_cast<float>(*request.arc)
                                : (record ? static_cast<float>(LeadingNumber(record->Arc.Str())) : 0.0f);
        SlotArc slotArc = CircleSlotArc(request.slot, arc);
        head.StartAngle = slotArc.StartAngle;
        head.EndAngle = slotArc.EndAngle;
    }
    return head;
}

// A library record expanded into the data grid of a head of the slot.
SprinklerGrid PrepareLibraryHead(const ProfileRequest& request)
{
    ProfileRecord record = ReadLibraryRecord(request.path, request.record);
    return BuildRadialGrid(record, RequestedHead(request, &record), request.metric);
}

// A data-grid file with its head cell replaced by the mean of its neighbours.
std::optional<SprinklerGrid> PrepareGridHead(CliHost& host, const ProfileRequest& request)
{
    std::optional<SprinklerGrid> grid = ReadDataGrid(host, request.path);
    if (!grid)
        return std::nullopt;
    double code = LeadingNumber(grid->DataCode);
    // A head row or column of 0 is accepted only under data codes 0 and 9. With code 1 and HeadRow
    // 0, for example, the file is reported as bad and ReplaceMarker is not reached.
    if (code != 0 && code != 9 && (grid->HeadRow == 0 || grid->HeadCol == 0)) {
        ReportMessage(host, "Bad file - " + request.path);
        return std::nullopt;
    }
    ReplaceMarker(*grid);
    return grid;
}

// Row and column 0 of a turned grid hold values and are printed too.
void PrintJson(std::ostream& out, const SprinklerGrid& grid, int first)
{
    // The first index is written along with the values, so that a reader can tell whether they
    // start at row and column 0 or 1.
    JsonWriter json;
    json.BeginObject();
    json.Key("cols").Integer(grid.DataCols);
    json.Key("rows").Integer(grid.DataRows);
    json.Key("spacing").Float(grid.DataSpacing);
    json.Key("head_row").Float(grid.HeadRow);
    json.Key("head_col").Float(grid.HeadCol);
    json.Key("first_index").Integer(first);
    WriteGridValues(json, grid, first);
    json.EndObject();
    out << json.Text();
}

void PrintTable(std::ostream& out, const SprinklerGrid& grid, int first)
{
    out << "Columns: " << grid.DataCols << "  Rows: " << grid.DataRows << "  Spacing: " << TableNumber(grid.DataSpacing)
        << "  Head: row " << TableNumber(grid.HeadRow) << ", column " << TableNumber(grid.HeadCol) << '\n';
    out << (first == 0 ? "Values from row and column 0:\n" : "Values:\n");
    PrintGridTable(out, grid, first);
}

} // namespace

int RunProfileCommand(const CommandContext& context)
{
    ProfileRequest request = ParseRequest(context.words);

    std::optional<SprinklerGrid> grid;
    // The grid is filled from inside the operation, so it is declared outside. A false result
    // covers an exception, an empty grid and a grid that came with a reported message; past the
    // check below, the grid has a value.
    bool ok = RunReported(context.host, request.path, [&] {
        grid = IsLibraryFileName(request.path) ? PrepareLibraryHead(request) : PrepareGridHead(context.host, request);
        if (grid && request.rotation != 0)
            grid = RotateDataGrid(*grid, static_cast<float>(request.rotation));
        return grid.has_value();
    });
    if (!ok)
        return ExitOperationFailed;

    // The choice follows the rotation typed, not its effect: "--rotate 360" also goes through
    // RotateDataGrid and is printed from index 0, while no rotation or "--rotate 0" prints from 1.
    const int first = request.rotation != 0 ? 0 : 1;
    if (request.json)
        PrintJson(context.out, *grid, first);
    else
        PrintTable(context.out, *grid, first);
    return ExitSuccess;
}
