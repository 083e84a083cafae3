// velmora-cli check FILE [--record N] [--json]: the test-data checks of a
// data-grid file or of library records.
#include <optional>
#include <ostream>
#include <vector>

#include "analysis/test_data_checks.h"
#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "cli/run_reported.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"

namespace {

// A file that cannot be read is an outcome of its own: the checks could not run.
constexpr int kExitUnreadable = 2;

// The file path is not kept here: every test of one run comes from the same file, so the writers
// below take the path as a separate argument.
struct CheckedTest {
    std::optional<int> record; // none for a data-grid file
    TestDataReport report;
};

// The key is written before the value is looked at, so a missing figure still appears, as null,
// and a reader finds the same keys in every object.
void OptionalFloat(JsonWriter& json, const char* key, const std::optional<double>& value)
{
    json.Key(key);
    if (value)
        json.Double(*value);
    else
        json.Null();
}

// Writes one complete object and leaves any enclosing array to the caller. The record key is null
// for a data-grid file.
void WriteJsonObject(JsonWriter& json, const std::string& path, const CheckedTest& test)
{
    const TestDataReport& r = test.report;
    json.BeginObject();
    json.Key("file").String(path);
    json.Key("record");
    if (test.record)
        json.Integer(*test.record);
    else
        json.Null();
    json.Key("flow_unit").String(FlowUnitOf(r));
    OptionalFloat(json, "stated_flow", r.StatedFlow);
    OptionalFloat(json, "caught_flow", r.CaughtFlow);
    OptionalFloat(json, "recovered", r.Recovered);
    json.Key("warnings").BeginArray();
    for (const CheckWarning& w : r.Warnings) {
        json.BeginObject();
        json.Key("check").String(w.Check);
        json.Key("message").String(w.Message);
        json.EndObject();
    }
    json.EndArray();
    json.Key("notes").BeginArray();
    for (const std::string& note : r.Notes)
        json.String(note);
    json.EndArray();
    json.EndObject();
}

// Warnings come last, each led by the name of its check; "no warnings" stands in their place, even
// when notes were printed above it.
void PrintText(std::ostream& out, const std::string& path, const CheckedTest& test)
{
    const TestDataReport& r = test.report;
    out << path;
    if (test.record)
        out << " record " << *test.record;
    // With no recovery text the heading ends after the path and record, without a dangling colon.
    const std::string recovered = RecoveredText(r);
    out << (recovered.empty() ? std::string() : ": " + recovered) << '\n';
    for (const std::string& note : r.Notes)
        out << "note: " << note << '\n';
    if (r.Warnings.empty())
        out << "no warnings\n";
    for (const CheckWarning& w : r.Warnings)
        out << w.Check << ": " << w.Message << '\n';
}

} // namespace

// Usage errors are thrown before the file is opened. Results are printed only after every
// requested test has been read, so a failure at a later record leaves no partial report on the
// output.
int RunCheckCommand(const CommandContext& context)
{
    Arguments args = ParseArguments(context.words, {"--json"}, {"--record"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "FILE is missing" : "too many arguments");
    const std::string& path = args.positional[0];
    if (path.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("FILE is blank");
    // The name alone decides which reader is used; the content is not looked at.
    const bool library = IsLibraryFileName(path);
    std::optional<int> record;
    if (std::optional<std::string> text = args.Option("--record")) {
        if (!library)
            throw UsageError("--record is for a library (.PRF) file");
        record = static_cast<int>(ParseInteger(*text, "--record", 1, 32767));
    }

    std::vector<CheckedTest> tests;
    const bool read = RunReported(context.host, path, [&] {
        if (!library) {
            std::optional<SprinklerGrid> grid = ReadDataGrid(context.host, path);
            if (grid) {
                tests.push_back({std::nullopt, CheckDataGrid(*grid)});
                // This adds to the report already stored in the list, so it has to follow the
                // push_back.
                CheckDataGridFileFit(*grid, LinesAfterDataGrid(path), tests.back().report);
            }
            return grid.has_value();
        }
        const int first = record.value_or(1);
        // Both ends are inclusive: --record 3 gives 3 to 3, while a library of 5 records without
        // the option gives 1 to 5. The record count is taken even when --record is given, because
        // the argument of value_or is always evaluated.
        const int last = record.value_or(LibraryRecordCount(path));
        // A library without one whole record has nothing to check: the
        // reader says why (a record cut short, none at all).
        if (last < first)
            ReadLibraryRecord(path, first);
        for (int n = first; n <= last; ++n)
            tests.push_back({n, CheckLibraryRecord(ReadLibraryRecord(path, n))});
        return true;
    });
    if (!read)
        return kExitUnreadable;

    // Only warnings affect the exit code; notes do not.
    bool warned = false;
    for (const CheckedTest& test : tests)
        warned = warned || !test.report.Warnings.empty();
    if (args.Has("--json")) {
        JsonWriter json(3);
        // The shape follows the request, not the number of records: a whole library gives an array
        // even if it holds one record, and --record gives a bare object.
        const bool several = library && !record;
        if (several)
            json.BeginArray();
        for (const CheckedTest& test : tests)
            WriteJsonObject(json, path, test);
        if (several)
            json.EndArray();
        context.out << json.Text();
    } else {
        for (const CheckedTest& test : tests)
            PrintText(context.out, path, test);
    }
    return warned ? ExitOperationFailed : ExitSuccess;
}
