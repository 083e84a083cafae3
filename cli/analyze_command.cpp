// velmora-cli analyze LAYOUT …: the analysis of the Done command without a
// window. The area is read back from the drawn picture exactly as the window
// reads it, then the heads are sorted, the field filled and the statistics
// (and on request the SC) computed; the figures, the rate grid and the
// results picture come out as the results view shows them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/layout_session.h"
#include "cli/run_reported.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/units.h"
#include "datafiles/layout_file.h"
#include "draw/analysis_job.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"
#include "draw/rate_legend.h"
#include "draw/results_picture.h"
#include "editing/results_export.h"
#include "editing/results_text.h"
#include "exchange/exchange_layout.h"
#include "exchange/workbook_export.h"
#include "files/atomic_file.h"

namespace {

struct AnalyzeRequest {
    std::string layout;
    std::string dataDir;
    std::optional<bool> metric; // --units; otherwise the data directory's settings decide
    std::optional<int> scArea;
    std::string gridCsv;
    std::string densogramPng;
    std::string xlsx;
    bool json = false;
};

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

AnalyzeRequest ParseRequest(const std::vector<std::string>& words)
{
    Arguments args =
        ParseArguments(words, {"--json"}, {"--data", "--units", "--sc", "--grid-csv", "--densogram-png", "--xlsx"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "LAYOUT is missing" : "too many arguments");
    AnalyzeRequest request;
    request.layout = args.positional[0];
    if (IsBlank(request.layout))
        throw UsageError("LAYOUT is blank");

    request.dataDir = DataDirOption(args, request.layout);
    request.metric = MetricOption(args);
    request.scArea = ScAreaOption(args);
    const std::pair<const char*, std::string*> outputs[] = {
        {"--grid-csv", &request.gridCsv}, {"--densogram-png", &request.densogramPng}, {"--xlsx", &request.xlsx}};
    for (const auto& [option, target] : outputs) {
        if (auto file = args.Option(option)) {
            if (IsBlank(*file))
                throw UsageError(std::string(option) + " is blank");
            *target = *file;
        }
    }
    // One file cannot hold two of them.
    for (std::size_t i = 0; i < std::size(outputs); ++i)
        for (std::size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[i].second->empty() && !outputs[j].second->empty() &&
                SameFile(*outputs[i].second, *outputs[j].second))
                throw UsageError(std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file");
    request.json = args.Has("--json");
    return request;
}

void PrintJson(std::ostream& out, const Store& store, const AnalysisJobResult& result)
{
    out << FiguresJson(result.Figures, result.SC, store.MetricMode);
}

// The status text and the rate line of the results view.
void PrintFigures(std::ostream& out, const Store& store, const AnalysisJobResult& result, std::optional<int> scArea)
{
    const AnalysisFigures& f = result.Figures;
    out << UniformityText(f.DistUniformity, f.ChristiansenCU);
    if (result.SC && scArea)
        out << SCText(store, result.SC, result.SC->Window.Height, result.SC->Window.Width, *scArea);
    out << '\n' << RateLineText(store, f) << '\n';
    out << LowHalfText(f.DistUniformityLH) << '\n';
}

} // namespace

int RunAnalyzeCommand(const CommandContext& context)
{
    AnalyzeRequest request = ParseRequest(context.words);
    CliHost& host = context.host;

    Store store;
    if (!LoadLayoutForAnalysis(store, host, request.dataDir, request.metric, request.layout, request.scArea))
        return ExitOperationFailed;
    // An output never replaces the layout, the sprinkler data or the settings
    // it is computed from, whatever name it is given.
    if (!OutputsSpareTheInputs(host, {request.gridCsv, request.densogramPng, request.xlsx},
                               FilesTheRunReads(store, request.layout)))
        return ExitOperationFailed;

    GuiSession gui;
    AnalysisJobResult result;
    std::string writing;
    // A failed write names the file being written.
    bool ok = RunReported(host, writing, [&] {
        Canvas picture;
        AnalysisRequest job;
        if (request.scArea)
            job.SCArea = static_cast<std::int16_t>(*request.scArea);
        if (!request.densogramPng.empty())
            job.ResultsPicture = &picture;
        result = RunAnalysisJob(store, host, job);
        if (!result.Filled)
            return false;
        for (const std::string& message : result.Messages)
            host.Note(message);
        if (!request.gridCsv.empty()) {
            writing = request.gridCsv;
            WriteRateGridCsv(store, request.gridCsv);
        }
        if (!request.densogramPng.empty()) {
            if (result.SC) {
                // As Print and Copy put it into the picture.
                ApplyGridScale(store, ResultsGridView, picture);
                picture.SetPersistent(true);
                DrawSCRectangle(store, picture);
                picture.SetPersistent(false);
            }
            // With its legend, as Copy puts it on the clipboard.
            Canvas legend;
            std::optional<float> sc;
            if (result.SC)
                sc = result.SC->SchedCoeff;
            DrawRateLegend(store, RateLegendOf(store, result.Figures, sc), legend);
            writing = request.densogramPng;
            SavePng(ResultsImage(picture.Image(), legend.Image()), request.densogramPng);
        }
        if (!request.xlsx.empty()) {
            writing = request.xlsx;
            WriteResultsWorkbook(ExchangeLayoutOf(store, &result.Figures, result.SC), request.xlsx);
        }
        return true;
    });
    if (!ok)
        return ExitOperationFailed;

    if (request.json)
        PrintJson(context.out, store, result);
    else
        PrintFigures(context.out, store, result, request.scArea);
    return ExitSuccess;
}
