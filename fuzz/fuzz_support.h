#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/array2d.h"
#include "core/profile_record.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"

// Shared pieces of the file fuzzers: a scratch directory for the files the
// readers open, the checks that turn a wrong answer into a finding, and the
// parts of the store a data-grid read or a profile preparation may change.

// A check of the program's behaviour that did not hold. Thrown, never caught by
// the fuzz targets: libFuzzer reports it as a crash with its text, and the
// corpus replay test as a failure.
class FuzzFinding : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

[[noreturn]] void FuzzFail(const std::string& what);
inline void FuzzCheck(bool condition, const char* what)
{
    if (!condition)
        FuzzFail(what);
}

// The directory one fuzzing process writes its files into: under
// $VELMORA_FUZZ_SCRATCH when set (the fuzz run puts it on a memory file
// system), else under the system's temporary directory; removed at exit.
const std::string& ScratchDir();
// Writes `bytes` as `name` inside the scratch directory (or a subdirectory of
// it, "settings/VELMORA.INI"), creating directories as needed; returns the path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
// A fresh, empty subdirectory of the scratch directory.
std::string ScratchSubdir(const std::string& name);

// The bytes of a fuzz input as the text of a file.
inline std::string AsBytes(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The shape every reader and preparation must leave: sizes of at least one
// point, DataGrid allocated rows 0..DataRows+1 and columns 0..DataCols+1, the
// row and column after the measured values at zero, and (except after a
// rotation, which fills rows and columns from 0) row and column 0 at zero too.
void CheckGridShape(const SprinklerGrid& grid, const char* after, bool zeroBefore = true);
