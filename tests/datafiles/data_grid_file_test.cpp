/*
 * Checks reading, writing and naming of data-grid files against real files in a temporary
 * directory. Most tests build a file text from GridFile, write it to disk and read it back into a
 * SprinklerGrid. The plain functions raise a VelmoraError, while ReadDataGrid and WriteDataGrid
 * take a host and turn the failure into a message and a beep, so failures are checked at both
 * levels. ScriptedHost records what the user would see, and answers for its questions must be
 * queued before the call that asks them.
 */
#include "datafiles/data_grid_file.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "datafiles/profile_prep.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// The parts of a data-grid file, in file order; Text() joins them with CR LF.
struct GridFile {
    // Columns come before rows: this is 3 columns, 2 rows and a spacing of 1.5. The number of
    // values below has to match.
    std::string sizes = "3,2,1.5";
    std::string code = "1";
    // The ten lines are told apart by position alone. The first becomes HeaderText1, the fourth
    // Manufacturer, the seventh TestMinutes and the tenth Nozzle, so adding or removing a line
    // moves the ones after it.
    std::vector<std::string> header = {"HDR1", "01/02/93", "line three", "ACME IRRIGATION", "45", "2.5", "30",
                                       "h8",   "h9",       "N12"};
    // 9999 is a marker for the head, not a measurement. Here it stands at row 2, column 2, and it
    // does not count towards the maximum, which is 6.
    std::string values = "1,2,3\r\n4,9999,6";
    std::vector<std::string> trailer = {"360", "t2", "MDL", "LAB", "note"};
    // Head position as row and column, needed only when the code is "0" or "9". While it is empty
    // no line is written for it, so the file ends with the note.
    std::string tail;

    std::string Text() const
    {
        std::string t = sizes + "\r\n" + code + "\r\n";
        for (const auto& h : header)
            t += h + "\r\n";
        t += values + "\r\n";
        for (const auto& h : trailer)
            t += h + "\r\n";
        if (!tail.empty())
            t += tail + "\r\n";
        return t;
    }
};

