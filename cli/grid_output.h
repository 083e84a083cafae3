#pragma once

#include <iosfwd>

#include "cli/json_writer.h"
#include "datafiles/data_grid_file.h"

// The grid's values from row and column `first` to DataRows and DataCols as
// the JSON member "values", one list per row. A grid as read or expanded is
// printed from 1 (its measured values); a turned grid from 0, since its row
// and column 0 hold values.
void WriteGridValues(JsonWriter& json, const SprinklerGrid& grid, int first = 1);

// The same values as a readable table: one line per row, right-aligned columns.
void PrintGridTable(std::ostream& out, const SprinklerGrid& grid, int first = 1);

// A single as the table shows it (shortest form that reads back the same).
std::string TableNumber(float value);
