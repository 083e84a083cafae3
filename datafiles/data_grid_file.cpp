/*
 * Reads a data-grid text file into a SprinklerGrid and writes one back, in forms that raise errors
 * and forms that report them to the host. Reading strips trailing end-of-file characters, then
 * takes the size line, the header lines, the values row by row, the trailer lines and, for a
 * corner code, the head position. Writing emits the same sections in the same order, so a change
 * to one side needs the same change on the other. The ordinary save cuts the grid down to its
 * positive values, while the raw write keeps rows and columns from 1 up as they are.
 */
#include "datafiles/data_grid_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

#include "core/errors.h"
#include "core/numtext.h"
#include "files/atomic_file.h"
#include "files/text_file.h"

namespace {

constexpr float kHeadMarker = 9999.0f;

// A file that ends early or claims a size it cannot hold.
[[noreturn]] void NotAGridFile(const char* why)
{
    // ReportDataGridError turns this code into "is not a Grid file", so a bad size line and a file
    // that ends early give the user the same message.
    throw VelmoraError(ErrInputPastEnd, why);
}

std::int16_t ReadGridSide(TextReader& in)
{
    double n = RoundHalfEven(in.ReadNumber());
    // Written as a negation so that a NaN is refused too. The test comes before the cast because a
    // larger number might not fit in 16 bits.
    if (!(n >= 1 && n <= kMaxDataGridSide))
        NotAGridFile("grid size");
    return static_cast<std::int16_t>(n);
}

// `end`, when given, receives where the reader stopped.
SprinklerGrid ParseGridFile(const std::string& text, std::size_t* end = nullptr)
{
    TextReader in = TextReader::FromText(text);
    SprinklerGrid f;

    // The file states columns before rows, while the grid is indexed (row, col).
    f.DataCols = ReadGridSide(in);
    f.DataRows = ReadGridSide(in);
    f.DataSpacing = in.ReadSingle();

    ProfileRecord& h = f.Profile;
    f.DataCode = in.ReadLine();
    h.HeaderText1 = in.ReadLine();
    h.TestDate = in.ReadLine();
    h.HeaderText2 = in.ReadLine();
    h.Manufacturer = in.ReadLine();
    h.Pressure = in.ReadLine();
    h.FlowRate = in.ReadLine();
    h.TestMinutes = in.ReadLine();
    h.HeaderText3 = in.ReadLine();
    h.HeaderText4 = in.ReadLine();
    h.Nozzle = in.ReadLine();

    // Every value takes at least one character and a separator: a count the
    // rest of the file cannot hold is refused before the grid is allocated.
    std::size_t values = static_cast<std::size_t>(f.DataRows) * static_cast<std::size_t>(f.DataCols);
    // The comparison keeps the unsigned subtraction from wrapping if the reader stands at or past
    // the end.
    std::size_t left = text.size() > in.Position() ? text.size() - in.Position() : 0;
    // The last value needs no separator: 3 columns by 2 rows make 6 values, which take at least 11
    // characters. Both sides are at least 1 here, so the subtraction cannot wrap.
    if (2 * values - 1 > left)
        NotAGridFile("more values than the file holds");

    f.DataGrid.Resize(0, f.DataRows + 1, 0, f.DataCols + 1, 0.0f);
    for (int row = 1; row <= f.DataRows; ++row) {
        for (int col = 1; col <= f.DataCols; ++col) {
            float v = in.ReadSingle();
            f.DataGrid(row, col) = v;
            // The marker stays in the grid as 9999 but is kept out of DataMax. If it occurs more
            // than once, the last one in reading order sets the head position.
            if (v == kHeadMarker) {
                f.HeadRow = static_cast<float>(row);
                f.HeadCol = static_cast<float>(col);
            } else if (v > f.DataMax) {
                f.DataMax = v;
            }
        }
    }

    h.Arc = in.ReadLine();
    h.HeaderText5 = in.ReadLine();
    h.Model = in.ReadLine();
    h.TestedBy = in.ReadLine();
    h.GridNote = in.ReadLine();

    // Read only after the trailer lines, and replaces any position a marker gave.
    if (IsCornerCode(f.DataCode)) {
        f.HeadRow = in.ReadSingle();
        f.HeadCol = in.ReadSingle();
    }
    if (end)
        *end = in.Position();
    return f;
}

// The file as the reader takes it: without the end-of-file characters of old editors.
std::string GridFileTextOf(const std::string& path)
{
    // Done before parsing so that neither the size check nor the count of left-over lines sees
    // these characters.
    std::string text = ReadWholeFile(path);
    while (!text.empty() && text.back() == '\x1a')
        text.pop_back();
    return text;
}

void AddHeaderLines(TextWriter& out, const SprinklerGrid& grid)
{
    const ProfileRecord& p = grid.Profile;
    out.Line(grid.DataCode);
    out.Line(p.HeaderText1.Str());
    out.Line(p.TestDate.Str());
    out.Line(p.HeaderText2.Str());
    out.Line(p.Manufacturer.Str());
    out.Line(p.Pressure.Str());
    out.Line(p.FlowRate.Str());
    out.Line(p.TestMinutes.Str());
    out.Line(p.HeaderText3.Str());
    out.Line(p.HeaderText4.Str());
    out.Line(p.Nozzle.Str());
}

void AddTrailerLines(TextWriter& out, const SprinklerGrid& grid)
{
    const ProfileRecord& p = grid.Profile;
    out.Line(p.Arc.Str());
    out.Line(p.HeaderText5.Str());
    out.Line(p.Model.Str());
    out.Line(p.TestedBy.Str());
    out.Line(p.GridNote.Str());
}

// Value of the grid, or 0 outside what is allocated.
float GridValue(const SprinklerGrid& grid, int row, int col)
{
    // WriteDataGridRaw takes its ranges from DataRows and DataCols, not from the array's bounds,
    // so a cell may lie outside the array.
    return grid.DataGrid.InBounds(row, col) ? grid.DataGrid(row, col) : 0.0f;
}

// The grid file text of rows r0..r1 and columns c0..c1; a stated head position
// is given relative to that box.
std::string GridFileText(const SprinklerGrid& grid, int r0, int r1, int c0, int c1)
{
    TextWriter out;
    out.Integer(c1 - c0 + 1).Integer(r1 - r0 + 1).Number(grid.DataSpacing).EndLine();
    AddHeaderLines(out, grid);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            out.Number(GridValue(grid, row, col)).EndLine();
    AddTrailerLines(out, grid);
    // The box's first row becomes row 1 of the file: with r0 = 3 a head at row 5.5 is written as
    // 3.5, and with r0 = 0, as a turned grid may have, as 6.5.
    if (IsCornerCode(grid.DataCode))
        out.Number(grid.HeadRow - static_cast<float>(r0 - 1))
            .Number(grid.HeadCol - static_cast<float>(c0 - 1))
            .EndLine();
    return out.Text();
}

// The rows and columns that hold a value above 0, over every allocated cell:
// a turned grid has values in row and column 0. Empty when there are none.
struct Box {
    int r0, r1, c0, c1;
};
std::optional<Box> PositiveBox(const SprinklerGrid& grid)
{
    const Array2D<float>& g = grid.DataGrid;
    std::optional<Box> box;
    for (int row = g.FirstLow(); row <= g.FirstHigh(); ++row) {
        for (int col = g.SecondLow(); col <= g.SecondHigh(); ++col) {
            // The 9999 marker counts as a positive value, so the box always takes in a marked
            // head. The negated test also skips NaN.
            if (!(g(row, col) > 0))
                continue;
            if (!box)
                box = Box{row, row, col, col};
            box->r0 = std::min(box->r0, row);
            box->r1 = std::max(box->r1, row);
            box->c0 = std::min(box->c0, col);
            box->c1 = std::max(box->c1, col);
        }
    }
    return box;
}

} // namespace

