#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_figures.h"
#include "analysis/coverage_fill.h"
#include "core/host.h"
#include "core/store.h"
#include "draw/canvas.h"

// The analysis of a layout, once for the window's Done and for velmora-cli:
// the irrigated area read back from the drawn picture, the heads sorted and
// filled into the field, the statistics, the results picture and the SC.

struct AnalysisRequest {
    // Find the irrigated area from the drawn picture first. The window has
    // found it already (Draw Sprinklers) and leaves it in AppRate.
    bool DetermineArea = true;
    // The SC window area in square length units, when an SC is wanted.
    std::optional<std::int16_t> SCArea;
    // The picture the results view is drawn into (densogram, margins,
    // outlines, head markers), or none.
    Canvas* ResultsPicture = nullptr;
};

// The remark on a layout without heads, the same from the window and velmora-cli.
inline constexpr const char* kNoHeadsRemark = "the layout has no heads: every rate is 0";

struct AnalysisJobResult {
    // False when the fill failed: it has reported the failure, and nothing
    // after it ran.
    bool Filled = false;
    AnalysisFigures Figures;
    // Present when an SC was asked for and a window lies wholly inside the
    // irrigated area.
    std::optional<SCFigures> SC;
    // Remarks for the caller to show as it sees fit; no message box shows them.
    std::vector<std::string> Messages;
};

// Runs the analysis on the store: the rates (Rates, over the area in
// AppRate), HeadSummary, the statistics and, on request, the SC (ComputeSC:
// SchedCoeff -1 when no window fits) end up in the store's results as the
// results view and the reports read them; the layout is not changed (the fill
// takes the heads in its own order, and the area stays the area). Progress goes to StatusText and the host, with
// pending events let run before each step: "Filling Grid...", the fill's "Sprinklers Remaining: ", "Calculating
// Stats...", "Creating Densogram...". A results picture is sized before the fill and drawn in ResultsGridView (6 pixels
// a point, margin 5); the store's point size is not touched. Errors other than the fill's own are raised as
// VelmoraError for the caller's boundary. The SC for another area later is ComputeSC on the filled field.
AnalysisJobResult RunAnalysisJob(Store& store, Host& host, const AnalysisRequest& request);
