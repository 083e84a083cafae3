// Catch-can readings from spreadsheets: what each kind of CSV reads as, the
// message each bad input gets, and a bundled data grid round the trip.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/data_grid_file.h"
#include "exchange/grid_csv_import.h"
#include "test_support.h"

namespace {

using Grid = std::vector<std::vector<double>>;

// Gives the three values that the tests vary; with 5 and 60 these alone are enough for
// GridFieldsFault to find nothing wrong.
GridImportFields Fields(bool metric, double spacing, int minutes)
{
    GridImportFields f;
    f.Metric = metric;
    f.Spacing = spacing;
    f.Minutes = minutes;
    return f;
}

struct ReadCase {
    const char* name;
    std::string csv;
    // The readings alone: a label row or column is reported by the flags below and left out of the
    // values.
    Grid values;
    char separator;
    bool labelRow;
    bool labelColumn;
};

class CsvReadingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadingsRead, AsTheSpreadsheetMeantThem)
{
    const ReadCase& c = GetParam();
    const CsvReadings r = ReadCsvReadings(c.csv, "T.csv");
    EXPECT_EQ(r.Values, c.values);
    EXPECT_EQ(r.Separator, c.separator);
    EXPECT_EQ(r.LabelRow, c.labelRow);
    EXPECT_EQ(r.LabelColumn, c.labelColumn);
}

// The shared result of the cases below, which differ just in how the same six readings are
// written. At this stage 9999 is still an ordinary value; GridFromReadings is what treats it as
// the head's position.
const Grid kSmall = {{0, 1.5, 2}, {3, 9999, 4}};

