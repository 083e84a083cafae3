// Data-grid files: the reader, the two writers, and the preparation the
// coverage fill gives a grid (marker replacement, rotation).
#include <filesystem>

#include "core/errors.h"
#include "core/numtext.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/profile_prep.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "tests/scripted_host.h"

namespace {

// The grid that is open when the fuzzed file is read.
const char* const kOpenGrid =
    "3,2,1.5\r\n1\r\nHDR1\r\n01/02/93\r\nline three\r\nACME\r\n45\r\n2.5\r\n30\r\nh8\r\nh9\r\n"
    "N12\r\n1,2,3\r\n4,9999,6\r\n360\r\nt2\r\nMDL\r\nLAB\r\nnote\r\n";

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

bool ReadsBackAlike(const Store& a, const Store& b)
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
void CheckRoundTrip(const Store& store)
{
    const std::string copy = WriteScratchFile("grid/COPY.DT1", "");
    try {
        WriteDataGridRaw(store, copy);
    } catch (const VelmoraError& e) {
        FuzzFail(std::string("a grid that was read cannot be written: ") + e.what());
    }
    Store again;
    ScriptedHost host;
    FuzzCheck(ReadDataGrid(again, host, copy), "the written grid does not read back");
    FuzzCheck(ReadsBackAlike(again, store), "the written grid reads back differently");
}

// The Modify File save writes the bounding box of the positive values; what it
// writes is a grid file again.
void CheckModifiedSave(Store& store)
{
    const std::string target = ScratchSubdir("modified") + "/FUZZ.DTm";
    ScriptedHost host;
    if (!WriteDataGrid(store, host, target)) {
        CheckOneReport(host, "a refused save says why");
        return;
    }
    Store back;
    FuzzCheck(ReadDataGrid(back, host, target), "the saved grid does not read back");
    FuzzCheck(host.messages.empty(), "a save that worked reported something");
    CheckGridShape(back, "reading the saved grid");
}

// What the fill does with a data-grid file before adding it into the field.
void PrepareAsFill(Store& store, float rotation)
{
    try {
        // The code's number may itself be out of range ("5D9061"): error 6.
        const double code = LeadingNumber(store.DataCode);
        if (code != 0 && code != 9 && (store.HeadRow == 0 || store.HeadCol == 0))
            return; // "Bad file - "
        ReplaceMarker(store);
        if (rotation != 0) {
            float angle = rotation;
            RotateDataGrid(store, angle);
            CheckGridShape(store, "RotateDataGrid", false);
            FuzzCheck(store.DataRows == store.DataCols, "a turned grid is not square");
            FuzzCheck(store.HeadRow * 2 == store.DataRows && store.HeadCol * 2 == store.DataCols,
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
    const std::string open = WriteScratchFile("grid/OPEN.DT1", kOpenGrid);

    Store store;
    ScriptedHost host;
    FuzzCheck(ReadDataGrid(store, host, open), "the open grid does not read");
    const GridSnapshot before(store);
    if (!ReadDataGrid(store, host, path)) {
        CheckOneReport(host, "a failed read gives exactly one message");
        FuzzCheck(GridSnapshot(store) == before, "a failed read changed the open grid");
        return 0;
    }
    FuzzCheck(host.messages.empty(), "a read that worked reported something");
    CheckGridShape(store, "ReadDataGrid");
    if (!IsCornerCode(store.DataCode)) {
        const bool none = store.HeadRow == 0 && store.HeadCol == 0;
        FuzzCheck(none || (store.HeadRow >= 1 && store.HeadRow <= store.DataRows && store.HeadCol >= 1 &&
                           store.HeadCol <= store.DataCols),
                  "a marked head outside the grid");
    }
    CheckRoundTrip(store);
    CheckModifiedSave(store);
    PrepareAsFill(store, RotationOf(data, size));
    return 0;
}
