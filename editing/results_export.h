#pragma once

#include <optional>
#include <string>

#include "analysis/analysis_figures.h"
#include "core/store.h"

// The results as files, the same from the results view's Export and from
// velmora-cli analyze: the rate grid as CSV and the figures as JSON. Both are
// written atomically (WriteFileAtomic): a failed write leaves an existing
// file as it was and raises VelmoraError.

// Rates as whole numbers, one line per row y = 0..GridHeight, the points
// x = 0..GridWidth separated by commas, -1 outside the irrigated area.
void WriteRateGridCsv(const Store& store, const std::string& path);

// The figures as one JSON object: units ("english" or "metric"), du, du_lh,
// cu, min, mean, max, points, heads, kinds, sc and sc_window (null without an
// SC), ending in a line feed.
std::string FiguresJson(const AnalysisFigures& figures, const std::optional<SCFigures>& sc, bool metric);
void WriteFiguresJson(const AnalysisFigures& figures, const std::optional<SCFigures>& sc, bool metric,
                      const std::string& path);