// A comma is a decimal sign where semicolons or tabs separate the fields, so 1,5 reads as 1.5.
// Labels may be numbers: a blank or text corner marks the first row and column as labels even when
// the rest of them are plain distances. Separators at the line ends and blank rows at the bottom
// add no cells.
INSTANTIATE_TEST_SUITE_P(
    Spreadsheets, CsvReadingsRead,
    ::testing::Values(
        ReadCase{"Comma", "0,1.5,2\n3,9999,4\n", kSmall, ',', false, false},
        ReadCase{"CrLfAndNoLastLineEnd", "0,1.5,2\r\n3,9999,4", kSmall, ',', false, false},
        ReadCase{"SemicolonDecimalComma", "0;1,5;2\n3;9999;4\n", kSmall, ';', false, false},
        ReadCase{"TabDecimalComma", "0\t1,5\t2\n3\t9999\t4\n", kSmall, '\t', false, false},
        ReadCase{"QuotedFields", "\"0\",\"1.5\",2\n3,\" 9999 \",\"4\"\n", kSmall, ',', false, false},
        ReadCase{"QuotedDecimalCommaInCommaFile", "\"0\";\"1,5\";\"2\"\n3;9999;4\n", kSmall, ';', false, false},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "0,1.5,2\n3,9999,4\n",
                 kSmall, ',', false, false},
        ReadCase{"DistanceLabels", ",0,5,10\n0,0,1.5,2\n5,3,9999,4\n", kSmall, ',', true, true},
        ReadCase{"TextLabels", "ft;0 ft;5 ft;10 ft\n0 ft;0;1,5;2\n5 ft;3;9999;4\n", kSmall, ';', true, true},
        ReadCase{"ColumnHeadersOnly", "A,B,C\n0,1.5,2\n3,9999,4\n", kSmall, ',', true, false},
        ReadCase{"RowLabelsOnly", "r1,0,1.5,2\nr2,3,9999,4\n", kSmall, ',', false, true},
        ReadCase{"CornerLabel", "ft,0,5,10\n0,0,1.5,2\n5,3,9999,4\n", kSmall, ',', true, true},
        ReadCase{"SeparatorAtEveryLineEndAndBlankRowsAfter", "0;1,5;2;\n3;9999;4;\n;;;\n\n", kSmall, ';', false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string csv;
    std::string message; // what the message says, the file's name first
};

class CsvReadingsRefused : public ::testing::TestWithParam<BadCase> {};

// Reading and conversion run inside one try, so a case passes whichever of the two refuses it. An
// exception of another type is not caught here and fails the test.
TEST_P(CsvReadingsRefused, WithFileRowAndColumn)
{
    const BadCase& c = GetParam();
    try {
        GridFromReadings(ReadCsvReadings(c.csv, "LAB.csv"), Fields(false, 5, 60), "LAB.csv");
        FAIL() << "accepted";
    } catch (const GridImportError& e) {
        // Compares just the start of the message, so its wording may go on after the part that
        // names the file, the place and the fault.
        EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
}

// Rows and columns are counted from 1 as the spreadsheet shows them, labels included: in the
// NotANumber case x1 is in the second row of readings' worth of lines, row 2, and in column 3
// after the label. With two markers the later one is reported.
INSTANTIATE_TEST_SUITE_P(
    BadInputs, CsvReadingsRefused,
    ::testing::Values(
        BadCase{"BlankCell", "0,1,2\n3,,9999\n", "LAB.csv: row 2, column 2: the cell is blank"},
        BadCase{"NotANumber", ",0,5\n0,1,x1\n5,9999,2\n", "LAB.csv: row 2, column 3: \"x1\" is not a number"},
        BadCase{"HexIsNoNumber", "0,1,2\n3,0x10,9999\n", "LAB.csv: row 2, column 2: \"0x10\" is not a number"},
        BadCase{"DecimalCommaWhereTheCommaSeparates", "0,1,2\n3,\"1,5\",9999\n",
                "LAB.csv: row 2, column 2: \"1,5\" is not a number"},
        BadCase{"RowTooShort", "0,1,2\n3,9999\n", "LAB.csv: row 2, column 3: the row ends here"},
        BadCase{"RowTooLong", "0,1,2\n3,9999,4,5\n", "LAB.csv: row 2, column 4: the row goes on"},
        BadCase{"NegativeCatch", "0;-0,5;2\n3;9999;4\n", "LAB.csv: row 1, column 2: a catch cannot be negative"},
        BadCase{"NoHeadPosition", "0,1,2\n3,4,5\n", "LAB.csv: no head position"},
        BadCase{"TwoMarkers", "9999,1,2\n3,9999,5\n", "LAB.csv: row 2, column 2: a second 9999"},
        BadCase{"UnclosedQuote", "0,1,2\n\"3,9999,5\n", "LAB.csv: row 2: a quoted field is not closed"},
        BadCase{"NoReadings", "\n,,\n", "LAB.csv: no readings"},
        BadCase{"LargerThanTheFormatHolds",
                [] {
                    // One marker and 1000 zeros make 1001 columns. The marker gives the grid a
                    // head position, so the size is what gets refused.
                    std::string row = "9999";
                    for (int i = 0; i < 1000; ++i)
                        row += ",0";
                    return row + "\n";
                }(),
                "LAB.csv: 1 rows and 1001 columns"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridFromReadings, StatedHeadCodesAndConversions)
{
    const CsvReadings r = ReadCsvReadings("1,2\n3,4\n", "T.csv");
    GridImportFields f = Fields(true, 1.5, 30);
    // The head may stand between two rows of readings.
    f.HeadRow = 1.5;
    f.HeadCol = 1;
    f.Depth = DepthUnit::Millimetres;
    const SprinklerGrid g = GridFromReadings(r, f, "T.csv");
    EXPECT_EQ(g.DataCode, "9") << "metric, head stated";
    EXPECT_EQ(ImportedGridExtension(g.DataCode), ".DT9");
    EXPECT_EQ(g.HeadRow, 1.5f);
    EXPECT_EQ(g.HeadCol, 1.0f);
    EXPECT_EQ(g.DataGrid(2, 2), 40.0f) << "4 mm is 40 tenths of a millimetre";
    // The record's text has a fixed width, so 30 comes back padded to four characters.
    EXPECT_EQ(g.Profile.TestMinutes.Str(), "30  ");
    // The arguments are metric and head stated. The code also names the file's extension, as .DT9
    // does above.
    EXPECT_EQ(ImportedGridCode(false, true), "0");
    EXPECT_EQ(ImportedGridCode(false, false), "1");
    EXPECT_EQ(ImportedGridCode(true, false), "5");

    f.Metric = false;
    f.Depth = DepthUnit::Inches;
    EXPECT_EQ(GridFromReadings(ReadCsvReadings("0.25,0\n0,0\n", "T.csv"), f, "T.csv").DataGrid(1, 1), 250.0f)
        << "a quarter inch is 250 thousandths";

    // The readings have two rows, so row 3 lies outside them.
    f.HeadRow = 3;
    EXPECT_THROW(GridFromReadings(r, f, "T.csv"), GridImportError) << "a stated head outside the readings";
    // Row 1 and column 1 lie inside this single row of readings, which leaves the marker beside a
    // stated head as the reason to refuse.
    f.HeadRow = 1;
    EXPECT_THROW(GridFromReadings(ReadCsvReadings("1,9999\n", "T.csv"), f, "T.csv"), GridImportError)
        << "marked and stated at once";
    f.Depth = DepthUnit::Inches;
    // The stated head has to go first, or the call would be refused for having two. Then 9.999
    // inches becomes 9999 thousandths, which could not be told from the head marker.
    f.HeadRow.reset();
    f.HeadCol.reset();
    EXPECT_THROW(GridFromReadings(ReadCsvReadings("9.999,9999\n", "T.csv"), f, "T.csv"), GridImportError)
        << "a catch that converts to the marker";
}

TEST(GridFieldsFault, NamesWhatTheFileCannotHold)
{
    const struct {
        void (*set)(GridImportFields&);
        const char* fault;
    } cases[] = {
        {[](GridImportFields& f) { f.Spacing = 0; }, "the spacing must be above 0"},
        {[](GridImportFields& f) { f.Minutes = 0; }, "the test time must be 1 to 9999 minutes"},
        {[](GridImportFields& f) { f.Model = "VR480X"; }, "the model holds at most 5 characters"},
        {[](GridImportFields& f) { f.Manufacturer = "Line one\nLine two"; }, "the manufacturer must be one line"},
        {[](GridImportFields& f) { f.TestedBy = "\xE6\xB0\xB4"; }, "the testing laboratory holds a character"},
        {[](GridImportFields& f) { f.Flow = "four"; }, "the flow must be a number"},
        {[](GridImportFields& f) { f.Arc = "400"; }, "the arc must be a number of degrees"},
        {[](GridImportFields& f) { f.HeadRow = 2; }, "the head position needs a row and a column"},
    };
    for (const auto& c : cases) {
        // Fresh fields for each case, checked as faultless before the change, so the fault found
        // must come from that one change.
        GridImportFields f = Fields(false, 5, 60);
        EXPECT_EQ(GridFieldsFault(f), std::nullopt);
        c.set(f);
        // If no fault is found, value_or gives an empty string and the comparison fails instead of
        // throwing.
        EXPECT_EQ(GridFieldsFault(f).value_or("").substr(0, std::string(c.fault).size()), c.fault);
    }
    GridImportFields f = Fields(false, 5, 60);
    f.Manufacturer = "M\xC3\xBCller Regner"; // UTF-8 as typed
    EXPECT_EQ(GridFieldsFault(f), std::nullopt);
    // The two UTF-8 bytes of the accented letter become one byte, so the name takes 13 characters
    // in the record where 14 bytes were typed. A lone marker is enough of a grid for this.
    const SprinklerGrid g = GridFromReadings(ReadCsvReadings("9999\n", "T.csv"), f, "T.csv");
    EXPECT_EQ(g.Profile.Manufacturer.Str().substr(0, 13), "M\xFCller Regner") << "kept in the file's 8-bit text";
}

// A bundled data grid written out as a lab's spreadsheet would hold it
// (distances as labels, semicolons, decimal commas) reads back as the grid.
TEST(GridCsvImport, BundledGridRoundTrip)
{
    const SprinklerGrid original = ReadDataGridFile(std::string(VELMORA_SOURCE_DIR) + "/samples/data/FULL1.DT1");
    std::string csv = "\xEF\xBB\xBF";
    // Each label starts with the separator, which leaves the corner cell blank; column 3 adds ";10
    // ft".
    for (int col = 1; col <= original.DataCols; ++col)
        csv += ";" + std::to_string((col - 1) * 5) + " ft";
    csv += "\r\n";
    for (int row = 1; row <= original.DataRows; ++row) {
        csv += std::to_string((row - 1) * 5) + " ft";
        for (int col = 1; col <= original.DataCols; ++col) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(original.DataGrid(row, col)));
            std::string cell = buf;
            // The decimal point becomes a comma, which the reader accepts because semicolons
            // separate the cells.
            for (char& ch : cell)
                if (ch == '.')
                    ch = ',';
            csv += ";" + cell;
        }
        csv += "\r\n";
    }

    GridImportFields f = Fields(false, original.DataSpacing, 60);
    const ProfileRecord& p = original.Profile;
    f.Flow = p.FlowRate.Str();
    f.Arc = p.Arc.Str();
    f.Manufacturer = p.Manufacturer.Str();
    f.Model = p.Model.Str();
    f.Nozzle = p.Nozzle.Str();
    f.Pressure = p.Pressure.Str();
    f.TestedBy = p.TestedBy.Str();
    f.TestDate = p.TestDate.Str();
    f.Note = p.GridNote.Str();
    // Record texts are padded with blanks, while the form fields hold them as typed. For a text of
    // blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    for (std::string* text :
         {&f.Flow, &f.Arc, &f.Manufacturer, &f.Model, &f.Nozzle, &f.Pressure, &f.TestedBy, &f.TestDate, &f.Note})
        text->erase(text->find_last_not_of(' ') + 1);

    SprinklerGrid imported = GridFromReadings(ReadCsvReadings(csv, "FULL1.csv"), f, "FULL1.csv");
    // The two lines no spreadsheet column stands for.
    imported.Profile.HeaderText1 = p.HeaderText1;
    imported.Profile.HeaderText2 = p.HeaderText2;
    EXPECT_EQ(imported, original);
}

} // namespace

