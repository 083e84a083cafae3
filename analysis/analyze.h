#pragma once

#include <optional>

#include "analysis/coverage_fill.h"
#include "core/analysis_result.h"
#include "core/layout.h"
#include "core/store.h"
#include "datafiles/sprinkler_source.h"

// The analysis of a layout as a function of it: its heads filled into its
// area (the fill's own order, the layout's heads as they are), the head
// summary and the statistics. The area is the layout's (AppRate, as Draw
// Sprinklers or the area step found it); the SC is asked for apart
// (ComputeSC on the result). `progress` receives "Filling Grid...", the
// fill's "Sprinklers Remaining: n" before each head and "Calculating
// Stats..."; nothing is shown and no event runs.
struct AnalysisOutcome {
    AnalysisResult Result;
    // What stopped the fill; the result then holds the heads added before it,
    // and no figures.
    std::optional<FillFailure> Failure;
};
AnalysisOutcome Analyze(const Layout& layout, const ProgramOptions& options, SprinklerSource& source,
                        const FillProgress& progress = {});
