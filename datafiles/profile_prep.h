#pragma once

#include <string_view>

#include "core/store.h"

// (code of the first character × 256 + code of the last) / 100.
float DecodeSpacing(std::string_view twoChars);

// Expands the radial profile of the shared ProfileRecord into DataGrid for a
// head of the given slot and arc angles (radians). LengthFactor must be set.
// Raises VelmoraError (ErrInvalidPropertyValue) for a point count that does not fit.
void BuildRadialGrid(Store& store, int slot, float startAngle, float endAngle);
// The same for head k of Heads.
void BuildRadialGrid(Store& store, int headIndex);

// True when the marker replacement applies: the code's number is neither 0
// nor 9 and both head indices are non-zero.
bool MarkerReplacementApplies(const Store& store);
// Replaces the value at the head's cell by the mean of its direct neighbours
// inside the grid (only when MarkerReplacementApplies).
void ReplaceMarker(Store& store);

// Turns DataGrid about the head by `angle` degrees (clockwise as drawn); on
// return `angle` holds the same angle in radians. The result is square with
// the head in its centre and every value rounded to an integer.
void RotateDataGrid(Store& store, float& angle);
