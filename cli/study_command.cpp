// velmora-cli study FILE …: the spacing study of one sprinkler, the figures of
// the overlapped rates for every spacing of a range, as the study window
// shows them.
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/spacing_study.h"
#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "cli/run_reported.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"

namespace {

// A range as typed: A, A:B or A:B:STEP; without a step the range goes in
// steps of the can spacing, known once the file is read.
struct TypedRange {
    double from = 0;
    double to = 0;
    std::optional<double> step;
};

// The command line once checked by ParseRequest. Whatever depends on the file, the units and the
// default step, stays unset here and is settled in RunStudyCommand after reading.
struct StudyArguments {
    std::string path;
    // Stays 0 for a file that is not a library; PrintJson writes it as it is.
    int record = 0;
    SpacingPattern pattern = SpacingPattern::Square;
    TypedRange spacing;
    // Never set for the square pattern, always for the rectangle, optional for the triangle.
    std::optional<TypedRange> rows;
    int scArea = 0;
    std::optional<bool> metric; // otherwise the units of the test data
    enum class Format { Text, Json, Csv } format = Format::Text;
};

// Splits at each colon and converts the parts in order: "10:20:5" gives from 10, to 20, step 5. An
// empty part, as in "10:", is kept and goes to ParseDecimal like the others. Whether the range
// makes sense is decided later by RangeRefusal, when the step is known.
TypedRange ParseRange(const std::string& text, const std::string& what)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t colon = text.find(':', start);
        // Without a further colon the length is far beyond the text's end, and substr cuts it to
        // the rest.
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() > 3)
        throw UsageError(what + " takes A, A:B or A:B:STEP, not \"" + text + "\"");
    auto number = [&](const std::string& part) { return ParseDecimal(part, what, -1e30, 1e30); };
    TypedRange r;
    r.from = number(parts[0]);
    // A single value is a range with equal ends: "12" gives from 12, to 12.
    r.to = parts.size() > 1 ? number(parts[1]) : r.from;
    if (parts.size() > 2)
        r.step = number(parts[2]);
    return r;
}

