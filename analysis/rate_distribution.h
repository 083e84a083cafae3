#pragma once

#include <cstdint>
#include <vector>

#include "core/store.h"

// How the rates of the irrigated points are spread: what the results view's
// distribution panel draws and the low-half DU that analyze prints beside the
// low-quarter DU. Over the points the statistics count (1..GridWidth ×
// 1..GridHeight, value 0 or more), in grid units.

// The counted values, ascending.
std::vector<std::int16_t> CountedRates(const Store& store);

// DU of the low half: the mean of the ⌊n / 2⌋ smallest values over the mean of
// all n. 0 when there are fewer than two values or the mean is 0 (as the
// low-quarter DU without a low quarter).
float LowHalfDistUniformity(const std::vector<std::int16_t>& ascending);

// A histogram of the counted values over `bins` equal classes from 0 to the
// largest value (a value on a class boundary belongs to the class above it;
// the largest value to the last class). LowQuarterLimit is the largest value
// of the low quarter (the ⌊n / 4⌋ smallest), or -1 without a low quarter.
struct RateHistogram {
    std::vector<int> Counts;
    int Largest = 0;       // grid units
    double ClassWidth = 0; // grid units; 0 when every value is 0
    int LowQuarterLimit = -1;
};
RateHistogram HistogramOf(const std::vector<std::int16_t>& ascending, int bins);
