#pragma once

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"

// Whether a saved data-grid file, read back, holds exactly the turned grid
// `turned` (rows and columns 0..M, head at M/2): the saved box is placed by
// its head marker, every saved value must equal the turned value under it, and
// every turned value above 0 must lie inside the saved box.
inline ::testing::AssertionResult HoldsTurnedGrid(const SprinklerGrid& saved, const SprinklerGrid& turned)
{
    if (saved.HeadRow == 0 || saved.HeadCol == 0)
        return ::testing::AssertionFailure() << "the saved file marks no head";
    const int dr = static_cast<int>(turned.HeadRow - saved.HeadRow);
    const int dc = static_cast<int>(turned.HeadCol - saved.HeadCol);
    auto turnedAt = [&](int row, int col) {
        return turned.DataGrid.InBounds(row, col) ? turned.DataGrid(row, col) : 0.0f;
    };
    for (int i = 1; i <= saved.DataRows; ++i)
        for (int j = 1; j <= saved.DataCols; ++j)
            if (saved.DataGrid(i, j) != turnedAt(i + dr, j + dc))
                return ::testing::AssertionFailure()
                       << "saved (" << i << ", " << j << ") = " << saved.DataGrid(i, j) << ", turned (" << i + dr
                       << ", " << j + dc << ") = " << turnedAt(i + dr, j + dc);
    const Array2D<float>& t = turned.DataGrid;
    for (int row = t.FirstLow(); row <= t.FirstHigh(); ++row)
        for (int col = t.SecondLow(); col <= t.SecondHigh(); ++col) {
            const int i = row - dr, j = col - dc;
            if (t(row, col) > 0 && !(i >= 1 && i <= saved.DataRows && j >= 1 && j <= saved.DataCols))
                return ::testing::AssertionFailure() << "turned value at (" << row << ", " << col << ") not saved";
        }
    return ::testing::AssertionSuccess();
}