struct ReadCase {
    const char* name;
    GridFile file;
    // A head row and column of 0 mean that no head was found, as measured values are numbered from
    // 1.
    float headRow, headCol, dataMax;
    const char* manufacturer; // as stored, 20 characters
    const char* model;        // 5 characters
    float lastValue;          // at row 2, column 3
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The file is taken by value, so each case edits its own copy of the defaults. The edit is a plain
// function pointer, so only lambdas without captures fit.
GridFile With(GridFile f, void (*edit)(GridFile&))
{
    edit(f);
    return f;
}

// The expected head follows from the values. In LaterMarkerWins the markers stand at (1,2) and
// (2,1); the values are read row by row, so the second one decides and the head is at 2,1. The
// maximum there is 6, taken from 1, 3, 5 and 6.
const ReadCase kReadCases[] = {
    {"PlainFile", GridFile{}, 2, 2, 6, "ACME IRRIGATION     ", "MDL  ", 6},
    {"LongHeaderLinesAreCut",
     With(GridFile{},
          [](GridFile& f) {
              f.header[3] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
              f.trailer[2] = "MODEL12";
          }),
     2, 2, 6, "ABCDEFGHIJKLMNOPQRST", "MODEL", 6},
    {"LaterMarkerWins", With(GridFile{}, [](GridFile& f) { f.values = "1,9999,3\r\n9999,5,6"; }), 2, 1, 6,
     "ACME IRRIGATION     ", "MDL  ", 6},
    {"OnlyZeroAndMarkerGiveMaxZero", With(GridFile{}, [](GridFile& f) { f.values = "0,0,0\r\n0,9999,0"; }), 2, 2, 0,
     "ACME IRRIGATION     ", "MDL  ", 0},
    {"NoMarkerLeavesHeadZero", With(GridFile{}, [](GridFile& f) { f.values = "1,2,3\r\n4,5,6"; }), 0, 0, 6,
     "ACME IRRIGATION     ", "MDL  ", 6},
    {"CornerCodeStatesHead",
     With(GridFile{},
          [](GridFile& f) {
              // The values still hold the marker at 2,2, so the expected 3.5 and 4 show that the
              // stated position takes precedence. It may be fractional and may lie outside the 2
              // by 3 values.
              f.code = "9";
              f.tail = "3.5,4";
          }),
     3.5f, 4, 6, "ACME IRRIGATION     ", "MDL  ", 6},
    // Only the exact texts "0" and "9" are followed by a head position.
    {"CodeWithBlankIsNotCorner", With(GridFile{}, [](GridFile& f) { f.code = " 9"; }), 2, 2, 6, "ACME IRRIGATION     ",
     "MDL  ", 6},
};

class ReadDataGridTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDataGridTest, ReadsEveryItem)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    std::string path = dir.Write("TEST.DT1", c.file.Text());
    ScriptedHost host;

    std::optional<SprinklerGrid> read = ReadDataGrid(host, path);
    // This has to stop the test, because the next line dereferences the optional.
    ASSERT_TRUE(read) << host.LastMessage();
    const SprinklerGrid& g = *read;
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_EQ(g.DataCols, 3);
    EXPECT_EQ(g.DataRows, 2);
    EXPECT_FLOAT_EQ(g.DataSpacing, 1.5f);
    EXPECT_EQ(g.DataCode, c.file.code);
    EXPECT_FLOAT_EQ(g.HeadRow, c.headRow);
    EXPECT_FLOAT_EQ(g.HeadCol, c.headCol);
    EXPECT_FLOAT_EQ(g.DataMax, c.dataMax);
    EXPECT_EQ(g.Profile.Manufacturer.Str(), c.manufacturer);
    EXPECT_EQ(g.Profile.Model.Str(), c.model);
    EXPECT_EQ(g.Profile.HeaderText1.Str(), "HDR1      ");
    EXPECT_EQ(g.Profile.TestMinutes.Str(), "30  ");
    EXPECT_EQ(g.Profile.Nozzle.Str(), "N12                 ");
    EXPECT_EQ(g.Profile.Arc.Str(), "360 ");
    EXPECT_EQ(g.Profile.TestedBy.Str(), "LAB                 ");
    EXPECT_EQ(g.Profile.GridNote.Str(), "note ");
    EXPECT_EQ(g.Profile.ProfileType.Str(), "  "); // a library field: not in a grid file
    EXPECT_FALSE(g.FromLibrary);
    // One ring of zeros around the measured values.
    EXPECT_EQ(g.DataGrid.Lo1(), 0);
    // Two rows and three columns give indexes 0 to 3 and 0 to 4. The measured values fill 1 to 2
    // and 1 to 3, so (0,1) and (3,4) below are border cells.
    EXPECT_EQ(g.DataGrid.Hi1(), 3);
    EXPECT_EQ(g.DataGrid.Hi2(), 4);
    EXPECT_FLOAT_EQ(g.DataGrid(2, 3), c.lastValue);
    EXPECT_FLOAT_EQ(g.DataGrid(0, 1), 0);
    EXPECT_FLOAT_EQ(g.DataGrid(3, 4), 0);
}

// The case name becomes part of the test name, so names must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ReadDataGridTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDataGrid, SeparatorsReadAlike)
{
    // Commas, blanks and line ends separate numbers alike, in the sizes and the values.
    GridFile commas;
    GridFile lines = commas;
    // Sizes one per line, and a last row split by blanks instead of commas, must give the same
    // grid as the default text, compared as a whole.
    lines.sizes = "3\r\n2\r\n1.5";
    lines.values = "1\r\n2\r\n3\r\n4 9999 6";
    TempDir dir;
    EXPECT_EQ(ReadDataGridFile(dir.Write("A.DT1", commas.Text())), ReadDataGridFile(dir.Write("B.DT1", lines.Text())));
}

