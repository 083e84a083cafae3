#pragma once

#include <string_view>

#include "core/profile_record.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"

// A head's test data made ready for the fill: a library profile expanded into
// a grid, the 9999 marker replaced, the grid turned to the head's rotation.
// Every step takes a value and gives one; nothing of it is kept in the store.

// (code of the first character × 256 + code of the last) / 100.
float DecodeSpacing(std::string_view twoChars);

// True for English test data, whose distances are feet and catches thousandths
// of an inch: a data-grid file whose code is 4 or less, a library record of
// type " 1" or " 4".
bool IsEnglishData(const SprinklerGrid& data);

// The factor a head's distances are multiplied by: 0.3048 for English test
// data in Metric mode, 1 otherwise.
float LengthFactorOf(const SprinklerGrid& data, bool metricMode);

// Expands the radial profile of a library record into the grid of a head of
// `slot` with the wetted arc `startAngle`..`endAngle` (radians); the record's
// own units decide the length factor with `metricMode`. Raises VelmoraError
// (ErrInvalidPropertyValue for a point count that does not fit, ErrOverflow
// for a radial value beyond 16 bits).
SprinklerGrid BuildRadialGrid(const ProfileRecord& record, Slot slot, float startAngle, float endAngle,
                              bool metricMode);
// The same for a placed head (its Slot, StartAngle and EndAngle).
SprinklerGrid BuildRadialGrid(const ProfileRecord& record, const PlacedHead& head, bool metricMode);

// True when the marker replacement applies: the code's number is neither 0
// nor 9 and both head indices are non-zero.
bool MarkerReplacementApplies(const SprinklerGrid& grid);
// Replaces the value at the head's cell by the mean of its direct neighbours
// inside the grid (only when MarkerReplacementApplies). Raises VelmoraError
// for a head outside the grid and for a one-point grid.
void ReplaceMarker(SprinklerGrid& grid);

// The grid turned about the head by `degrees` (clockwise as drawn): square,
// rows and columns 0..M with the head at M/2, every value rounded to an
// integer; the marker is replaced first when that applies. Code, spacing and
// header stay as they were.
SprinklerGrid RotateDataGrid(const SprinklerGrid& grid, float degrees);
