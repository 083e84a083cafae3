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
#include "files/atomic_file.h"

namespace {

struct AnalyzeRequest {
    std::string layout;
    std::string dataDir;
    std::optional<bool> metric; // --units; otherwise the data directory's settings decide
    std::optional<int> scArea;
    std::string gridCsv;
    std::string densogramPng;
    bool json = false;
};

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

AnalyzeRequest ParseRequest(const std::vector<std::string>& words)
{
    Arguments args = ParseArguments(words, {"--json"}, {"--data", "--units", "--sc", "--grid-csv", "--densogram-png"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "LAYOUT is missing" : "too many arguments");
    AnalyzeRequest request;
    request.layout = args.positional[0];
    if (IsBlank(request.layout))
        throw UsageError("LAYOUT is blank");

    request.dataDir = DataDirOption(args, request.layout);
    request.metric = MetricOption(args);
    request.scArea = ScAreaOption(args);
    for (const char* option : {"--grid-csv", "--densogram-png"}) {
        if (auto file = args.Option(option)) {
            if (IsBlank(*file))
                throw UsageError(std::string(option) + " is blank");
            (std::string(option) == "--grid-csv" ? request.gridCsv : request.densogramPng) = *file;
        }
    }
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

    // An output never replaces the layout it is computed from, whatever name it is given.
    for (const std::string* output : {&request.gridCsv, &request.densogramPng}) {
        if (SameFile(*output, request.layout)) {
            host.Note(*output + " is the layout read; give another file");
            return ExitOperationFailed;
        }
    }

    Store store;
    if (!LoadLayoutForAnalysis(store, host, request.dataDir, request.metric, request.layout, request.scArea))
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
