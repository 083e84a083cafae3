/*
 * Sorts the irrigated points' rates once, for the low-half uniformity and the histogram to work
 * on. Both find their low values by position at the front, the histogram its largest at the back.
 * An unsorted list would give wrong figures without an error.
 */
#include "analysis/rate_distribution.h"

#include <algorithm>
#include <cmath>

std::vector<std::int16_t> CountedRates(const Store& store)
{
    const Array2D<std::int16_t>& rate = store.Rates;
    std::vector<std::int16_t> values;
    if (rate.Empty())
        return values;
    // Limited to the array's bounds, so a grid size beyond them cannot index past its end.
    const int width = std::min<int>(store.GridWidth, rate.FirstHigh());
    const int height = std::min<int>(store.GridHeight, rate.SecondHigh());
    values.reserve(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    for (int j = 1; j <= height; ++j)
        for (int i = 1; i <= width; ++i)
            if (rate(i, j) >= 0)
                values.push_back(rate(i, j));
    std::sort(values.begin(), values.end());
    return values;
}

float LowHalfDistUniformity(const std::vector<std::int16_t>& ascending)
{
    const std::size_t n = ascending.size();
    const std::size_t half = n / 2;
    if (half == 0)
        return 0;
    std::int64_t sum = 0;
    std::int64_t low = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += ascending[i];
        if (i < half)
            low += ascending[i];
    }
    if (sum == 0)
        return 0;
    // For 2, 4, 6, 8, 10 the lowest two average 3 against a mean of 6, giving 0.5; the middle
    // value counts only in the mean.
    const double mean = static_cast<double>(sum) / static_cast<double>(n);
    return static_cast<float>(static_cast<double>(low) / static_cast<double>(half) / mean);
}

RateHistogram HistogramOf(const std::vector<std::int16_t>& ascending, int bins)
{
    RateHistogram h;
    h.Counts.assign(static_cast<std::size_t>(std::max(bins, 1)), 0);
    if (ascending.empty())
        return h;
    h.Largest = std::max<int>(0, ascending.back());
    const std::size_t q = ascending.size() / 4;
    if (q > 0)
        h.LowQuarterLimit = ascending[q - 1];
    const int classes = static_cast<int>(h.Counts.size());
    if (h.Largest == 0) {
        h.Counts[0] = static_cast<int>(ascending.size());
        return h;
    }
    h.ClassWidth = static_cast<double>(h.Largest) / classes;
    for (std::int16_t v : ascending) {
        // With a largest value of 10 and 5 classes, 4 goes to class 2, while 10 gives 5 and is
        // clamped to class 4.
        int c = static_cast<int>(std::floor(static_cast<double>(v) * classes / h.Largest));
        h.Counts[static_cast<std::size_t>(std::clamp(c, 0, classes - 1))] += 1;
    }
    return h;
}
