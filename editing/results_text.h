#pragma once

#include <optional>
#include <string>

#include "analysis/analysis_figures.h"

// The texts of the results view, the same in the window and in velmora-cli
// analyze: the status text and the application-rate line.

// "DU = 85% CU = 90%" (whole percentages).
std::string UniformityText(float distUniformity, float christiansenCU);
// "DU lh = 91%": the low-half DU as a whole percentage.
std::string LowHalfText(float distUniformityLH);
// " SC = 2.0", or when no window of the asked area lies wholly inside the
// irrigated area " SC = n/a: no window of 7 x 7 points inside the area"
// (rows x columns).
std::string SCText(const std::optional<SCFigures>& sc, int rows, int columns);
// The same for an SC asked for `askedArea` square length units; when the
// window searched is smaller than asked it says which:
// " SC = 1.5 for 19 x 19 points (361 sq ft), the largest window searched".
std::string SCText(const Store& store, const std::optional<SCFigures>& sc, int rows, int columns, int askedArea);
// "Appl Rate(in/hr): Min  .21, Mean  .35, Max  .52" in the active unit's rate
// format.
std::string RateLineText(const Store& store, const AnalysisFigures& figures);
