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

// Finds the driest window of the given area (square length units) in AppRate
// and sets SchedCoeff = MeanRate / its average rate (0 when that average is 0),
// SCWindowWidth/Height and, when a window without outside points exists,
// SCWindowLeft/Top. On return `area` holds the number of points of the window.
// Returns the driest window, or no window when every window holds an outside
// point: the driest average then stays at 9000 grid units and the window
// position in the store is unchanged.
std::optional<SCWindow> ComputeSC(Store& store, std::int16_t& area);
