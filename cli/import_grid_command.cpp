// velmora-cli import-grid READINGS.csv …: catch-can readings from a spreadsheet
// made into a data-grid file, read back, and checked as `check` checks it.
#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>

#include "analysis/test_data_checks.h"
#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/run_reported.h"
#include "datafiles/data_grid_file.h"
#include "exchange/grid_csv_import.h"
#include "files/atomic_file.h"

namespace {

// Blank means empty or made of spaces and tabs only: the search finds no other character and
// returns npos. A line feed counts as text.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string Upper(std::string text)
{
    // The lambda takes its character as unsigned char because toupper is undefined for a negative
    // value, which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// --head ROW,COL: the readings' row and column (1 first, fractions allowed).
void ParseHead(const std::string& text, GridImportFields& fields)
{
    // Splits at the first comma, so "3,4.5" gives row 3 and column 4.5. A second comma stays in
    // the column's text.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw UsageError("--head takes ROW,COL");
    // Setting HeadRow has a second effect: RunImportGridCommand picks the code, and so the
    // extension --out must have, by whether it holds a value. The options must therefore be parsed
    // before the extension is worked out.
    fields.HeadRow = ParseDecimal(text.substr(0, comma), "--head ROW", 1, kMaxDataGridSide);
    fields.HeadCol = ParseDecimal(text.substr(comma + 1), "--head COL", 1, kMaxDataGridSide);
}

// Letter case does not matter, and inches and millimetres have longer spellings that the usage
// line leaves out. Without --depth-units this is not called and fields.Depth keeps its default.
DepthUnit ParseDepth(const std::string& text)
{
    const std::string t = Upper(text);
    if (t == "CATCH")
        return DepthUnit::Catch;
    if (t == "INCHES" || t == "IN")
        return DepthUnit::Inches;
    if (t == "MM" || t == "MILLIMETRES" || t == "MILLIMETERS")
        return DepthUnit::Millimetres;
    throw UsageError("--depth-units takes catch, inches or mm");
}

} // namespace

int RunImportGridCommand(const CommandContext& context)
{
    Arguments args =
        ParseArguments(context.words, {"--force"},
                       {"--spacing", "--minutes", "--out", "--units", "--depth-units", "--head", "--flow", "--arc",
                        "--maker", "--model", "--nozzle", "--pressure", "--tested-by", "--date", "--note"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "READINGS.csv is missing" : "too many arguments");
    const std::string& path = args.positional[0];
    if (IsBlank(path))
        throw UsageError("READINGS.csv is blank");
    // The later steps dereference these three options without a test, so this loop has to come
    // first.
    for (const char* required : {"--spacing", "--minutes", "--out"})
        if (!args.Option(required))
            throw UsageError(std::string(required) + " is missing");

    GridImportFields fields;
    fields.Metric = MetricOption(args).value_or(false);
    fields.Spacing = ParseDecimal(*args.Option("--spacing"), "--spacing", 0, 1000);
    fields.Minutes = static_cast<int>(ParseInteger(*args.Option("--minutes"), "--minutes", 1, 9999));
    if (auto depth = args.Option("--depth-units"))
        fields.Depth = ParseDepth(*depth);
    if (auto head = args.Option("--head"))
        ParseHead(*head, fields);
    // Pairs each free-text option with the member it fills; an option not given leaves its member
    // as it was. A new text option needs an entry here and its name in the ParseArguments list
    // above.
    const struct {
        const char* option;
        std::string* field;
    } texts[] = {
        {"--flow", &fields.Flow},          {"--arc", &fields.Arc},       {"--maker", &fields.Manufacturer},
        {"--model", &fields.Model},        {"--nozzle", &fields.Nozzle}, {"--pressure", &fields.Pressure},
        {"--tested-by", &fields.TestedBy}, {"--date", &fields.TestDate}, {"--note", &fields.Note},
    };
    for (const auto& t : texts)
        if (auto value = args.Option(t.option))
            *t.field = *value;
    // A fault in the combined fields counts as a usage error and is raised before any file is read
    // or written.
    if (std::optional<std::string> fault = GridFieldsFault(fields))
        throw UsageError(*fault);

    const std::string target = *args.Option("--out");
    if (IsBlank(target))
        throw UsageError("--out is blank");
    // The search lists data-grid files by the extension their code gives them.
    const std::string extension = ImportedGridExtension(ImportedGridCode(fields.Metric, fields.HeadRow.has_value()));
    // The length test comes first because the subtraction would wrap round for a name shorter than
    // the extension. It also refuses a name that is nothing but the extension: with four
    // characters, ".DTn" fails and "A.DTn" goes on to the comparison. Only the target's ending is
    // upper-cased, so the extension has to come in capitals.
    if (target.size() <= extension.size() || Upper(target.substr(target.size() - extension.size())) != extension)
        throw UsageError("--out: " + std::string(fields.Metric ? "a metric" : "an English") + " grid with the head " +
                         (fields.HeadRow ? "stated" : "marked by 9999") + " is a " + extension + " file");

    CliHost& host = context.host;
    // Tested before --force is looked at, so even --force cannot write the grid over its own
    // readings.
    if (SameFile(target, path)) {
        host.Note(target + " is the file read; give another with --out");
        return ExitOperationFailed;
    }
    if (FileExists(target) && !args.Has("--force")) {
        host.Note(target + " exists; --force overwrites it");
        return ExitOperationFailed;
    }

    std::optional<SprinklerGrid> grid;
    try {
        std::string bytes;
        // Only the reading runs inside RunReported. The parsing stays outside it, so that a
        // GridImportError reaches the catch below and is printed as a plain note.
        if (!RunReported(host, path, [&] {
                bytes = ReadWholeFile(path);
                return true;
            }))
            return ExitOperationFailed;
        grid = GridFromReadings(ReadCsvReadings(bytes, path), fields, path);
    } catch (const GridImportError& e) {
        host.Note(e.what());
        return ExitOperationFailed;
    }

    // Written, then read back: only a file that reads as what was meant counts.
    std::optional<SprinklerGrid> written;
    // Past this test `written` holds a grid, since the operation returns true only after the read
    // back.
    if (!RunReported(host, target, [&] {
            WriteDataGridRaw(*grid, target);
            written = ReadDataGridFile(target);
            return true;
        }))
        return ExitOperationFailed;
    if (!(*written == *grid)) {
        host.Note(target + " does not read back as the readings it was written from");
        return ExitOperationFailed;
    }
    context.out << target << '\n';

    // The check looks at the grid read back from the file, not the one in memory.
    const TestDataReport report = CheckDataGrid(*written);
    for (const std::string& note : report.Notes)
        context.out << "note: " << note << '\n';
    for (const CheckWarning& w : report.Warnings)
        context.out << w.Check << ": " << w.Message << '\n';
    // Notes leave the status at 0, while a single warning makes it 1. The file is already written
    // and its name printed by then, so status 1 does not mean that no file was made.
    return report.Warnings.empty() ? ExitSuccess : ExitOperationFailed;
}
