#include "analysis/uniformity_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The counting below works on several values at once where the standard
// library offers data-parallel types; the counts are the same either way.
#if __has_include(<experimental/simd>)
#include <experimental/simd>
#define VELMORA_STATS_SIMD 1
#endif

namespace {

#ifdef VELMORA_STATS_SIMD
namespace stdx = std::experimental;
using ShortV = stdx::native_simd<std::int16_t>;
#endif

// How many of the values are at most `limit`.
std::size_t CountAtMost(const std::vector<std::int16_t>& values, std::int16_t limit)
{
    const std::int16_t* v = values.data();
    const std::size_t n = values.size();
    std::size_t count = 0;
    std::size_t i = 0;
#ifdef VELMORA_STATS_SIMD
    // Each lane counts at most 32767 values before it is added up.
    constexpr std::size_t kBlock = 32767 * ShortV::size();
    const ShortV bound(limit);
    while (i + ShortV::size() <= n) {
        ShortV lanes(0);
        const std::size_t end = std::min(n - n % ShortV::size(), i + kBlock);
        for (; i < end; i += ShortV::size())
            stdx::where(ShortV(v + i, stdx::element_aligned) <= bound, lanes) += ShortV(1);
        for (std::size_t lane = 0; lane < ShortV::size(); ++lane)
            count += static_cast<std::size_t>(lanes[lane]);
    }
#endif
    for (; i < n; ++i)
        count += static_cast<std::size_t>(v[i] <= limit);
    return count;
}

// The sum of the `count` smallest values (1 ≤ count ≤ n), every value lying in
// least..largest: a selection, not a sort. The count-th smallest value t is
// the least t with `count` values at or below it, found by halving the range
// of values; the sum is then every value below t and as many t as make up the count.
std::int64_t LowestSum(const std::vector<std::int16_t>& values, std::size_t count, int least, int largest)
{
    int lo = least;
    int hi = largest;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CountAtMost(values, static_cast<std::int16_t>(mid)) >= count)
            hi = mid;
        else
            lo = mid + 1;
    }
    std::int64_t sum = 0;
    std::size_t below = 0;
    for (std::int16_t v : values) {
        const bool low = v < lo;
        sum += low ? v : 0;
        below += static_cast<std::size_t>(low);
    }
    return sum + static_cast<std::int64_t>(count - below) * lo;
}

} // namespace

UniformityFigures UniformityOfRates(const std::vector<std::int16_t>& values, float rateScale, bool withLowHalf)
{
    UniformityFigures f;
    const std::size_t n = values.size();
    if (n == 0)
        return f;

    std::int64_t sum = 0;
    int least = 32767;
    int maximum = 0;
    for (std::int16_t v : values) {
        sum += v;
        least = std::min<int>(least, v);
        maximum = std::max<int>(maximum, v);
    }
    // The minimum shown starts from 30000, as it always has.
    const int minimum = std::min(least, 30000);
    const double mean = static_cast<double>(sum) / static_cast<double>(n);
    double deviation = 0;
    for (std::int16_t v : values)
        deviation += std::fabs(static_cast<double>(v) - mean);

    // The lowest values are selected, not sorted (their sum is the same in any order).
    auto lowMean = [&](std::size_t count) {
        return static_cast<double>(LowestSum(values, count, least, maximum)) / static_cast<double>(count) / mean;
    };
    const std::size_t quarter = n / 4;
    const std::size_t half = n / 2;
    if (quarter > 0 && mean != 0)
        f.DistUniformity = static_cast<float>(lowMean(quarter));
    if (withLowHalf && half > 0 && mean != 0)
        f.DULowHalf = static_cast<float>(lowMean(half));

    f.MeanRate = static_cast<float>(mean) / rateScale;
    f.MinRate = static_cast<float>(minimum) / rateScale;
    f.MaxRate = static_cast<float>(maximum) / rateScale;
    f.ChristiansenCU = sum != 0 ? static_cast<float>(1.0 - deviation / static_cast<double>(sum)) : 0.0f;
    return f;
}

void ComputeStats(const Layout& layout, const UnitTable& units, AnalysisResult& result)
{
    const Array2D<std::int16_t>& rate = result.Rates;
    const int width = std::min<int>(layout.GridWidth, rate.FirstHigh());
    const int height = std::min<int>(layout.GridHeight, rate.SecondHigh());

    // Counted points: 1..GridWidth × 1..GridHeight with a value of 0 or more.
    // Row and column 0 are not counted. Points outside the area are negative,
    // so the largest counted value is the largest of the field.
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
    for (int j = 1; j <= height; ++j)
        for (int i = 1; i <= width; ++i)
            if (rate(i, j) >= 0)
                values.push_back(rate(i, j));

    const UniformityFigures f = UniformityOfRates(values, units.RateScale, false);
    result.MeanRate = f.MeanRate;
    result.MinRate = f.MinRate;
    result.MaxRate = f.MaxRate;
    result.DistUniformity = f.DistUniformity;
    result.ChristiansenCU = f.ChristiansenCU;
}

void ComputeStats(Store& store)
{
    ComputeStats(store.LayoutValue(), store.Units, store.Results());
}
