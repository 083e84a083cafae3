/*
 * Picks a polygon's drawn style from its stored one.
 */
#include "core/layout.h"

#include "core/numtext.h"

int Polygon::DrawnStyle() const
{
    // Halves go to even: 0.5 draws as 0, 2.5 as 2.
    const double s = RoundHalfEven(Style);
    return s == 1 ? 1 : s == 2 ? 2 : 0;
}