SprinklerGrid ReadDataGridFile(const std::string& path)
{
    try {
        // Files from old editors may end in the end-of-file character (Ctrl+Z).
        return ParseGridFile(GridFileTextOf(path));
    } catch (const std::bad_alloc&) {
        // Turned into a VelmoraError because that is the only type ReadDataGrid catches and
        // reports.
        throw VelmoraError(ErrOutOfMemory, path);
    }
}

int LinesAfterDataGrid(const std::string& path)
{
    try {
        const std::string text = GridFileTextOf(path);
        std::size_t end = 0;
        // The grid itself is dropped; the parse runs only to find where the reader stops, so a
        // damaged file raises here as well.
        ParseGridFile(text, &end);
        int lines = 0;
        bool blank = true;
        // The scan may begin in the middle of a line, whose remainder counts only if it holds more
        // than separators. If the rest is a line end, then "1,2", "," and a final "7" without a
        // line end, the result is 2.
        for (std::size_t k = end; k < text.size(); ++k) {
            const char c = text[k];
            if (c == '\n') {
                lines += blank ? 0 : 1;
                blank = true;
            } else if (c != '\r' && c != ' ' && c != '\t' && c != ',') {
                blank = false;
            }
        }
        return lines + (blank ? 0 : 1);
    } catch (const std::bad_alloc&) {
        throw VelmoraError(ErrOutOfMemory, path);
    }
}

