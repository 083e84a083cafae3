#pragma once

#include <string>

#include "core/store.h"

// The grid-size caption shown at the top of the grid picture:
// "&Grid Size: " width' " x " height', "1 Unit = " division length', the
// width and height in the active length unit ("###0.0"), the division length "0.0".
std::string GridSizeCaption(const Store& store);
// The same for a field of `width` × `height` divisions.
std::string GridSizeCaption(const Store& store, int width, int height);
// The caption in grid units, as the Data Directory dialog leaves it:
// "&Grid Size: " width " x " height ", 1 Unit = " division length and the
// length symbol, each number as NumberToText writes it (a blank for the sign
// of a positive one).
std::string GridUnitsCaption(const Store& store);
