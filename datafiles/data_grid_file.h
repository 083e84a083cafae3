#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/array2d.h"
#include "core/errors.h"
#include "core/host.h"
#include "core/profile_record.h"

// The most rows or columns a data-grid file may hold. Larger sides come from no
// catch-can test; a file that claims one is damaged, and its count must not
// decide how much memory is taken.
inline constexpr int kMaxDataGridSide = 1000;

// The data grid of one sprinkler and what belongs to it: the catch values of a
// data-grid file, or a library profile expanded into a grid. Reading, marker
// replacement, turning and saving all take and give such values; nothing of it
// is kept in the store.
struct SprinklerGrid {
    // Rows 0..DataRows+1, columns 0..DataCols+1. As read, the measured values
    // stand at 1..DataRows × 1..DataCols inside a ring of zeros; a turned grid
    // holds values from row and column 0.
    Array2D<float> DataGrid;
    std::int16_t DataCols = 0;
    std::int16_t DataRows = 0;
    float DataSpacing = 0;
    float HeadRow = 0; // 0 = no head position found
    float HeadCol = 0;
    float DataMax = 0;    // largest value read other than the 9999 marker
    std::string DataCode; // the file's code line; empty for a library profile
    // The header lines of a data-grid file (the library-only fields blank), or
    // the library record the grid was expanded from.
    ProfileRecord Profile;
    bool FromLibrary = false;

    bool operator==(const SprinklerGrid&) const = default;
};

// Reads and parses a whole data-grid file. Raises VelmoraError: the file's own
// errors (53 missing, 75 unreadable …), 62 when the file ends early or claims a
// size it cannot hold, 13 for a value that is not a number, 6 beyond the single
// range, 7 when the memory runs out. Sizes are checked before anything is allocated.
SprinklerGrid ReadDataGridFile(const std::string& path);

// The lines of the file after everything ReadDataGridFile takes from it that
// hold more than blanks: the values of a grid larger than its size line says,
// or anything else the file goes on with. Raises as ReadDataGridFile does.
int LinesAfterDataGrid(const std::string& path);

// Reports a failed read of `path` as the data-grid reader does: beep, then
// path + " is not a Grid file" for a file that ends early, path + ": File not
// found" for a missing one, the system text otherwise (exclamation icon).
void ReportDataGridError(Host& host, const std::string& path, const VelmoraError& error);

// The reader with its messages: the grid, or nullopt after the failure was
// reported. A blank path returns nullopt at once without a message.
std::optional<SprinklerGrid> ReadDataGrid(Host& host, const std::string& path);

// The name the Modify File window saves under: the last character replaced by "m".
std::string ModifiedGridName(const std::string& path);

// True when the grid holds a value greater than 0 (only those are saved).
bool HasValueToSave(const SprinklerGrid& grid);

// Writes the bounding box of the grid's values greater than 0, found over every
// cell (a turned grid's row and column 0 included); a stated head position
// moves with the rows and columns cut away. Raises VelmoraError (5 when there is
// nothing to save, the write's own errors).
void WriteDataGridFile(const SprinklerGrid& grid, const std::string& target);

// The save with its question and messages: when the file exists the user is
// asked "File <name> already exists!, Overwrite?"; No writes nothing. Returns
// true when written; failures are reported.
bool WriteDataGrid(const SprinklerGrid& grid, Host& host, const std::string& target);

// Writes every point of 1..rows × 1..cols as it stands, without asking (the
// samples tool and tests).
void WriteDataGridRaw(const SprinklerGrid& grid, const std::string& target);

// True when the code line marks the head at a corner between points ("0" or "9").
bool IsCornerCode(const std::string& code);