void ReportDataGridError(Host& host, const std::string& path, const VelmoraError& error)
{
    if (error.Code() == ErrInputPastEnd)
        ReportMessage(host, path + " is not a Grid file");
    else if (error.Code() == ErrFileNotFound)
        ReportMessage(host, path + ": " + error.what());
    else
        host.ReportError(ErrorReportOf(error, path));
}

std::optional<SprinklerGrid> ReadDataGrid(Host& host, const std::string& path)
{
    if (Trim(path).empty())
        return std::nullopt;
    try {
        return ReadDataGridFile(path);
    } catch (const VelmoraError& e) {
        ReportDataGridError(host, path, e);
    }
    return std::nullopt;
}

std::string ModifiedGridName(const std::string& path)
{
    if (path.empty())
        return path;
    // "rotor.grd" becomes "rotor.grm". A name that already ends in "m" comes back unchanged, so
    // saving under it targets the same file. The empty check above keeps size() - 1 from wrapping.
    return path.substr(0, path.size() - 1) + "m";
}

bool HasValueToSave(const SprinklerGrid& grid)
{
    // Uses the same search as WriteDataGridFile, so the two agree on whether there is something to
    // save.
    return PositiveBox(grid).has_value();
}

void WriteDataGridFile(const SprinklerGrid& grid, const std::string& target)
{
    // The zero ring around the values, and the corners a turn leaves empty, are not saved.
    std::optional<Box> box = PositiveBox(grid);
    if (!box)
        throw VelmoraError(ErrIllegalFunctionCall, "no value greater than 0");
    WriteFileAtomic(target, GridFileText(grid, box->r0, box->r1, box->c0, box->c1));
}

bool WriteDataGrid(const SprinklerGrid& grid, Host& host, const std::string& target)
{
    // Checked before the overwrite question, so the user is not asked to replace a file when
    // nothing would be written.
    if (!HasValueToSave(grid)) {
        ReportMessage(host, "Nothing to save: the grid holds no value greater than 0");
        return false;
    }
    if (Trim(target).empty()) {
        ReportMessage(host, ErrorText(ErrBadFileName), MbOk);
        return false;
    }
    // Any answer other than Yes leaves the existing file as it is.
    if (FileExists(target) &&
        host.MessageBox("File " + target + " already exists!, Overwrite?", MbYesNo, kAppTitle) != IdYes)
        return false;
    try {
        WriteDataGridFile(grid, target);
        return true;
    } catch (const VelmoraError& e) {
        host.ReportError(ErrorReportOf(e, target));
    }
    return false;
}

void WriteDataGridRaw(const SprinklerGrid& grid, const std::string& target)
{
    // Starting at row and column 1 leaves a stated head position unshifted. Values in row or
    // column 0 are not written, and a grid of zeros is accepted.
    WriteFileAtomic(target, GridFileText(grid, 1, grid.DataRows, 1, grid.DataCols));
}

bool IsCornerCode(const std::string& code)
{
    // Compares the whole code, so "00" does not match. Reader and writer both use this test to
    // decide whether a head position follows the trailer.
    return code == "0" || code == "9";
}
