#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/data_grid_file.h"

// Catch-can readings as a spreadsheet writes them (CSV) made into a data-grid
// file: the same from velmora-cli import-grid and the Modify File window's
// Import CSV.
//
// What is read: comma, semicolon or tab separated fields (the separator found
// from the first line), quoted fields, a decimal comma where the separator is
// a semicolon or a tab, a UTF-8 byte order mark, and an optional first row and
// first column of labels (the distances of the cans). The first row is labels
// when a cell after its first is text, or when its first cell is blank, or is
// text above a first column of numbers (a corner label such as "ft"); the
// first column is labels when a cell below its first is text, or when a label
// row starts with such a corner. Distances given as plain numbers are labels
// only under a blank or text corner cell. Rows that are blank at the end of the
// file and a last column that is blank in every row (a separator at the end of
// each line) are
// no readings.

// A bad input: the message names the file and, where it concerns one cell,
// its row and column as the spreadsheet counts them (1 first, labels included).
class GridImportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The readings of a CSV file, row by row (the readings only, labels left out).
struct CsvReadings {
    std::vector<std::vector<double>> Values;
    char Separator = ',';
    bool DecimalComma = false;
    bool LabelRow = false;
    bool LabelColumn = false;
    // The spreadsheet row and column of Values[0][0] (1 first).
    int FirstRow = 1;
    int FirstColumn = 1;
};

// Reads the readings; raises GridImportError for a blank or non-numeric cell,
// rows of unequal length, a negative catch or no readings at all. `file` is the
// name the messages give.
CsvReadings ReadCsvReadings(const std::string& bytes, const std::string& file);

// The unit the readings are in.
enum class DepthUnit {
    Catch,       // the data-grid file's own: thousandths of an inch or tenths of a millimetre
    Inches,      // converted to the file's unit
    Millimetres, // converted to the file's unit
};

// What the readings do not say: the header of the data-grid file and where the
// head stood. Texts are UTF-8 as typed.
struct GridImportFields {
    bool Metric = false; // feet and thousandths of an inch, or metres and tenths of a millimetre
    double Spacing = 0;  // between the cans, in feet or metres
    int Minutes = 0;     // the test's duration
    DepthUnit Depth = DepthUnit::Catch;
    // The head stood at the corner below and right of the can at this row and
    // column of the readings (1 first); none when a reading of 9999 marks the
    // can it stood at.
    std::optional<double> HeadRow;
    std::optional<double> HeadCol;
    std::string Flow;
    std::string Arc = "360";
    std::string Manufacturer;
    std::string Model;
    std::string Nozzle;
    std::string Pressure;
    std::string TestedBy;
    std::string TestDate;
    std::string Note;
};

// The first fault of the fields that no reading is needed to see ("the model
// holds at most 5 characters", "the spacing must be above 0"), or none.
std::optional<std::string> GridFieldsFault(const GridImportFields& fields);

// The code line of the file: 1 (English) or 5 (metric) for a head marked by
// 9999, 0 or 9 for a head stated after the note.
std::string ImportedGridCode(bool metric, bool stated);
// The file's extension for that code: ".DT" and the code's digit.
std::string ImportedGridExtension(const std::string& code);

// The data-grid file the readings and fields make. Raises GridImportError
// naming `file` for faulty fields, a grid larger than the file format holds,
// a head marked twice or not at all, a stated head outside the readings.
SprinklerGrid GridFromReadings(const CsvReadings& readings, const GridImportFields& fields, const std::string& file);
