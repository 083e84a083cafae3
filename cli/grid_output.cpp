/*
 * Writes a grid's cells row by row, from `first` up to and including DataRows and DataCols. The
 * JSON form passes each value straight to the writer. The table form goes over the cells twice,
 * because the common column width is known only when all are formatted.
 */
#include "cli/grid_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

void WriteGridValues(JsonWriter& json, const SprinklerGrid& grid, int first)
{
    json.Key("values").BeginArray();
    for (int row = first; row <= grid.DataRows; ++row) {
        json.BeginArray();
        for (int col = first; col <= grid.DataCols; ++col)
            json.Float(grid.DataGrid(row, col));
        json.EndArray();
    }
    json.EndArray();
}

// 0.1 stops at 6 digits as "0.1"; 16777216 needs 8, since 6 and 7 digits read back as 16777200 and
// 16777220. A NaN never compares equal and ends with the 9-digit attempt.
std::string TableNumber(float value)
{
    char buf[32];
    // The fewest digits that give the same single back.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value)
            break;
    }
    return buf;
}

void PrintGridTable(std::ostream& out, const SprinklerGrid& grid, int first)
{
    std::vector<std::string> cells;
    std::size_t width = 1;
    for (int row = first; row <= grid.DataRows; ++row)
        for (int col = first; col <= grid.DataCols; ++col) {
            cells.push_back(TableNumber(grid.DataGrid(row, col)));
            width = std::max(width, cells.back().size());
        }
    // Cells were stored row by row, so this loop must visit them in the same order for i to match.
    std::size_t i = 0;
    for (int row = first; row <= grid.DataRows; ++row) {
        std::string line;
        for (int col = first; col <= grid.DataCols; ++col) {
            const std::string& cell = cells[i++];
            if (col > first)
                line += ' ';
            line.append(width - cell.size(), ' ');
            line += cell;
        }
        out << line << '\n';
    }
}
