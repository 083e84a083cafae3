#pragma once

#include <cstdint>

#include "core/store.h"

// Where a press on the grid lands: the snapping and clamping that every
// placement, outline point and typed position goes through before it is used,
// and the state that placing and editing heads keeps between presses.

// A clicked coordinate snapped to the grid step (1, 0.5 or 0.1 divisions):
//   1:   rounded, halves to the even neighbour (2.5 gives 2, 3.5 gives 4);
//   0.1: rounded to one decimal place, halves away from zero;
//   0.5: first rounded to one decimal place (halves away from zero); a tenth
//        part of 3 to 7 gives the half unit, any other the nearest whole unit
//        (3.26 gives 3.5, 3.2 gives 3, 3.78 gives 4).
// The tenths are taken in single precision, as the coordinate is held: a typed
// 0.35 is ten times 0.35 rounded to a single, 3.5, and gives 0.4.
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

// What placing and editing heads remembers between presses: where the last
// head went (the fills start there), the fill distances, the last fill, and
// the head the Pointer holds. Positions and distances are in grid units.
struct HeadEditing {
    float AnchorX = 0;
    float AnchorY = 0;
    float FillAcrossStep = 0;
    float FillDownStep = 0;
    float RowOffset = 0;
    bool LastWasFill = false;
    std::int16_t LastFillCount = 0;
    std::int16_t PickedHead = -1; // -1: none
    bool Dragging = false;
    std::int16_t DragIndex = 0;
    std::int16_t DragSlot = 0; // the slot the preview draws
};

// A new or opened layout starts without fill history and with no head picked.
void StartWithoutFillHistory(HeadEditing& editing);

// One throw radius of `slot` in grid units: the fill distance across and down
// once that slot's tool is chosen. 0 while the unit length is not set.
float SlotFillStep(const Store& store, int slot);
