// velmora-cli grid FILE [--json]: what the program reads of one data-grid file.
#include <ostream>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/engine_call.h"
#include "cli/exit_codes.h"
#include "cli/grid_output.h"
#include "cli/json_writer.h"
#include "cli/text_encoding.h"
#include "datafiles/data_grid_file.h"

namespace {

struct HeaderField {
    const char* key;
    const char* caption;
    std::string text;
};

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

void PrintJson(std::ostream& out, const Store& store)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("cols").Integer(store.DataCols);
    json.Key("rows").Integer(store.DataRows);
    json.Key("spacing").Float(store.DataSpacing);
    json.Key("code").String(store.DataCode);
    json.Key("head_row").Float(store.HeadRow);
    json.Key("head_col").Float(store.HeadCol);
    json.Key("max").Float(store.DataMax);
    for (const HeaderField& field : HeaderFields(store.Profile))
        json.Key(field.key).String(field.text);
    WriteGridValues(json, store);
    json.EndObject();
    out << json.Text();
}

void PrintTable(std::ostream& out, const Store& store, const std::string& path)
{
    auto line = [&out](const std::string& caption, const std::string& value) {
        out << caption << ':' << std::string(caption.size() < 13 ? 13 - caption.size() : 1, ' ') << value << '\n';
    };
    line("File", path);
    for (const HeaderField& field : HeaderFields(store.Profile))
        line(field.caption, Cp1252ToUtf8(field.text));
    line("Code", Cp1252ToUtf8(store.DataCode));
    line("Columns", std::to_string(store.DataCols));
    line("Rows", std::to_string(store.DataRows));
    line("Spacing", TableNumber(store.DataSpacing));
    line("Head", "row " + TableNumber(store.HeadRow) + ", column " + TableNumber(store.HeadCol));
    line("Max", TableNumber(store.DataMax));
    out << "Values:\n";
    PrintGridTable(out, store);
}

} // namespace

int RunGridCommand(const CommandContext& context)
{
    Arguments args = ParseArguments(context.words, {"--json"}, {});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "FILE is missing" : "too many arguments");
    const std::string& path = args.positional[0];
    if (path.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("FILE is blank");

    Store store;
    if (!RunReported(context.host, [&] { return ReadDataGrid(store, context.host, path); }))
        return ExitOperationFailed;

    if (args.Has("--json"))
        PrintJson(context.out, store);
    else
        PrintTable(context.out, store, path);
    return ExitSuccess;
}
