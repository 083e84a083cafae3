#pragma once

#include <cstdint>
#include <vector>

#include "core/array2d.h"
#include "core/fixed_text.h"

// Per-head description built by the fill for the sprinkler list report.
struct HeadSummaryEntry {
    FixedText<20> Manufacturer;
    FixedText<5> Model;
    FixedText<20> Nozzle;
    float Pressure = 0;
    float FlowRate = 0; // as the profile holds it (gpm, or m3/h for metric data)
    float Arc = 0;
    std::int16_t KindNo = 0;
    bool TestedAtLab = false;
    bool operator==(const HeadSummaryEntry&) const = default;
};

// The results of an analysis of a layout, derived from it and never written
// back into it: the rates, one summary per head, the figures and the SC.
struct AnalysisResult {
    // The field's rates over the layout's area (x -1..GridWidth+1, y
    // -1..GridHeight+1), -1 outside; empty when no analysis holds.
    Array2D<std::int16_t> Rates;
    // One entry per head of the layout, in the layout's order.
    std::vector<HeadSummaryEntry> HeadSummary;
    float MeanRate = 0;
    float MinRate = 0;
    float MaxRate = 0;
    float DistUniformity = 0;
    float ChristiansenCU = 0;
    // The SC for the reports and its window; -1 and a 0 × 0 window without.
    float SchedCoeff = -1;
    std::int16_t SCWindowWidth = 0;
    std::int16_t SCWindowHeight = 0;
    std::int16_t SCWindowLeft = 0;
    std::int16_t SCWindowTop = 0;
    // The resolution of Rates: raised (doubled once or twice) only in the
    // printed densogram's own copy.
    std::int16_t ResolutionFactor = 1;
    bool RaisedResolution = false;
    bool operator==(const AnalysisResult&) const = default;
};
