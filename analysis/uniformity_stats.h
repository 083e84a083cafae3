#pragma once

#include <cstdint>
#include <vector>

#include "core/store.h"

// The figures of a set of rates (grid units, every one 0 or more): mean,
// minimum and maximum in the rate unit (grid units / rateScale), the DU of the
// low quarter (its mean / the mean) and Christiansen's CU (1 - Σ|v - mean| /
// Σv). With no value every figure is 0; with fewer than four (no low quarter)
// the DU is 0; a mean of 0 gives DU 0 and CU 0.
struct RateStats {
    float MeanRate = 0;
    float MinRate = 0;
    float MaxRate = 0;
    float DistUniformity = 0;
    float ChristiansenCU = 0;
};
RateStats StatsOfRates(std::vector<std::int16_t> values, float rateScale);

// Summarises the rates over the counted points (1..GridWidth × 1..GridHeight,
// value 0 or more): MeanRate, MinRate, MaxRate in the active rate unit,
// DistUniformity (low-quarter mean / mean) and ChristiansenCU
// (1 - Σ|v - mean| / Σv).
// Degenerate fields: with no counted point every result is 0; with fewer than
// four (no low quarter) DistUniformity is 0; a mean of 0 gives DU 0 and CU 0.
void ComputeStats(const Layout& layout, const UnitTable& units, AnalysisResult& result);
// The same on the store's rates into its results.
void ComputeStats(Store& store);
