#include "analysis/sort_heads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/numtext.h"

namespace {

// File names compare by character codes over the whole 12-character field.
int CompareFiles(const PlacedHead& a, const PlacedHead& b)
{
    return std::memcmp(a.DataFile.data(), b.DataFile.data(), decltype(a.DataFile)::Width());
}

// The arc in whole degrees as HeadArcDegrees gives it, without its range check:
// an arc too large for an integer sorts last instead of stopping the sort (the
// fill reports that head).
double SortArc(const PlacedHead& head)
{
    float degrees = std::fabs(head.EndAngle - head.StartAngle) * 180.0f / PiValue;
    return RoundHalfEven(degrees);
}

// One gap-halving exchange sort over the heads, counted from 1: sweeps at each gap repeat
// up to the last exchange until a sweep exchanges nothing. Each key gets its own
// pass, and a pass only exchanges heads that the earlier keys found equal, so
// the order of heads equal in all three keys is the program's own.
template <class Greater> void GapSort(std::vector<std::size_t>& order, int count, Greater greater)
{
    for (int gap = count / 2; gap > 0; gap /= 2) {
        int limit = count - gap;
        int last = 0;
        do {
            last = 0;
            for (int i = 1; i <= limit; ++i) {
                const auto a = static_cast<std::size_t>(i - 1);
                const auto b = static_cast<std::size_t>(i + gap - 1);
                if (greater(order[a], order[b])) {
                    std::swap(order[a], order[b]);
                    last = i;
                }
            }
            limit = last - gap;
        } while (last != 0);
    }
}

} // namespace

std::vector<std::size_t> SortedHeadOrder(const std::vector<PlacedHead>& heads)
{
    std::vector<std::size_t> order(heads.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    const int count = static_cast<int>(heads.size());
    if (count < 2)
        return order;
    auto by = [&heads](auto greater) {
        return [&heads, greater](std::size_t a, std::size_t b) { return greater(heads[a], heads[b]); };
    };
    GapSort(order, count, by([](const PlacedHead& a, const PlacedHead& b) { return CompareFiles(a, b) > 0; }));
    GapSort(order, count, by([](const PlacedHead& a, const PlacedHead& b) {
                return CompareFiles(a, b) == 0 && a.RecordNo > b.RecordNo;
            }));
    GapSort(order, count, by([](const PlacedHead& a, const PlacedHead& b) {
                return CompareFiles(a, b) == 0 && a.RecordNo == b.RecordNo && SortArc(a) > SortArc(b);
            }));
    return order;
}

void SortHeads(Store& store)
{
    const std::vector<std::size_t> order = SortedHeadOrder(store.Heads);
    std::vector<PlacedHead> sorted;
    sorted.reserve(order.size());
    for (std::size_t k : order)
        sorted.push_back(store.Heads[k]);
    store.Heads = std::move(sorted);
}
