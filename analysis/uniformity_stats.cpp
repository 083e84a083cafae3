#include "analysis/uniformity_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

void ComputeStats(Store& store)
{
    const Array2D<std::int16_t>& rate = store.AppRate;
    const int width = std::min<int>(store.GridWidth, rate.FirstHigh());
    const int height = std::min<int>(store.GridHeight, rate.SecondHigh());

    // Counted points: 1..GridWidth × 1..GridHeight with a value of 0 or more.
    // Row and column 0 are not counted. The values are integers, so the sums
    // are exact.
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    std::int64_t sum = 0;
    int minimum = 30000;
    int maximum = 0;
    for (int j = 1; j <= height; ++j) {
        for (int i = 1; i <= width; ++i) {
            std::int16_t v = rate(i, j);
            maximum = std::max<int>(maximum, v);
            if (v < 0)
                continue;
            values.push_back(v);
            sum += v;
            minimum = std::min<int>(minimum, v);
        }
    }

    const std::size_t n = values.size();
    const float scale = store.Units.RateScale;
    if (n == 0) {
        // No irrigated point: nothing to average.
        store.MeanRate = 0;
        store.MinRate = 0;
        store.MaxRate = static_cast<float>(maximum) / scale;
        store.DistUniformity = 0;
        store.ChristiansenCU = 0;
        return;
    }
    const double mean = static_cast<double>(sum) / static_cast<double>(n);

    // The low quarter: the ⌊n / 4⌋ smallest values (any ascending order of the
    // values gives the same sum).
    const std::size_t q = n / 4;
    double dist = 0;
    if (q > 0 && mean != 0) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(q - 1), values.end());
        std::int64_t low = 0;
        for (std::size_t i = 0; i < q; ++i)
            low += values[i];
        dist = static_cast<double>(low) / static_cast<double>(q) / mean;
    }

    double deviation = 0;
    for (std::int16_t v : values)
        deviation += std::fabs(static_cast<double>(v) - mean);

    store.MeanRate = static_cast<float>(mean) / scale;
    store.MinRate = static_cast<float>(minimum) / scale;
    store.MaxRate = static_cast<float>(maximum) / scale;
    store.DistUniformity = static_cast<float>(dist);
    store.ChristiansenCU = sum != 0 ? static_cast<float>(1.0 - deviation / static_cast<double>(sum)) : 0.0f;
}
