/*
 * Builds the status and rate texts of the results as strings, changing neither the store nor the
 * figures. The longer SCText starts from the shorter one's text and adds to it only when an SC
 * exists and its window was capped.
 */
#include "editing/results_text.h"

#include "analysis/sched_coeff.h"
#include "core/numtext.h"

std::string UniformityText(float distUniformity, float christiansenCU)
{
    return "DU = " + FormatMask(distUniformity, "#0%") + " CU = " + FormatMask(christiansenCU, "#0%");
}

std::string LowHalfText(float distUniformityLH)
{
    return "DU lh = " + FormatMask(distUniformityLH, "#0%");
}

std::string SCText(const std::optional<SCFigures>& sc, int rows, int columns)
{
    if (sc)
        return " SC = " + FormatMask(sc->SchedCoeff, "##0.0");
    return " SC = n/a: no window of " + std::to_string(rows) + " x " + std::to_string(columns) +
           " points inside the area";
}

std::string SCText(const Store& store, const std::optional<SCFigures>& sc, int rows, int columns, int askedArea)
{
    std::string text = SCText(sc, rows, columns);
    // The grid spacing in the displayed unit; the cap test and the area in the text both use it.
    const float side = store.UnitLength * store.Units.DisplayScale;
    if (!sc || !SCWindowCapped(side, askedArea))
        return text;
    // Each side is points times spacing: 19 x 19 points at a spacing of 1 cover 361, at 0.5 they
    // cover 90.25.
    const float covered = static_cast<float>(rows) * side * static_cast<float>(columns) * side;
    return text + " for " + std::to_string(rows) + " x " + std::to_string(columns) + " points (" +
           Trim(NumberToText(covered)) + (store.MetricMode ? " sq M" : " sq ft") + "), the largest window searched";
}

std::string RateLineText(const Store& store, const AnalysisFigures& f)
{
    const std::string format = store.Units.RateFormat.Str();
    return "Appl Rate(" + TrimLeft(store.Units.RateUnit.Str()) + "): Min " + FormatMask(f.MinRate, format) + ", Mean " +
           FormatMask(f.MeanRate, format) + ", Max " + FormatMask(f.MaxRate, format);
}
