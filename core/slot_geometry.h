#pragma once

#include <cmath>

#include "core/store.h"

// The wetted arc of a circle slot, in radians.
struct SlotArc {
    float StartAngle = 0;
    float EndAngle = 0;
};

// The arc a circle slot gives a new head: quarter -1.5π to -2π, half -π to
// -2π, the part circle (partArcDegrees - 360)·π/180 to -2π, full 0 to 2π (as
// do the strips). The part circle is worked at double precision, so that 270 and
// 180 degrees start exactly at -π/2 and -π.
inline SlotArc CircleSlotArc(Slot slot, float partArcDegrees)
{
    switch (slot) {
    case Slot::QuarterCircle:
        return {-ThreeHalvesPi, -TwoPi};
    case Slot::HalfCircle:
        return {-PiValue, -TwoPi};
    case Slot::PartCircle:
        return {static_cast<float>((static_cast<double>(partArcDegrees) - 360) * PiValue / 180), -TwoPi};
    default:
        return {0, TwoPi};
    }
}

// An end of a head's arc (radians, as the head record holds it) as drawn: in
// degrees counter-clockwise from the direction of x, turned clockwise by the
// head's rotation, 0 <= a < 360. `Real` is the precision it is worked in (the
// screen's pictures work in float, the exported drawings in double).
template <class Real> Real DrawnDegrees(float radians, float rotation)
{
    Real a = std::fmod(-(radians * Real(180) / PiValue) - rotation, Real(360));
    if (a < 0)
        a += Real(360);
    if (a >= Real(360))
        a -= Real(360);
    return a;
}