struct BadCase {
    const char* name;
    std::string text;    // empty: no file at all
    std::string message; // after the path when `named`, else the whole text
    bool named;
    int code; // what the plain reader raises
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

GridFile Sized(const char* sizes)
{
    GridFile f;
    f.sizes = sizes;
    return f;
}

// Two kinds of message are expected. When items run out or a size is out of range, the code is
// ErrInputPastEnd and the user reads "is not a Grid file". Other errors keep their own system text
// after the path and a colon. In EndsInValues the text stops right after "4,", so the fifth of six
// values is absent.
const BadCase kBadCases[] = {
    {"EndsInValues", GridFile{}.Text().substr(0, GridFile{}.Text().find("9999")), " is not a Grid file", true,
     ErrInputPastEnd},
    {"EndsBeforeNote",
     [] {
         GridFile f;
         f.trailer.pop_back();
         return f.Text();
     }(),
     " is not a Grid file", true, ErrInputPastEnd},
    {"CornerCodeWithoutHead",
     [] {
         // The code "0" promises a head position, but the tail is left empty, so the reader meets
         // the end of the file while looking for it.
         GridFile f;
         f.code = "0";
         return f.Text();
     }(),
     " is not a Grid file", true, ErrInputPastEnd},
    {"NegativeColumns", Sized("-3,2,1.5").Text(), " is not a Grid file", true, ErrInputPastEnd},
    {"ZeroRows", Sized("3,0,1.5").Text(), " is not a Grid file", true, ErrInputPastEnd},
    {"HugeSide", Sized("3,5000,1.5").Text(), " is not a Grid file", true, ErrInputPastEnd},
    {"BeyondSixteenBits", Sized("70000,2,1.5").Text(), " is not a Grid file", true, ErrInputPastEnd},
    // 1000 × 1000 values cannot stand in a file of a few hundred bytes.
    {"CountLargerThanFile", Sized("1000,1000,1").Text(), " is not a Grid file", true, ErrInputPastEnd},
    {"ValueNotANumber",
     [] {
         GridFile f;
         f.values = "1,2,3\r\n4,x,6";
         return f.Text();
     }(),
     ": " + ErrorText(ErrTypeMismatch), true, ErrTypeMismatch},
    // A missing file is named like a damaged one.
    {"MissingFile", "", ": " + ErrorText(ErrFileNotFound), true, ErrFileNotFound},
    // Found by the fuzzer: a value a single cannot hold was read as infinity,
    // and the grid could then not be saved again.
    {"ValueBeyondSingleRange",
     [] {
         // A single ends near 3.4E38, so 3E65 is a well-formed number that does not fit. It must
         // raise an overflow, not a type mismatch.
         GridFile f;
         f.values = "1,2,3\r\n4,9999,3E65";
         return f.Text();
     }(),
     ": " + ErrorText(ErrOverflow), true, ErrOverflow},
    {"SpacingBeyondSingleRange", Sized("3,2,1E39").Text(), ": " + ErrorText(ErrOverflow), true, ErrOverflow},
};

class ReadDataGridBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ReadDataGridBadTest, RaisesAndReports)
{
    const BadCase& c = GetParam();
    TempDir dir;
    ScriptedHost host;
    // For the empty text only the path is formed and nothing is written, so the reader meets a
    // file that does not exist.
    std::string path = c.text.empty() ? dir.File("NONE.DT1") : dir.Write("BAD.DT1", c.text);
    // The plain reader goes first. It has no host, so the single message and single beep counted
    // below come from ReadDataGrid alone.
    try {
        ReadDataGridFile(path);
        ADD_FAILURE() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), c.code);
    }

    EXPECT_FALSE(ReadDataGrid(host, path));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.named ? path + c.message : c.message);
    EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(host.messages[0].title, "Velmora");
    EXPECT_EQ(host.beeps, 1);
    // The busy state has to be left on the error path too, or the program would go on showing
    // itself as busy.
    EXPECT_EQ(host.busyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadDataGridBadTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadDataGrid, BlankPathReadsNothingSilently)
{
    ScriptedHost host;
    for (const char* path : {"", "   "})
        EXPECT_FALSE(ReadDataGrid(host, path));
    EXPECT_TRUE(host.messages.empty());
}

TEST(WriteDataGrid, RawRoundTripKeepsEverything)
{
    TempDir dir;
    GridFile f;
    // The code "0" makes the head position part of the file, so the comparison covers it as well.
    // The values include a zero, a negative number and one without a leading digit, in a grid the
    // raw writer must not trim.
    f.code = "0";
    f.values = "1.25,0,3\r\n-4,9999,.5";
    f.tail = "1.5,2.5";
    const SprinklerGrid first = ReadDataGridFile(dir.Write("A.DT1", f.Text()));
    WriteDataGridRaw(first, dir.File("B.DT1"));
    EXPECT_EQ(ReadDataGridFile(dir.File("B.DT1")), first);
}

