// velmora-cli grid FILE [--json]: what the program reads of one data-grid file.
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/grid_output.h"
#include "cli/json_writer.h"
#include "cli/run_reported.h"
#include "core/text_encoding.h"
#include "datafiles/data_grid_file.h"

namespace {

// One header line for both outputs: key names the JSON member, caption the table line. The text
// stays in the program's 8-bit encoding, and each output converts it in its own way.
struct HeaderField {
    const char* key;
    const char* caption;
    std::string text;
};

// Both outputs loop over this one list, so a field added here appears in each of them, in the same
// order. The keys share the top JSON object with "cols", "rows" and the rest, and must differ from
// those.
std::vector<HeaderField> HeaderFields(const ProfileRecord& p)
{
    return {
        {"manufacturer", "Manufacturer", p.Manufacturer.TrimRight()},
        {"model", "Model", p.Model.TrimRight()},
        {"nozzle", "Nozzle", p.Nozzle.TrimRight()},
        {"pressure", "Pressure", p.Pressure.TrimRight()},
        {"flow_rate", "Flow rate", p.FlowRate.TrimRight()},
        {"test_minutes", "Test minutes", p.TestMinutes.TrimRight()},
        {"arc", "Arc", p.Arc.TrimRight()},
        {"tested_by", "Tested by", p.TestedBy.TrimRight()},
        {"test_date", "Test date", p.TestDate.TrimRight()},
    };
}

// Header texts go in unconverted, since the writer escapes 8-bit bytes itself; converting to UTF-8
// first would encode them twice. At the default depth of 2 each grid row stays on one line.
void PrintJson(std::ostream& out, const SprinklerGrid& grid)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("cols").Integer(grid.DataCols);
    json.Key("rows").Integer(grid.DataRows);
    json.Key("spacing").Float(grid.DataSpacing);
    json.Key("code").String(grid.DataCode);
    json.Key("head_row").Float(grid.HeadRow);
    json.Key("head_col").Float(grid.HeadCol);
    json.Key("max").Float(grid.DataMax);
    for (const HeaderField& field : HeaderFields(grid.Profile))
        json.Key(field.key).String(field.text);
    WriteGridValues(json, grid);
    json.EndObject();
    out << json.Text();
}

// Texts from the grid file are converted to UTF-8 here, while the path is printed just as it was
// given on the command line.
void PrintTable(std::ostream& out, const SprinklerGrid& grid, const std::string& path)
{
    auto line = [&out](const std::string& caption, const std::string& value) {
        // Values line up after 14 characters: "Model" gets a colon and 8 spaces, "Manufacturer" a
        // colon and 1. A caption of 13 characters or more still gets one space, and the test also
        // keeps the unsigned subtraction from wrapping.
        out << caption << ':' << std::string(caption.size() < 13 ? 13 - caption.size() : 1, ' ') << value << '\n';
    };
    line("File", path);
    for (const HeaderField& field : HeaderFields(grid.Profile))
        line(field.caption, Cp1252ToUtf8(field.text));
    line("Code", Cp1252ToUtf8(grid.DataCode));
    line("Columns", std::to_string(grid.DataCols));
    line("Rows", std::to_string(grid.DataRows));
    line("Spacing", TableNumber(grid.DataSpacing));
    line("Head", "row " + TableNumber(grid.HeadRow) + ", column " + TableNumber(grid.HeadCol));
    line("Max", TableNumber(grid.DataMax));
    out << "Values:\n";
    PrintGridTable(out, grid);
}

} // namespace

// Reading is finished before anything is printed, so a failed read leaves the output empty.
int RunGridCommand(const CommandContext& context)
{
    Arguments args = ParseArguments(context.words, {"--json"}, {});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "FILE is missing" : "too many arguments");
    const std::string& path = args.positional[0];
    // The search also finds nothing in an empty string, so an empty FILE counts as blank too.
    if (path.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("FILE is blank");

    std::optional<SprinklerGrid> grid;
    // A missing grid, an exception and a reported message all end here, so past this point grid
    // holds a value and may be dereferenced.
    if (!RunReported(context.host, [&] {
            grid = ReadDataGrid(context.host, path);
            return grid.has_value();
        }))
        return ExitOperationFailed;

    if (args.Has("--json"))
        PrintJson(context.out, *grid);
    else
        PrintTable(context.out, *grid, path);
    return ExitSuccess;
}
