/*
 * Carries a store through one analysis, with each stage feeding the next. The area in AppRate
 * comes first because the fill works over it. The result of Analyze then replaces the store's
 * results, and the figures, the densogram and the SC are all read from there. A failed fill ends
 * the run early with Filled still false.
 */
#include "draw/analysis_job.h"

#include <algorithm>
#include <set>

#include "analysis/analyze.h"
#include "analysis/coverage_fill.h"
#include "analysis/rate_distribution.h"
#include "analysis/uniformity_stats.h"
#include "draw/area.h"
#include "draw/results_picture.h"

namespace {

void ShowProgress(Host& host, const std::string& text)
{
    host.SetStatus(text);
    host.PumpEvents();
}

// The points the statistics count: 1..GridWidth × 1..GridHeight, 0 or more.
long CountedPoints(const Store& store)
{
    const Array2D<std::int16_t>& rate = store.Rates;
    long n = 0;
    // Bounded by the array as well as the grid, so a Rates array smaller than the grid gives a
    // lower count instead of a read past its end.
    for (int j = 1; j <= store.GridHeight && j <= rate.SecondHigh(); ++j)
        for (int i = 1; i <= store.GridWidth && i <= rate.FirstHigh(); ++i)
            n += rate(i, j) >= 0 ? 1 : 0;
    return n;
}

int KindCount(const Store& store)
{
    // The set drops repeats: entries with KindNo 1, 1 and 2 count as two kinds.
    std::set<int> kinds;
    for (const HeadSummaryEntry& entry : store.HeadSummary)
        kinds.insert(entry.KindNo);
    return static_cast<int>(kinds.size());
}

} // namespace

AnalysisJobResult RunAnalysisJob(Store& store, Host& host, const AnalysisRequest& request)
{
    AnalysisJobResult result;
    if (request.DetermineArea) {
        // Computed into a local before ResetAppRate reallocates the results, then assigned, so the
        // reset cannot wipe it.
        const Array2D<std::int16_t> area = IrrigatedAreaOf(store.LayoutValue());
        ResetAppRate(store);
        store.AppRate = area;
    }
    // The results picture has a view of its own; the store keeps the
    // layout's point size.
    if (request.ResultsPicture)
        PrepareResultsPicture(store, *request.ResultsPicture);

    DataDirSource source(store.DataDir);
    AnalysisOutcome outcome = Analyze(store.LayoutValue(), store.Options(), source,
                                      [&host](const std::string& text) { ShowProgress(host, text); });
    // Moved in before the failure check, so a failed fill replaces the previous results too.
    // Everything below reads the store and relies on this move.
    store.Results() = std::move(outcome.Result);
    if (outcome.Failure) {
        ReportFillFailure(host, *outcome.Failure);
        return result;
    }
    result.Filled = true;

    if (store.Heads.empty())
        result.Messages.push_back(kNoHeadsRemark);

    AnalysisFigures& f = result.Figures;
    f.DistUniformity = store.DistUniformity;
    f.DistUniformityLH = LowHalfDistUniformity(CountedRates(store));
    f.ChristiansenCU = store.ChristiansenCU;
    f.MinRate = store.MinRate;
    f.MeanRate = store.MeanRate;
    f.MaxRate = store.MaxRate;
    f.CountedPoints = CountedPoints(store);
    f.Heads = static_cast<int>(store.Heads.size());
    f.Kinds = KindCount(store);

    if (request.ResultsPicture) {
        ShowProgress(host, "Creating Densogram...");
        DrawResultsLayers(store, *request.ResultsPicture);
    }

    // Comes after the fill because the SC is computed on the filled field. Finding no window is a
    // remark, not a failure: Filled stays true and SC stays empty.
    if (request.SCArea) {
        const SCResult sc = ComputeSC(store, *request.SCArea);
        result.SC = sc.Found;
        if (!sc.Found)
            result.Messages.push_back("no window of " + std::to_string(sc.Size.rows) + " x " +
                                      std::to_string(sc.Size.columns) +
                                      " points lies wholly inside the irrigated area; no SC");
    }
    return result;
}