// Checks all that can be judged from the words alone and throws UsageError on the first fault, so
// a mistyped command ends before any file is read.
StudyArguments ParseRequest(const std::vector<std::string>& words)
{
    Arguments args =
        ParseArguments(words, {"--json", "--csv"}, {"--record", "--pattern", "--spacing", "--rows", "--sc", "--units"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "FILE is missing" : "too many arguments");
    StudyArguments request;
    request.path = args.positional[0];
    if (request.path.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("FILE is blank");

    // The kind of file, told by its name, decides about --record: required for a library, refused
    // for anything else.
    const bool library = IsLibraryFileName(request.path);
    if (auto record = args.Option("--record")) {
        if (!library)
            throw UsageError("--record applies to a library (.PRF) file only");
        request.record = static_cast<int>(ParseInteger(*record, "--record", 1, 32767));
    } else if (library) {
        throw UsageError("--record is missing: a library file holds many sprinklers");
    }

    auto pattern = args.Option("--pattern");
    if (!pattern)
        throw UsageError("--pattern is missing");
    std::string word = *pattern;
    // Letter case is ignored, while the message below quotes the word as typed. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto p = PatternOfName(word);
    if (!p)
        throw UsageError("--pattern must be square, rect or triangle, not \"" + *pattern + "\"");
    request.pattern = *p;

    auto spacing = args.Option("--spacing");
    if (!spacing)
        throw UsageError("--spacing is missing");
    request.spacing = ParseRange(*spacing, "--spacing");
    if (auto rows = args.Option("--rows")) {
        if (request.pattern == SpacingPattern::Square)
            throw UsageError("--rows does not apply to the square pattern");
        request.rows = ParseRange(*rows, "--rows");
    } else if (request.pattern == SpacingPattern::Rectangular) {
        throw UsageError("--rows is missing: the rectangle needs its row spacing");
    }
    request.scArea = ScAreaOption(args).value_or(0);
    request.metric = MetricOption(args);
    // Tested before the format is set; otherwise --csv would silently win over --json.
    if (args.Has("--json") && args.Has("--csv"))
        throw UsageError("--json and --csv exclude each other");
    if (args.Has("--json"))
        request.format = StudyArguments::Format::Json;
    if (args.Has("--csv"))
        request.format = StudyArguments::Format::Csv;
    return request;
}

// Fills in the missing step: 10:20 with cans 2 apart becomes 10 to 20 in steps of 2.
SpacingRange RangeOf(const TypedRange& typed, float canSpacing)
{
    return SpacingRange{typed.from, typed.to, typed.step ? *typed.step : static_cast<double>(canSpacing)};
}

// Used for the text output only; JSON and CSV write the same figures as plain fractions.
std::string Percent(float fraction)
{
    return Trim(FormatMask(fraction, "##0.0%"));
}

// Writes the warnings first, then one line per spacing. `metric` only picks symbols and the rate
// format, and no value is converted here, so it must be the same choice the sprinkler was prepared
// with.
void PrintText(std::ostream& out, const StudySprinkler& sprinkler, const std::vector<SpacingFigures>& results,
               bool metric)
{
    for (const CheckWarning& w : sprinkler.Warnings)
        out << "warning: " << w.Check << ": " << w.Message << '\n';
    UnitTable units;
    metric ? LoadMetricUnits(units) : LoadEnglishUnits(units);
    const std::string length = units.LengthSymbol.Str();
    const std::string rate = Trim(units.RateUnit.Str());
    const std::string format = units.RateFormat.Str();
    auto number = [](float v) { return Trim(NumberToText(v)); };
    for (const SpacingFigures& f : results) {
        out << number(f.Spacing) << length << " x " << number(f.RowSpacing) << length << ": CU "
            << Percent(f.ChristiansenCU) << ", DU " << Percent(f.DistUniformity) << ", DU lh " << Percent(f.DULowHalf)
            << "; Appl Rate(" << rate << "): Min " << Trim(FormatMask(f.MinRate, format)) << ", Mean "
            << Trim(FormatMask(f.MeanRate, format)) << ", Max " << Trim(FormatMask(f.MaxRate, format)) << ", Gross "
            << Trim(FormatMask(f.GrossRate, format));
        // SchedCoeff may be absent: the text then leaves the entry out, JSON writes null and CSV
        // an empty field.
        if (f.SchedCoeff)
            out << "; SC " << Trim(FormatMask(*f.SchedCoeff, "##0.00"));
        out << "; " << f.Points << " points\n";
    }
}

// Builds the whole document in memory and writes it in one go at the end. The warnings array is
// present even when it is empty.
void PrintJson(std::ostream& out, const StudyArguments& request, bool metric, const StudySprinkler& sprinkler,
               const std::vector<SpacingFigures>& results)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("file").String(request.path);
    json.Key("record").Integer(request.record);
    json.Key("pattern").String(PatternName(request.pattern));
    json.Key("units").String(metric ? "metric" : "english");
    json.Key("warnings").BeginArray();
    for (const CheckWarning& w : sprinkler.Warnings) {
        json.BeginObject();
        json.Key("check").String(w.Check);
        json.Key("message").String(w.Message);
        json.EndObject();
    }
    json.EndArray();
    json.Key("results").BeginArray();
    for (const SpacingFigures& f : results) {
        json.BeginObject();
        json.Key("spacing").Float(f.Spacing);
        json.Key("rows").Float(f.RowSpacing);
        json.Key("points").Integer(f.Points);
        json.Key("cu").Float(f.ChristiansenCU);
        json.Key("du").Float(f.DistUniformity);
        json.Key("du_lh").Float(f.DULowHalf);
        json.Key("mean").Float(f.MeanRate);
        json.Key("min").Float(f.MinRate);
        json.Key("max").Float(f.MaxRate);
        if (f.SchedCoeff)
            json.Key("sc").Float(*f.SchedCoeff);
        else
            json.Key("sc").Null();
        json.Key("gross_rate").Float(f.GrossRate);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out << json.Text();
}

// The values must follow the order of the header line. A missing SC still gets its commas, so
// every row keeps its 11 columns. Warnings are not written here; the caller reports them through
// the host.
void PrintCsv(std::ostream& out, const std::vector<SpacingFigures>& results)
{
    out << "spacing,rows,points,cu,du,du_lh,mean,min,max,sc,gross_rate\n";
    for (const SpacingFigures& f : results) {
        out << JsonFloat(f.Spacing) << ',' << JsonFloat(f.RowSpacing) << ',' << f.Points << ','
            << JsonFloat(f.ChristiansenCU) << ',' << JsonFloat(f.DistUniformity) << ',' << JsonFloat(f.DULowHalf) << ','
            << JsonFloat(f.MeanRate) << ',' << JsonFloat(f.MinRate) << ',' << JsonFloat(f.MaxRate) << ','
            << (f.SchedCoeff ? JsonFloat(*f.SchedCoeff) : std::string()) << ',' << JsonFloat(f.GrossRate) << '\n';
    }
}

} // namespace

// Parses, reads, settles the units, prepares the sprinkler, checks the ranges, computes and
// prints, in that order because each step needs the one before. Nothing goes to context.out until
// the whole study has succeeded, so a failure leaves no partial result there.
int RunStudyCommand(const CommandContext& context)
{
    const StudyArguments request = ParseRequest(context.words);
    CliHost& host = context.host;

    std::optional<SprinklerGrid> data;
    // The operation yields false when no grid was obtained, which ends the command just as a
    // reported error does; past this point `data` holds a value.
    if (!RunReported(host, request.path, [&] {
            if (IsLibraryFileName(request.path)) {
                const ProfileRecord record = ReadLibraryRecord(request.path, request.record);
                // A library record needs its units while the grid is being built, so without
                // --units they come from the profile itself.
                data = StudyGridOfRecord(record, request.metric.value_or(!IsEnglishProfile(record)));
            } else {
                data = ReadDataGrid(host, request.path);
            }
            return data.has_value();
        }))
        return ExitOperationFailed;
    // Without --units the test data's own units.
    const bool metric = request.metric.value_or(!IsEnglishData(*data));

    // An empty text means that the data can be studied; otherwise it is the reason, reported with
    // the file's name.
    const std::string refusal = StudyRefusal(*data, metric);
    if (!refusal.empty()) {
        ReportMessage(host, request.path + ": " + refusal);
        return ExitOperationFailed;
    }
    std::optional<StudySprinkler> sprinkler;
    if (!RunReported(host, request.path, [&] {
            // Failure can only come as an exception here, hence the plain true; afterwards
            // `sprinkler` is set and may be dereferenced.
            sprinkler = PrepareStudySprinkler(*data, metric);
            return true;
        }))
        return ExitOperationFailed;

    StudyRequest study;
    study.Pattern = request.pattern;
    // The ranges can be completed only now, since a missing step takes the can spacing of the
    // prepared sprinkler.
    study.Spacings = RangeOf(request.spacing, sprinkler->CanSpacing);
    if (request.rows)
        study.RowSpacings = RangeOf(*request.rows, sprinkler->CanSpacing);
    study.SCArea = request.scArea;
    // Both ranges pass the same check, each with the option's name for the message. The spacing is
    // wrapped in an optional so that the two pairs have one type; rows that were not given are
    // skipped.
    for (const auto& [range, what] :
         {std::pair{std::optional(study.Spacings), "--spacing"}, std::pair{study.RowSpacings, "--rows"}}) {
        if (!range)
            continue;
        const std::string wrong = RangeRefusal(*range, what);
        if (!wrong.empty()) {
            ReportMessage(host, wrong);
            return ExitOperationFailed;
        }
    }

    std::vector<SpacingFigures> results;
    try {
        results = RunSpacingStudy(*sprinkler, study);
    } catch (const VelmoraError& e) {
        // Puts the detail of the error ahead of its system text. Only VelmoraError is caught here;
        // other exceptions pass on to the caller.
        ReportMessage(host, e.Detail() + ": " + e.what());
        return ExitOperationFailed;
    }

    switch (request.format) {
    case StudyArguments::Format::Json:
        PrintJson(context.out, request, metric, *sprinkler, results);
        break;
    case StudyArguments::Format::Csv:
        // The table stays a table: its warnings go where messages go.
        for (const CheckWarning& w : sprinkler->Warnings)
            ReportMessage(host, request.path + ": warning: " + w.Check + ": " + w.Message);
        PrintCsv(context.out, results);
        break;
    default:
        PrintText(context.out, *sprinkler, results, metric);
        break;
    }
    return ExitSuccess;
}
