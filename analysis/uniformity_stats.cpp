#include "analysis/uniformity_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

RateStats StatsOfRates(std::vector<std::int16_t> values, float rateScale)
{
    // The values are integers, so the sums are exact.
    std::int64_t sum = 0;
    int minimum = 30000;
    int maximum = 0;
    for (std::int16_t v : values) {
        sum += v;
        minimum = std::min<int>(minimum, v);
        maximum = std::max<int>(maximum, v);
    }

    RateStats stats;
    const std::size_t n = values.size();
    if (n == 0) // no irrigated point: nothing to average
        return stats;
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

    stats.MeanRate = static_cast<float>(mean) / rateScale;
    stats.MinRate = static_cast<float>(minimum) / rateScale;
    stats.MaxRate = static_cast<float>(maximum) / rateScale;
    stats.DistUniformity = static_cast<float>(dist);
    stats.ChristiansenCU = sum != 0 ? static_cast<float>(1.0 - deviation / static_cast<double>(sum)) : 0.0f;
    return stats;
}

void ComputeStats(const Layout& layout, const UnitTable& units, AnalysisResult& result)
{
    const Array2D<std::int16_t>& rate = result.Rates;
    const int width = std::min<int>(layout.GridWidth, rate.FirstHigh());
    const int height = std::min<int>(layout.GridHeight, rate.SecondHigh());

    // Counted points: 1..GridWidth × 1..GridHeight with a value of 0 or more.
    // Row and column 0 are not counted.
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    for (int j = 1; j <= height; ++j)
        for (int i = 1; i <= width; ++i)
            if (rate(i, j) >= 0)
                values.push_back(rate(i, j));

    const RateStats stats = StatsOfRates(std::move(values), units.RateScale);
    result.MeanRate = stats.MeanRate;
    result.MinRate = stats.MinRate;
    result.MaxRate = stats.MaxRate;
    result.DistUniformity = stats.DistUniformity;
    result.ChristiansenCU = stats.ChristiansenCU;
}

void ComputeStats(Store& store)
{
    ComputeStats(store.LayoutValue(), store.Units, store.Results());
}
