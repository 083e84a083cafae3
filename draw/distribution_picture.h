#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/rate_distribution.h"
#include "core/store.h"
#include "draw/analysis_job.h"
#include "draw/canvas.h"

// The distribution panel of the results view: how the irrigated points'
// rates are spread (a histogram with the low quarter marked, and the
// cumulative share of the points at or below each rate) and the figures of
// the analysis in a table.

inline constexpr int DistributionClasses = 20;
inline constexpr QRgb HistogramColour = qRgb(96, 96, 255);
inline constexpr QRgb LowQuarterColour = qRgb(200, 120, 0);
inline constexpr QRgb CumulativeColour = qRgb(0, 0, 0);

// Where the picture's plot lies, in pixels: x from PlotLeft (rate 0) to
// PlotRight (the largest rate), y from PlotBottom (no points, 0%) up to
// PlotTop (the fullest class, 100%).
struct DistributionGeometry {
    int PlotLeft = 0;
    int PlotRight = 0;
    int PlotTop = 0;
    int PlotBottom = 0;
};

// The font of the picture's texts, by the name the pictures ask for.
struct DistributionFont {
    std::string Name = "Small Fonts";
    float Points = 5.25f;
};

// Draws the histogram of `ascending` (the counted rates, grid units) and its
// cumulative curve into `canvas`, sized width × height; axis texts in the
// store's rate unit, in `font`, the plot leaving room for them. Without a
// counted point only the axes are drawn.
DistributionGeometry DrawRateDistribution(const Store& store, const std::vector<std::int16_t>& ascending,
                                          Canvas& canvas, int width, int height,
                                          const DistributionFont& font = DistributionFont{});

// The figures table: points, mean, min, max (with the rate unit), DU of the
// low quarter and of the low half, CU, and the SC with its window (its size
// in points and its top-left point), "n/a: ..." when no window of the asked
// size lies inside the area, or "not computed" before Sched. Coeff.
struct SCState {
    bool Asked = false;
    std::optional<SCFigures> Found;
    int Rows = 0; // the asked window's size when none was found
    int Columns = 0;
};
std::vector<std::pair<std::string, std::string>> FiguresTable(const Store& store, const AnalysisFigures& figures,
                                                              const SCState& sc);
