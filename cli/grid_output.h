#pragma once

#include <iosfwd>

#include "cli/json_writer.h"
#include "core/store.h"

// The measured part of the current data grid (rows 1..DataRows, columns
// 1..DataCols) as the JSON member "values": one list per row.
void WriteGridValues(JsonWriter& json, const Store& store);

// The same values as a readable table: one line per row, right-aligned columns.
void PrintGridTable(std::ostream& out, const Store& store);

// A single as the table shows it (shortest form that reads back the same).
std::string TableNumber(float value);
