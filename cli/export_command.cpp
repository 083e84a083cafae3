// velmora-cli export LAYOUT --dxf FILE | --svg FILE: the layout as a CAD
// drawing or a scale drawing, with its heads labelled by the sprinkler kinds
// the analysis numbers (as the layout report labels them).
#include <optional>
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/layout_session.h"
#include "cli/run_reported.h"
#include "draw/analysis_job.h"
#include "draw/layout_svg.h"
#include "exchange/dxf_export.h"
#include "exchange/exchange_layout.h"
#include "files/atomic_file.h"

namespace {

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

int RunExportCommand(const CommandContext& context)
{
    Arguments args = ParseArguments(context.words, {}, {"--dxf", "--svg", "--data", "--units"});
    if (args.positional.size() != 1)
        throw UsageError(args.positional.empty() ? "LAYOUT is missing" : "too many arguments");
    const std::string layout = args.positional[0];
    if (IsBlank(layout))
        throw UsageError("LAYOUT is blank");
    const std::string dxf = args.Option("--dxf").value_or("");
    const std::string svg = args.Option("--svg").value_or("");
    if (!args.Option("--dxf") && !args.Option("--svg"))
        throw UsageError("--dxf or --svg is missing");
    for (const char* option : {"--dxf", "--svg"})
        if (auto file = args.Option(option); file && IsBlank(*file))
            throw UsageError(std::string(option) + " is blank");
    const std::string dataDir = DataDirOption(args, layout);
    const std::optional<bool> metric = MetricOption(args);

    if (!dxf.empty() && !svg.empty() && SameFile(dxf, svg))
        throw UsageError("--dxf and --svg name the same file");

    CliHost& host = context.host;
    Store store;
    if (!LoadLayoutForAnalysis(store, host, dataDir, metric, layout, std::nullopt))
        return ExitOperationFailed;
    // The drawing is titled with the layout's name, as the window's Export Layout titles it.
    store.LayoutFile = layout;
    // A drawing never replaces the layout, the sprinkler data or the settings
    // it is drawn from, whatever name it is given.
    if (!OutputsSpareTheInputs(host, {dxf, svg}, FilesTheRunReads(store, layout)))
        return ExitOperationFailed;
    GuiSession gui;
    std::string writing;
    const bool ok = RunReported(host, writing, [&] {
        const AnalysisJobResult result = RunAnalysisJob(store, host, AnalysisRequest{});
        if (!result.Filled)
            return false;
        const ExchangeLayout drawing = ExchangeLayoutOf(store, &result.Figures, result.SC);
        if (!dxf.empty()) {
            writing = dxf;
            WriteLayoutDxf(drawing, dxf);
            context.out << dxf << '\n';
        }
        if (!svg.empty()) {
            writing = svg;
            WriteLayoutSvg(drawing, svg);
            context.out << svg << '\n';
        }
        return true;
    });
    return ok ? ExitSuccess : ExitOperationFailed;
}
