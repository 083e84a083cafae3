#pragma once

#include <cstdint>
#include <vector>

#include "core/store.h"

// The uniformity figures of a set of counted rates, in the rate unit of
// `rateScale`: mean, minimum and maximum, DU of the low quarter (the lowest
// ⌊n/4⌋ values' mean over the mean), CU (1 - Σ|v - mean| / Σv) and, when
// asked for, DU of the low half (the lowest ⌊n/2⌋). No value: every figure 0;
// no low quarter or half (too few values) or a mean of 0: that DU is 0.
struct UniformityFigures {
    float MeanRate = 0;
    float MinRate = 0;
    float MaxRate = 0;
    float DistUniformity = 0;
    float ChristiansenCU = 0;
    float DULowHalf = 0;
};

// `values` are grid integers of 0 or more in the order of the grid, which is
// the order the deviation is summed in; the low quarter and half are selected,
// not sorted, and their sums are exact.
UniformityFigures UniformityOfRates(const std::vector<std::int16_t>& values, float rateScale, bool withLowHalf);

// Summarises the rates of a result over the counted points (1..GridWidth ×
// 1..GridHeight of the layout, value 0 or more) with UniformityOfRates:
// MeanRate, MinRate, MaxRate in the active rate unit, DistUniformity and
// ChristiansenCU.
void ComputeStats(const Layout& layout, const UnitTable& units, AnalysisResult& result);
// The same on the store's rates into its results.
void ComputeStats(Store& store);
