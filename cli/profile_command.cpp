// velmora-cli profile FILE RECORD --slot S …: the data grid that the coverage
// fill adds into the field for one head, prepared exactly as the fill does.
#include <cctype>
#include <ostream>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/engine_call.h"
#include "cli/exit_codes.h"
#include "cli/grid_output.h"
#include "cli/json_writer.h"
#include "core/numtext.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"

namespace {

struct ProfileRequest {
    std::string path;
    int record = 0;
    int slot = 0;
    std::optional<double> arc;
    int rotation = 0;
    bool metric = false;
    bool json = false;
};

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
    request.slot = static_cast<int>(ParseInteger(*slot, "--slot", 0, 5));
    if (auto arc = args.Option("--arc"))
        request.arc = ParseDecimal(*arc, "--arc", 0, 360);
    if (auto rotate = args.Option("--rotate"))
        request.rotation = static_cast<int>(ParseInteger(*rotate, "--rotate", -32768, 32767));
    if (auto units = args.Option("--units")) {
        std::string u = ToUpper(*units);
        if (u != "ENGLISH" && u != "METRIC")
            throw UsageError("--units must be english or metric, not \"" + *units + "\"");
        request.metric = u == "METRIC";
    }
    request.json = args.Has("--json");

    bool library = IsLibraryFileName(request.path);
    if (library && request.slot >= 4)
        throw UsageError("the strip slots 4 and 5 take data-grid files only");
    if (!library && request.record != 0)
        throw UsageError("RECORD must be 0 for a data-grid file");
    if (request.arc && (!library || request.slot != 2))
        throw UsageError("--arc applies to a library record in slot 2 only");
    return request;
}

// The wetted arc of a head of each circle slot in radians, as the palette
// gives it to a new head; the part circle spans `arcDegrees` from angle 0.
void SlotAngles(int slot, float arcDegrees, float& startAngle, float& endAngle)
{
    switch (slot) {
    case 0:
        startAngle = -ThreeHalvesPi;
        endAngle = -TwoPi;
        break;
    case 1:
        startAngle = -PiValue;
        endAngle = -TwoPi;
        break;
    case 2:
        startAngle = 0;
        endAngle = arcDegrees * PiValue / 180;
        break;
    default:
        startAngle = 0;
        endAngle = TwoPi;
        break;
    }
}

// A library record expanded into the data grid of a head of the slot.
bool PrepareLibraryHead(Store& store, const ProfileRequest& request)
{
    store.Profile = ReadLibraryRecord(request.path, request.record);
    store.Units.LengthFactor = IsEnglishProfile(store.Profile) && store.MetricMode ? kFeetToMetres : 1.0f;
    float arc =
        request.arc ? static_cast<float>(*request.arc) : static_cast<float>(LeadingNumber(store.Profile.Arc.Str()));
    float startAngle = 0;
    float endAngle = 0;
    SlotAngles(request.slot, arc, startAngle, endAngle);
    BuildRadialGrid(store, request.slot, startAngle, endAngle);
    return true;
}

// A data-grid file with its head cell replaced by the mean of its neighbours.
bool PrepareGridHead(Store& store, CliHost& host, const ProfileRequest& request)
{
    if (!ReadDataGrid(store, host, request.path))
        return false;
    double code = LeadingNumber(store.DataCode);
    store.Units.LengthFactor = code <= 4 && store.MetricMode ? kFeetToMetres : 1.0f;
    if (code != 0 && code != 9 && (store.HeadRow == 0 || store.HeadCol == 0)) {
        ReportMessage(host, "Bad file - " + request.path);
        return false;
    }
    ReplaceMarker(store);
    return true;
}

void PrintJson(std::ostream& out, const Store& store)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("cols").Integer(store.DataCols);
    json.Key("rows").Integer(store.DataRows);
    json.Key("spacing").Float(store.DataSpacing);
    json.Key("head_row").Float(store.HeadRow);
    json.Key("head_col").Float(store.HeadCol);
    WriteGridValues(json, store);
    json.EndObject();
    out << json.Text();
}

void PrintTable(std::ostream& out, const Store& store)
{
    out << "Columns: " << store.DataCols << "  Rows: " << store.DataRows
        << "  Spacing: " << TableNumber(store.DataSpacing) << "  Head: row " << TableNumber(store.HeadRow)
        << ", column " << TableNumber(store.HeadCol) << '\n';
    out << "Values:\n";
    PrintGridTable(out, store);
}

} // namespace

int RunProfileCommand(const CommandContext& context)
{
    ProfileRequest request = ParseRequest(context.words);

    Store store;
    store.MetricMode = request.metric;
    if (request.metric)
        LoadMetricUnits(store.Units);
    else
        LoadEnglishUnits(store.Units);

    bool ok = RunReported(context.host, request.path, [&] {
        bool prepared = IsLibraryFileName(request.path) ? PrepareLibraryHead(store, request)
                                                        : PrepareGridHead(store, context.host, request);
        if (prepared && request.rotation != 0) {
            float angle = static_cast<float>(request.rotation);
            RotateDataGrid(store, angle);
        }
        return prepared;
    });
    if (!ok)
        return ExitOperationFailed;

    if (request.json)
        PrintJson(context.out, store);
    else
        PrintTable(context.out, store);
    return ExitSuccess;
}
