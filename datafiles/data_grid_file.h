#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/store.h"

// Everything one read of a data-grid file produces. The header holds the
// fields a data-grid file carries; the library-only fields are not its own.
struct DataGridContents {
    std::int16_t cols = 0;
    std::int16_t rows = 0;
    float spacing = 0;
    std::string code;
    ProfileRecord header;
    Array2D<float> grid;
    float headRow = 0;
    float headCol = 0;
    float dataMax = 0;
};

// Reads and parses a whole data-grid file without touching the store; failures
// are reported through the host as ReadDataGrid reports them (nullopt then).
std::optional<DataGridContents> LoadDataGrid(Host& host, const std::string& path);

// Puts a read grid into the store: DataGrid, its dimensions, spacing, code,
// head position, DataMax and the header fields a data-grid file holds (the
// other fields of the shared ProfileRecord keep what they were).
void ApplyDataGrid(Store& store, const DataGridContents& contents);

// Reads a data-grid file into DataGrid, its dimensions, spacing, code, head
// position, DataMax and the header fields of the shared ProfileRecord.
// Failures are reported through the host (" is not a Grid file" for a file that
// ends early, the system text otherwise); returns false then. The store is
// only changed when the whole file was read (an empty path changes nothing and
// returns false). Sizes are checked before anything is allocated.
bool ReadDataGrid(Store& store, Host& host, const std::string& path);

// The name the Modify File window saves under: the last character replaced by "m".
std::string ModifiedGridName(const std::string& path);

// Writes the current data grid (its bounding box of values > 0) to `target`.
// When the file exists the user is asked "File <name> already exists!, Overwrite?";
// No writes nothing. Returns true when written; failures are reported.
bool WriteDataGrid(Store& store, Host& host, const std::string& target);

// Writes a data-grid file without asking (the samples tool and tests).
// Values are written as they stand (no bounding box), every point of 1..rows × 1..cols.
void WriteDataGridRaw(const Store& store, const std::string& target);

// True when the code line marks the head at a corner between points ("0" or "9").
bool IsCornerCode(const std::string& code);
