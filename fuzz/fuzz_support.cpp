/*
 * Gives a fuzzing process its own scratch directory and checks the shape of data grids. The
 * directory is made on the first call of ScratchDir, which both file helpers go through, and is
 * removed at normal exit. Checks that fail raise FuzzFinding through FuzzFail, while trouble with
 * the scratch files raises other exceptions.
 */
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string MakeScratchDir()
{
    const char* base = std::getenv("VELMORA_FUZZ_SCRATCH");
    fs::path root = base && base[0] != '\0' ? fs::path(base) : fs::temp_directory_path();
    fs::create_directories(root);
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = root / ("velmora-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a directory that already exists, so one that belongs
        // to another process is not taken over; another random number is tried instead.
        if (fs::create_directory(p, ec))
            return p.string();
    }
    throw std::runtime_error("cannot create the fuzzing scratch directory");
}

void RemoveScratchDir()
{
    // Errors are dropped because an exception leaving an exit handler would terminate the program.
    std::error_code ec;
    fs::remove_all(ScratchDir(), ec);
}

} // namespace

void FuzzFail(const std::string& what)
{
    throw FuzzFinding(what);
}

const std::string& ScratchDir()
{
    // Never destroyed: the exit handler that removes the directory still needs its name.
    static const std::string* dir = [] {
        auto* d = new std::string(MakeScratchDir());
        // Registered once, along with the only initialisation of dir. A crash or abort skips exit
        // handlers and leaves the directory behind.
        std::atexit(RemoveScratchDir);
        return d;
    }();
    return *dir;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes)
{
    fs::path p = fs::path(ScratchDir()) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, since buffered bytes may fail to reach the disk only at this point.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write the scratch file " + p.string());
    return p.string();
}

std::string ScratchSubdir(const std::string& name)
{
    fs::path p = fs::path(ScratchDir()) / name;
    std::error_code ec;
    // What an earlier call left under this name goes first, so one input does not see the files of
    // another.
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p.string();
}

void CheckGridShape(const SprinklerGrid& grid, const char* after, bool zeroBefore)
{
    const std::string where = std::string(" after ") + after;
    const Array2D<float>& g = grid.DataGrid;
    if (grid.DataRows < 1 || grid.DataCols < 1)
        FuzzFail("a data grid without points" + where);
    // The bounds must be checked before the loops below, which index up to DataRows+1 and
    // DataCols+1: a grid of 3 by 4 needs 0..4 by 0..5.
    if (g.FirstLow() != 0 || g.FirstHigh() != grid.DataRows + 1 || g.SecondLow() != 0 ||
        g.SecondHigh() != grid.DataCols + 1)
        FuzzFail("DataGrid is not allocated 0..DataRows+1 × 0..DataCols+1" + where);
    for (int col = 0; col <= grid.DataCols + 1; ++col)
        if (g(grid.DataRows + 1, col) != 0)
            FuzzFail("the row after the measured values is not zero" + where);
    for (int row = 0; row <= grid.DataRows + 1; ++row)
        if (g(row, grid.DataCols + 1) != 0)
            FuzzFail("the column after the measured values is not zero" + where);
    if (!zeroBefore)
        return;
    for (int col = 0; col <= grid.DataCols + 1; ++col)
        if (g(0, col) != 0)
            FuzzFail("row 0 is not zero" + where);
    for (int row = 0; row <= grid.DataRows + 1; ++row)
        if (g(row, 0) != 0)
            FuzzFail("column 0 is not zero" + where);
}
