/*
 * Works out the scheduling coefficient: the mean rate divided by the average rate of the driest
 * window of a given area. The area becomes a window size in grid points, the window slides over
 * the rates, and the lowest average found is scaled and set against the mean. One ComputeSC works
 * on plain inputs and returns its result; the other runs it on a store and writes the figures
 * there, or clears them when no window qualifies.
 */
#include "analysis/sched_coeff.h"

#include <algorithm>
#include <cstdint>
#include <vector>

SCWindowSize ComputeSCWindowSize(float side, int area, int gridWidth, int gridHeight)
{
    SCWindowSize w;
    const float limit = static_cast<float>(area);
    // Each fit overwrites the smaller one before it, so the last fit stands. With side 1 and area
    // 12, 3 × 3 (9) gives way to 4 × 3 (12), and 4 × 4 (16) is refused.
    for (int k = 2; k <= 19; ++k) {
        float longSide = static_cast<float>(k) * side;
        float shortSide = static_cast<float>(k - 1) * side;
        if (longSide * shortSide <= limit) {
            w.rows = k;
            w.columns = k - 1;
        }
        if (longSide * longSide <= limit) {
            w.rows = k;
            w.columns = k;
        }
    }
    // The longer side of the window follows the longer side of the field.
    if (w.rows > w.columns && gridWidth > gridHeight) {
        // Rows exceed columns by exactly one here, so this step swaps them: 4 × 3 becomes 3 × 4.
        --w.rows;
        ++w.columns;
    }
    // Catches areas too small for 2 × 2, including the untouched 0 × 0; the window may then cover
    // more than the area asked.
    if (w.rows < 2 || w.columns < 2) {
        w.rows = 2;
        w.columns = 2;
    }
    return w;
}

bool SCWindowCapped(float side, int area)
{
    constexpr int kLargest = 19;
    const float longSide = static_cast<float>(kLargest + 1) * side;
    const float shortSide = static_cast<float>(kLargest) * side;
    return longSide * shortSide <= static_cast<float>(area);
}

std::optional<DriestWindow> FindDriestWindow(const Array2D<std::int16_t>& rate, int width, int height,
                                             SCWindowSize size)
{
    const int rows = size.rows;
    const int columns = size.columns;
    // Keeps the reads below inside the array when the stated grid is larger than it.
    width = std::min(width, rate.FirstHigh());
    height = std::min(height, rate.SecondHigh());
    if (width < 0 || height < 0 || rate.FirstLow() > 0 || rate.SecondLow() > 0)
        return std::nullopt;

    // Window sums from summed-area tables of the values and of the outside
    // points: each position costs four lookups whatever the window size. The
    // sums are integers, exact in any order.
    const int nx = width + 2; // table index x + 1 for point x, 0 for "before the grid"
    const int ny = height + 2;
    std::vector<std::int32_t> sums(static_cast<std::size_t>(nx) * ny, 0);
    std::vector<std::int32_t> outside(static_cast<std::size_t>(nx) * ny, 0);
    auto at = [ny](int x, int y) { return static_cast<std::size_t>(x) * ny + static_cast<std::size_t>(y); };
    for (int x = 0; x <= width; ++x) {
        // The walk by pointer relies on the second index being contiguous in memory.
        const std::int16_t* column = &rate(x, 0);
        for (int y = 0; y <= height; ++y) {
            std::int16_t v = column[y];
            std::size_t i = at(x + 1, y + 1);
            // The rectangle up to (x, y) is counted in both neighbours, so it comes off once.
            // Outside points add 0 here and are counted in the second table.
            sums[i] = (v >= 0 ? v : 0) + sums[at(x, y + 1)] + sums[at(x + 1, y)] - sums[at(x, y)];
            outside[i] = (v < 0 ? 1 : 0) + outside[at(x, y + 1)] + outside[at(x + 1, y)] - outside[at(x, y)];
        }
    }
    const float points = static_cast<float>(rows * columns);
    std::optional<DriestWindow> driest;
    // Top-left positions 0..width - columns across and 0..height - rows down, as
    // the program has always searched them.
    for (int y0 = 0; y0 <= height - rows; ++y0) {
        // Rows form the outer loop, so a tie goes to the topmost window, then the leftmost. A
        // window covers points x0 to x0 + columns - 1: with width 3 and 2 columns, x0 is 0 or 1
        // and point 3 stays unused.
        for (int x0 = 0; x0 <= width - columns; ++x0) {
            const int x1 = x0 + columns;
            const int y1 = y0 + rows;
            if (outside[at(x1, y1)] - outside[at(x0, y1)] - outside[at(x1, y0)] + outside[at(x0, y0)] != 0)
                continue;
            const std::int32_t sum = sums[at(x1, y1)] - sums[at(x0, y1)] - sums[at(x1, y0)] + sums[at(x0, y0)];
            const float average = static_cast<float>(sum) / points;
            // The first of equal averages wins.
            if (!driest || average < driest->Average)
                driest = DriestWindow{SCWindow{x0, y0, columns, rows}, average};
        }
    }
    return driest;
}

void ClearSC(Store& store)
{
    // -1 keeps "no SC" distinct from the 0 stored when the driest average is 0.
    store.SchedCoeff = -1;
    store.SCWindowLeft = 0;
    store.SCWindowTop = 0;
    store.SCWindowWidth = 0;
    store.SCWindowHeight = 0;
}

SCResult ComputeSC(const AnalysisResult& analysis, const Layout& layout, const UnitTable& units, int area)
{
    SCResult result;
    result.Size =
        ComputeSCWindowSize(layout.UnitLength * units.DisplayScale, area, layout.GridWidth, layout.GridHeight);
    const std::optional<DriestWindow> found =
        FindDriestWindow(analysis.Rates, layout.GridWidth, layout.GridHeight, result.Size);
    // Also reached when the window is larger than the grid; Size is already filled in for the
    // caller.
    if (!found)
        return result;
    // Brings the grid average to the unit of MeanRate: at a scale of 100, an average of 50 is 0.5,
    // and a mean of 0.6 gives 1.2.
    const float driest = found->Average / static_cast<float>(units.RateScale);
    const float sc = driest > 0 ? analysis.MeanRate / driest : 0.0f;
    result.Found = SCFigures{sc, found->Window};
    return result;
}

SCResult ComputeSC(Store& store, int area)
{
    const SCResult result = ComputeSC(store.Results(), store.LayoutValue(), store.Units, area);
    if (!result.Found) {
        ClearSC(store);
        return result;
    }
    store.SchedCoeff = result.Found->SchedCoeff;
    store.SCWindowLeft = static_cast<std::int16_t>(result.Found->Window.Left);
    store.SCWindowTop = static_cast<std::int16_t>(result.Found->Window.Top);
    store.SCWindowWidth = static_cast<std::int16_t>(result.Found->Window.Width);
    store.SCWindowHeight = static_cast<std::int16_t>(result.Found->Window.Height);
    return result;
}