TEST(WriteDataGrid, WritesBoundingBoxOfPositiveValues)
{
    TempDir dir;
    ScriptedHost host;
    GridFile f;
    f.sizes = "4,3,2";
    f.code = "9";
    // The positive values are 5 at (2,2) and 7 at (3,3), so the box is rows 2 to 3 and columns 2
    // to 3. It keeps 5, -1, 0 and 7: values that are not positive are cut only outside the box.
    f.values = "0,0,0,0\r\n0,5,-1,0\r\n0,0,7,0";
    f.tail = "2.5,2.5";
    const SprinklerGrid grid = ReadDataGridFile(dir.Write("A.DT1", f.Text()));

    std::string target = dir.File("A.DTm");
    ASSERT_TRUE(WriteDataGrid(grid, host, target));
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();

    // Item order of the file: sizes, code, ten header lines (fixed width),
    // values one per line, five lines, the head position.
    std::string text = dir.Read("A.DTm");
    // Header lines are written at their full field width: HDR1 gets six blanks to reach 10, and
    // "line three" gets thirty to reach 40. The sizes are those of the box, not the 4 by 3 that
    // was read.
    EXPECT_EQ(text.substr(0, text.find("ACME")),
              "2,2,2\r\n9\r\nHDR1      \r\n01/02/93\r\nline three" + std::string(30, ' ') + "\r\n");
    EXPECT_NE(text.find("N12                 \r\n5\r\n-1\r\n0\r\n7\r\n360 \r\n"), std::string::npos);
    EXPECT_NE(text.find("note \r\n"), std::string::npos);

    const SprinklerGrid back = ReadDataGridFile(target);
    EXPECT_EQ(back.DataRows, 2);
    EXPECT_EQ(back.DataCols, 2);
    EXPECT_FLOAT_EQ(back.DataGrid(1, 1), 5);
    EXPECT_FLOAT_EQ(back.DataGrid(1, 2), -1);
    EXPECT_FLOAT_EQ(back.DataGrid(2, 2), 7);
    // The stated head moves with the values that were cut away.
    EXPECT_FLOAT_EQ(back.HeadRow, 1.5f);
    // One row and one column were cut in front, so the head moves from 2.5 to 1.5 in both
    // directions and keeps its place among the values.
    EXPECT_FLOAT_EQ(back.HeadCol, 1.5f);
    EXPECT_EQ(back.Profile, grid.Profile);
}

