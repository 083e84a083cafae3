#pragma once

#include "core/store.h"

// Where a press on the grid lands: the snapping and clamping that every
// placement, outline point and typed position goes through before it is used.

// A clicked coordinate snapped to the grid step (1, 0.5 or 0.1 divisions):
//   1:   rounded, halves to the even neighbour (2.5 gives 2, 3.5 gives 4);
//   0.1: rounded to one decimal place, halves away from zero;
//   0.5: first rounded to one decimal place (halves away from zero); a tenth
//        part of 3 to 7 gives the half unit, any other the nearest whole unit
//        (3.26 gives 3.5, 3.2 gives 3, 3.78 gives 4).
// Any other step leaves the coordinate as it is.
float SnapPosition(float snapStep, float v);

// The snapping of the mouse-move read-out and previews, which differs at the
// quarter: with step 0.5 a fraction strictly between 0.25 and 0.75 gives the
// half unit, else the nearest whole unit (3.25 shows 3 while a press places at 3.5).
float SnapPreview(float snapStep, float v);

// Keeps a position on the field: beyond the right or bottom edge it is put on
// that edge, then a negative coordinate becomes 0.
void ClampToField(const Store& store, float& x, float& y);

// Snap both coordinates with SnapPosition and clamp them: the position a press
// at (x, y) acts on. Rewrites x and y, as the fill commands rely on.
void SnapAndClamp(const Store& store, float& x, float& y);
