#pragma once

#include <optional>
#include <vector>

// Whether the snapping step keeps fill distances as they were given: every
// head of a fill is snapped (editing/placement.h), so a distance that is not a
// whole number of snapping steps moves the heads off the pattern asked for
// (a row offset of 3.5 divisions under whole-division snapping becomes 4).

// The snapping steps a layout offers (the grid-size dialog's Divisions), coarsest first.
inline constexpr float kSnapSteps[] = {1.0f, 0.5f, 0.1f};

// True when SnapPosition at `snapStep` leaves each distance (grid units) as it is.
bool SnapHoldsDistances(float snapStep, const std::vector<float>& distances);

// The coarsest step of kSnapSteps that holds every distance; none when not even
// the finest does.
std::optional<float> SnapStepHolding(const std::vector<float>& distances);
