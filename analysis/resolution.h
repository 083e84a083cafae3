#pragma once

#include "core/store.h"

// Doubles GridWidth and GridHeight and the resolution of Rates for the
// printed densogram: the old points move to the even positions, the points
// between them get the rounded mean of their neighbours (outside points count
// as 0), and the old outside points stay outside. Rates keeps its outer ring
// (-1 and GridWidth+1 / GridHeight+1) at -1.
void DoubleResolution(Store& store);

// Halves GridWidth and GridHeight (rounded) and keeps the values at the even
// positions: after DoubleResolution the grid from before comes back unchanged.
void HalveResolution(Store& store);

// Brings a field raised for the printed densogram (RaisedResolution, doubled
// ResolutionFactor / 2 times) back to the resolution it was analysed at;
// afterwards ResolutionFactor is 1 and the field is not raised. A field that
// is not raised keeps its grid.
void LowerResolution(Store& store);