// A turned grid holds values from row and column 0 on. Saved and read back,
// every one of them stands where it stood around the head.
TEST(WriteDataGrid, TurnedGridKeepsEveryValue)
{
    TempDir dir;
    GridFile f;
    f.sizes = "4,4,1";
    f.code = "0"; // the head is stated, so it is read back too
    // The tens digit is the row and the units digit the column, so a value that turns up in the
    // wrong place can be traced to where it came from.
    f.values = "11,12,13,14\r\n21,22,23,24\r\n31,32,33,34\r\n41,42,43,44";
    f.tail = "2,2";
    const SprinklerGrid read = ReadDataGridFile(dir.Write("A.DT0", f.Text()));

    for (float degrees : {30.0f, 45.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(degrees);
        const SprinklerGrid turned = RotateDataGrid(read, degrees);
        const int m = turned.DataRows;
        float total = 0;
        bool edge = false;
        // The loops start at 0, not 1, because a turned grid uses what is the zero border in a
        // grid read from a file.
        for (int i = 0; i <= m; ++i) {
            for (int j = 0; j <= m; ++j) {
                total += turned.DataGrid(i, j);
                edge = edge || ((i == 0 || j == 0) && turned.DataGrid(i, j) > 0);
            }
        }
        // Without a positive value in row or column 0 the rest would pass even if the writer
        // skipped them, so each angle has to prove that it tests this.
        ASSERT_TRUE(edge) << "the turned grid should reach row or column 0";

        const std::string target = dir.File("A.DTm");
        WriteDataGridFile(turned, target);
        const SprinklerGrid back = ReadDataGridFile(target);
        float backTotal = 0;
        for (int i = 1; i <= back.DataRows; ++i)
            for (int j = 1; j <= back.DataCols; ++j)
                backTotal += back.DataGrid(i, j);
        // Equal sums show that no value was lost or written twice; the comparison below shows that
        // none has moved.
        EXPECT_FLOAT_EQ(backTotal, total);
        // The same picture around the head.
        const int dr = static_cast<int>(back.HeadRow) - m / 2, dc = static_cast<int>(back.HeadCol) - m / 2;
        // The turned head stands at m / 2, so dr and dc are how far the saved grid has shifted. If
        // m were 6 and the head came back at row 4, dr would be 1 and a value from row 0 would be
        // looked up in row 1.
        for (int i = 0; i <= m; ++i) {
            for (int j = 0; j <= m; ++j) {
                if (turned.DataGrid(i, j) > 0) {
                    // The bounds test comes first so that a shifted index outside the saved grid
                    // fails the assertion instead of being read.
                    ASSERT_TRUE(back.DataGrid.InBounds(i + dr, j + dc) &&
                                back.DataGrid(i + dr, j + dc) == turned.DataGrid(i, j))
                        << i << "," << j;
                }
            }
        }
    }
}

TEST(WriteDataGrid, OverwriteQuestion)
{
    struct Row {
        const char* name;
        int answer;
        bool written;
    };
    for (const Row& r : {Row{"No", IdNo, false}, Row{"Yes", IdYes, true}}) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        ScriptedHost host;
        const SprinklerGrid grid = ReadDataGridFile(dir.Write("A.DT1", GridFile{}.Text()));
        std::string target = dir.Write("A.DTm", "old");
        // The answer is queued before the save, which asks its question while it runs.
        host.answers.push_back(r.answer);

        EXPECT_EQ(WriteDataGrid(grid, host, target), r.written);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "File " + target + " already exists!, Overwrite?");
        EXPECT_EQ(host.messages[0].flags, MbYesNo);
        EXPECT_EQ(host.messages[0].title, "Velmora");
        EXPECT_EQ(dir.Read("A.DTm") != "old", r.written);
    }
}

TEST(WriteDataGrid, NothingPositiveWritesNothing)
{
    TempDir dir;
    ScriptedHost host;
    GridFile f;
    // A negative value alone gives no bounding box, so there is nothing to write.
    f.values = "0,0,0\r\n0,-2,0";
    const SprinklerGrid grid = ReadDataGridFile(dir.Write("A.DT1", f.Text()));
    std::string target = dir.File("A.DTm");

    EXPECT_FALSE(WriteDataGrid(grid, host, target));
    EXPECT_EQ(host.LastMessage(), "Nothing to save: the grid holds no value greater than 0");
    // The plain writer raises the error itself and has no host, so the beep count below stays at
    // 1.
    EXPECT_THROW(WriteDataGridFile(grid, target), VelmoraError);
    EXPECT_EQ(host.beeps, 1);
    // Neither call may leave an empty file behind, so the check has to come before anything is
    // opened for writing.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(WriteDataGrid, FailedWriteIsReported)
{
    TempDir dir;
    ScriptedHost host;
    const SprinklerGrid grid = ReadDataGridFile(dir.Write("A.DT1", GridFile{}.Text()));
    // The directory "missing" is never created, so the error is about the path and not about the
    // file.
    EXPECT_FALSE(WriteDataGrid(grid, host, dir.File("missing/A.DTm")));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, dir.File("missing/A.DTm") + ": " + ErrorText(ErrPathNotFound));
    EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(host.beeps, 1);
}

TEST(DataGridNames, ModifiedNameAndCornerCode)
{
    // Only the last character changes, whatever it is: DT1 becomes DTm, and a one-letter name
    // becomes just "m". An empty name stays empty, as it has no last character to replace.
    EXPECT_EQ(ModifiedGridName("C:\\DATA\\RB1.DT1"), "C:\\DATA\\RB1.DTm");
    EXPECT_EQ(ModifiedGridName("x"), "m");
    EXPECT_EQ(ModifiedGridName(""), "");
    EXPECT_TRUE(IsCornerCode("0"));
    EXPECT_TRUE(IsCornerCode("9"));
    // The code is compared as it stands, without trimming or reading it as a number, so " 0" and
    // "09" are ordinary codes with no head position after them.
    for (const char* code : {" 0", "9 ", "1", "09", ""})
        EXPECT_FALSE(IsCornerCode(code)) << '"' << code << '"';
}

} // namespace
