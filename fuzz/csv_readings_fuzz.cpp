// Catch-can readings from a spreadsheet: the CSV reader, the grid the readings
// make and the data-grid file written of it, as the import writes and reads it
// back.
#include <cmath>
#include <string>

#include "core/errors.h"
#include "datafiles/data_grid_file.h"
#include "exchange/grid_csv_import.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

int FuzzCsvReadings(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = "READINGS.csv";
    CsvReadings readings;
    try {
        readings = ReadCsvReadings(bytes, file);
    } catch (const GridImportError& e) {
        FuzzCheck(std::string(e.what()).rfind(file + ": ", 0) == 0, "a refusal that does not name the file");
        return 0;
    }
    FuzzCheck(!readings.Values.empty(), "readings without a row");
    bool marker = false;
    for (const auto& row : readings.Values) {
        FuzzCheck(row.size() == readings.Values[0].size() && !row.empty(), "rows of unequal length accepted");
        for (double v : row) {
            FuzzCheck(std::isfinite(v) && v >= 0, "a negative or endless catch accepted");
            marker = marker || v == 9999;
        }
    }

    // The head marked, or stated at the first can when no reading marks it.
    GridImportFields fields;
    fields.Spacing = 2.5;
    fields.Minutes = 60;
    fields.Metric = (bytes.size() & 1) != 0;
    if (!marker) {
        fields.HeadRow = 1;
        fields.HeadCol = 1;
    }
    SprinklerGrid grid;
    try {
        grid = GridFromReadings(readings, fields, file);
    } catch (const GridImportError& e) {
        FuzzCheck(std::string(e.what()).rfind(file + ": ", 0) == 0, "a refusal that does not name the file");
        return 0;
    }
    FuzzCheck(grid.DataRows >= 1 && grid.DataRows <= kMaxDataGridSide && grid.DataCols >= 1 &&
                  grid.DataCols <= kMaxDataGridSide,
              "a grid larger than the file holds");
    const std::string path = WriteScratchFile("csv/IMPORT.DT1", "");
    try {
        WriteDataGridRaw(grid, path);
    } catch (const VelmoraError& e) {
        // Only a catch too large for a single may stop the write.
        FuzzCheck(e.Code() == ErrOverflow, "the grid made could not be written");
        return 0;
    }
    FuzzCheck(ReadDataGridFile(path) == grid, "the file written does not read back as the grid made");
    return 0;
}