// A spreadsheet holds more digits than the file: the grid made is the one the
// written file reads back as, so the import's read-back check holds.
TEST(GridCsvImport, MoreDigitsThanTheFileKeeps)
{
    const CsvReadings r = ReadCsvReadings("0.1234567891,1.0000001,123456.789\n9999,33.33333333,2\n", "T.csv");
    // The depth unit keeps its default, which does not scale the readings: 0.1234567891 stays
    // about 0.1234568.
    GridImportFields f = Fields(false, 1.23456789, 60);
    const SprinklerGrid g = GridFromReadings(r, f, "T.csv");
    TempDir dir;
    WriteDataGridRaw(g, dir.File("T.DT1"));
    // Equality holds only if GridFromReadings has already cut the numbers to what the file can
    // keep. Had it kept more digits, the grid in memory would differ from the one read back.
    EXPECT_EQ(ReadDataGridFile(dir.File("T.DT1")), g);
    EXPECT_NEAR(g.DataGrid(1, 1), 0.1234568, 1e-7);

    // 4/3 has no finite decimal form, so the stated head must be cut to the file's digits as the
    // readings are.
    f.HeadRow = 4.0 / 3;
    f.HeadCol = 1;
    const SprinklerGrid stated = GridFromReadings(ReadCsvReadings("1,2\n3,4\n", "T.csv"), f, "T.csv");
    // The extension follows the code for a grid that is not metric and has a stated head, 0; the
    // marked grid above uses 1.
    WriteDataGridRaw(stated, dir.File("T.DT0"));
    EXPECT_EQ(ReadDataGridFile(dir.File("T.DT0")), stated) << "a stated head of seven digits";
}
