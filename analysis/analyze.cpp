/*
 * Fills the layout's heads into a fresh result and then computes the statistics from it; a failed
 * fill returns early, so the statistics step is not reached.
 */
#include "analysis/analyze.h"

#include "analysis/uniformity_stats.h"

AnalysisOutcome Analyze(const Layout& layout, const ProgramOptions& options, SprinklerSource& source,
                        const FillProgress& progress)
{
    AnalysisOutcome outcome;
    if (progress)
        progress("Filling Grid...");
    outcome.Failure = FillField(layout, options, source, progress, outcome.Result);
    if (outcome.Failure)
        return outcome;
    if (progress)
        progress("Calculating Stats...");
    ComputeStats(layout, options.Units, outcome.Result);
    return outcome;
}
