// Data-grid files: the reader, the two writers, and the preparation the
// coverage fill gives a grid (marker replacement, rotation).
#include <filesystem>
#include <optional>

#include "core/errors.h"
#include "core/numtext.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/profile_prep.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "tests/scripted_host.h"

namespace {

// A head rotation the input decides: every byte counts, so that the fuzzer
// can reach any of them.
float RotationOf(const std::uint8_t* data, std::size_t size)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = sum * 31 + data[i];
    return static_cast<float>(static_cast<int>(sum % 721) - 360);
}

void CheckOneReport(const ScriptedHost& host, const char* what)
{
    FuzzCheck(host.messages.size() == 1, what);
    FuzzCheck(host.beeps == 1, "a message without its beep");
    FuzzCheck(host.busyDepth == 0, "the pointer stays busy after a read");
}

// Values are written with the seven significant digits of the program's
// numbers: the grid read back holds what was written, value for value.
bool WrittenAlike(float a, float b)
{
    return NumberToFileText(a) == NumberToFileText(b);
}

bool ReadsBackAlike(const SprinklerGrid& a, const SprinklerGrid& b)
{
    if (a.DataRows != b.DataRows || a.DataCols != b.DataCols || a.DataCode != b.DataCode || a.Profile != b.Profile ||
        !WrittenAlike(a.DataSpacing, b.DataSpacing) || !WrittenAlike(a.HeadRow, b.HeadRow) ||
        !WrittenAlike(a.HeadCol, b.HeadCol) || !WrittenAlike(a.DataMax, b.DataMax))
        return false;
    for (int row = 0; row <= a.DataRows + 1; ++row)
        for (int col = 0; col <= a.DataCols + 1; ++col)
            if (!WrittenAlike(a.DataGrid(row, col), b.DataGrid(row, col)))
                return false;
    return true;
}

// Written, the grid reads back as it was read.
void CheckRoundTrip(const SprinklerGrid& grid)
{
    const std::string copy = WriteScratchFile("grid/COPY.DT1", "");
    try {
        WriteDataGridRaw(grid, copy);
    } catch (const VelmoraError& e) {
        FuzzFail(std::string("a grid that was read cannot be written: ") + e.what());
    }
    ScriptedHost host;
    std::optional<SprinklerGrid> again = ReadDataGrid(host, copy);
    FuzzCheck(again.has_value(), "the written grid does not read back");
    FuzzCheck(ReadsBackAlike(*again, grid), "the written grid reads back differently");
}

// The Modify File save writes the bounding box of the positive values; what it
// writes is a grid file again.
void CheckModifiedSave(const SprinklerGrid& grid)
{
    const std::string target = ScratchSubdir("modified") + "/FUZZ.DTm";
    ScriptedHost host;
    if (!WriteDataGrid(grid, host, target)) {
        CheckOneReport(host, "a refused save says why");
        return;
    }
    std::optional<SprinklerGrid> back = ReadDataGrid(host, target);
    FuzzCheck(back.has_value(), "the saved grid does not read back");
    FuzzCheck(host.messages.empty(), "a save that worked reported something");
    CheckGridShape(*back, "reading the saved grid");
}

// What the fill does with a data-grid file before adding it into the field.
void PrepareAsFill(SprinklerGrid grid, float rotation)
{
    try {
        // The code's number may itself be out of range ("5D9061"): error 6.
        const double code = LeadingNumber(grid.DataCode);
        if (code != 0 && code != 9 && (grid.HeadRow == 0 || grid.HeadCol == 0))
            return; // "Bad file - "
        ReplaceMarker(grid);
        if (rotation != 0) {
            const SprinklerGrid turned = RotateDataGrid(grid, rotation);
            CheckGridShape(turned, "RotateDataGrid", false);
            FuzzCheck(turned.DataRows == turned.DataCols, "a turned grid is not square");
            FuzzCheck(turned.HeadRow * 2 == turned.DataRows && turned.HeadCol * 2 == turned.DataCols,
                      "a turned grid's head is not in its centre");
        }
    } catch (const VelmoraError&) {
        // Reported by the fill as invalid data in the sprinkler.
    }
}

} // namespace

int FuzzDataGridFile(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteScratchFile("grid/FUZZ.DT1", AsBytes(data, size));

    ScriptedHost host;
    std::optional<SprinklerGrid> grid = ReadDataGrid(host, path);
    if (!grid) {
        CheckOneReport(host, "a failed read gives exactly one message");
        return 0;
    }
    FuzzCheck(host.messages.empty(), "a read that worked reported something");
    CheckGridShape(*grid, "ReadDataGrid");
    if (!IsCornerCode(grid->DataCode)) {
        const bool none = grid->HeadRow == 0 && grid->HeadCol == 0;
        FuzzCheck(none || (grid->HeadRow >= 1 && grid->HeadRow <= grid->DataRows && grid->HeadCol >= 1 &&
                           grid->HeadCol <= grid->DataCols),
                  "a marked head outside the grid");
    }
    CheckRoundTrip(*grid);
    CheckModifiedSave(*grid);
    PrepareAsFill(*grid, RotationOf(data, size));
    return 0;
}
