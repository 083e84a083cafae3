#pragma once

#include <cstdint>
#include <optional>

#include "core/store.h"

struct SCWindowSize {
    int rows = 0;    // points down
    int columns = 0; // points across
};

// The largest k × k or k × (k - 1) block of points (k up to 19) whose point
// count times side² does not exceed `area`, its longer side along the longer
// side of the field, at least 2 × 2.
SCWindowSize ComputeSCWindowSize(float side, int area, int gridWidth, int gridHeight);

// Whether `area` asks for a larger window than the rule searches: a window of
// 20 × 19 points would still fit it, and the 19 × 19 points searched cover less.
bool SCWindowCapped(float side, int area);

// The driest window: its top-left grid point and its size in points.
struct SCWindow {
    int Left = 0;
    int Top = 0;
    int Width = 0;  // points across
    int Height = 0; // points down
    bool operator==(const SCWindow&) const = default;
};

// The driest window of `size` in `rate` over the points 0..width × 0..height:
// top-left positions 0..width - columns across and 0..height - rows down, a
// window holding an outside point (below 0) skipped, the first of equal
// averages kept. Its average is in grid units. No window when every one holds
// an outside point.
struct DriestWindow {
    SCWindow Window;
    float Average = 0;
};
std::optional<DriestWindow> FindDriestWindow(const Array2D<std::int16_t>& rate, int width, int height,
                                             SCWindowSize size);

// The SC and its window.
struct SCFigures {
    float SchedCoeff = 0;
    SCWindow Window;
};

// The SC for one asked area: the window searched, and the SC with its
// driest window when one lies wholly inside the irrigated area.
struct SCResult {
    SCWindowSize Size;
    std::optional<SCFigures> Found;
};

// The store without an SC, as its readers (the reports, the SC rectangle)
// expect it: SchedCoeff -1 and a 0 × 0 window at (0, 0).
void ClearSC(Store& store);

// Finds the driest window of the given area (square length units) in Rates
// and stores it: SchedCoeff = MeanRate / its average rate (0 when that average
// is 0) and SCWindowLeft/Top/Width/Height its place and size. When every
// window of that size holds an outside point there is no SC and the store is
// cleared (ClearSC).
SCResult ComputeSC(Store& store, int area);
// The SC of an analysis for one asked area, found in its rates over the
// layout's grid, without storing anything.
SCResult ComputeSC(const AnalysisResult& analysis, const Layout& layout, const UnitTable& units, int area);
