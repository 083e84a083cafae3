#include "editing/fill_snapping.h"

#include <algorithm>
#include <cmath>

#include "editing/placement.h"

bool SnapHoldsDistances(float snapStep, const std::vector<float>& distances)
{
    // A distance worked out from feet and the unit length carries a trace of
    // rounding (17.5 ft / 5 ft); a thousandth of a division is nothing on the field.
    constexpr float kTolerance = 1e-3f;
    return std::all_of(distances.begin(), distances.end(), [snapStep](float d) {
        return std::fabs(SnapPosition(snapStep, d) - d) <= kTolerance * std::max(1.0f, std::fabs(d));
    });
}

std::optional<float> SnapStepHolding(const std::vector<float>& distances)
{
    for (float step : kSnapSteps)
        if (SnapHoldsDistances(step, distances))
            return step;
    return std::nullopt;
}
