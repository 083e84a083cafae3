#pragma once

#include "core/store.h"

// The wetted arc of a circle slot, in radians.
struct SlotArc {
    float StartAngle = 0;
    float EndAngle = 0;
};

// The arc a circle slot (0 quarter, 1 half, 2 part circle, 3 full circle) gives
// a new head: quarter -1.5π to -2π, half -π to -2π, the part circle
// (partArcDegrees - 360)·π/180 to -2π, full 0 to 2π; any other slot gets the
// full circle. The part circle is worked at double precision, so that 270 and
// 180 degrees start exactly at -π/2 and -π.
inline SlotArc CircleSlotArc(int slot, float partArcDegrees)
{
    switch (slot) {
    case 0:
        return {-ThreeHalvesPi, -TwoPi};
    case 1:
        return {-PiValue, -TwoPi};
    case 2:
        return {static_cast<float>((static_cast<double>(partArcDegrees) - 360) * PiValue / 180), -TwoPi};
    default:
        return {0, TwoPi};
    }
}
