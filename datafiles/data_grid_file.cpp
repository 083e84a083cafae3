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

// Larger sides than this come from no catch-can test; a file that claims one is
// damaged, and its count must not decide how much memory is taken.
constexpr int kMaxGridSide = 1000;

constexpr float kHeadMarker = 9999.0f;

// A file that ends early or claims an impossible size.
struct NotAGridFile {};

std::int16_t ReadGridSide(TextReader& in)
{
    double n = RoundHalfEven(in.ReadNumber());
    if (!(n >= 1 && n <= kMaxGridSide))
        throw NotAGridFile{};
    return static_cast<std::int16_t>(n);
}

DataGridContents ParseGridFile(const std::string& text)
{
    TextReader in = TextReader::FromText(text);
    DataGridContents f;

    f.cols = ReadGridSide(in);
    f.rows = ReadGridSide(in);
    f.spacing = in.ReadSingle();

    f.code = in.ReadLine();
    f.header.HeaderText1 = in.ReadLine();
    f.header.TestDate = in.ReadLine();
    f.header.HeaderText2 = in.ReadLine();
    f.header.Manufacturer = in.ReadLine();
    f.header.Pressure = in.ReadLine();
    f.header.FlowRate = in.ReadLine();
    f.header.TestMinutes = in.ReadLine();
    f.header.HeaderText3 = in.ReadLine();
    f.header.HeaderText4 = in.ReadLine();
    f.header.Nozzle = in.ReadLine();

    // Every value takes at least one character and a separator: a count the
    // rest of the file cannot hold is refused before the grid is allocated.
    std::size_t values = static_cast<std::size_t>(f.rows) * static_cast<std::size_t>(f.cols);
    std::size_t left = text.size() > in.Position() ? text.size() - in.Position() : 0;
    if (2 * values - 1 > left)
        throw NotAGridFile{};

    f.grid.Resize(0, f.rows + 1, 0, f.cols + 1, 0.0f);
    for (int row = 1; row <= f.rows; ++row) {
        for (int col = 1; col <= f.cols; ++col) {
            float v = in.ReadSingle();
            f.grid(row, col) = v;
            if (v == kHeadMarker) {
                f.headRow = static_cast<float>(row);
                f.headCol = static_cast<float>(col);
            } else if (v > f.dataMax) {
                f.dataMax = v;
            }
        }
    }

    f.header.Arc = in.ReadLine();
    f.header.HeaderText5 = in.ReadLine();
    f.header.Model = in.ReadLine();
    f.header.TestedBy = in.ReadLine();
    f.header.GridNote = in.ReadLine();

    if (IsCornerCode(f.code)) {
        f.headRow = in.ReadSingle();
        f.headCol = in.ReadSingle();
    }
    return f;
}

// Value of DataGrid, or 0 outside what is allocated (a grid never read).
float GridValue(const Store& store, int row, int col)
{
    return store.DataGrid.InBounds(row, col) ? store.DataGrid(row, col) : 0.0f;
}

void AddHeaderLines(TextWriter& out, const Store& store)
{
    const ProfileRecord& p = store.Profile;
    out.Line(store.DataCode);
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

void AddTrailerLines(TextWriter& out, const Store& store)
{
    const ProfileRecord& p = store.Profile;
    out.Line(p.Arc.Str());
    out.Line(p.HeaderText5.Str());
    out.Line(p.Model.Str());
    out.Line(p.TestedBy.Str());
    out.Line(p.GridNote.Str());
}

// The grid file text of rows r0..r1 and columns c0..c1; a stated head position
// is given relative to that box.
std::string GridFileText(const Store& store, int r0, int r1, int c0, int c1)
{
    TextWriter out;
    out.Integer(c1 - c0 + 1).Integer(r1 - r0 + 1).Number(store.DataSpacing).EndLine();
    AddHeaderLines(out, store);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col)
            out.Number(GridValue(store, row, col)).EndLine();
    AddTrailerLines(out, store);
    if (IsCornerCode(store.DataCode))
        out.Number(store.HeadRow - static_cast<float>(r0 - 1))
            .Number(store.HeadCol - static_cast<float>(c0 - 1))
            .EndLine();
    return out.Text();
}

} // namespace

std::optional<DataGridContents> LoadDataGrid(Host& host, const std::string& path)
{
    try {
        std::string text = ReadWholeFile(path);
        // Files from old editors may end in the end-of-file character (Ctrl+Z).
        while (!text.empty() && text.back() == '\x1a')
            text.pop_back();
        return ParseGridFile(text);
    } catch (const NotAGridFile&) {
        ReportMessage(host, path + " is not a Grid file");
    } catch (const VelmoraError& e) {
        if (e.Code() == ErrInputPastEnd)
            ReportMessage(host, path + " is not a Grid file");
        else
            host.ReportError(ErrorReportOf(e, path));
    } catch (const std::bad_alloc&) {
        ReportMessage(host, ErrorText(ErrOutOfMemory));
    }
    return std::nullopt;
}

void ApplyDataGrid(Store& store, const DataGridContents& f)
{
    store.DataCols = f.cols;
    store.DataRows = f.rows;
    store.DataSpacing = f.spacing;
    store.DataCode = f.code;
    ProfileRecord& p = store.Profile;
    const ProfileRecord& h = f.header;
    p.HeaderText1 = h.HeaderText1;
    p.TestDate = h.TestDate;
    p.HeaderText2 = h.HeaderText2;
    p.Manufacturer = h.Manufacturer;
    p.Pressure = h.Pressure;
    p.FlowRate = h.FlowRate;
    p.TestMinutes = h.TestMinutes;
    p.HeaderText3 = h.HeaderText3;
    p.HeaderText4 = h.HeaderText4;
    p.Nozzle = h.Nozzle;
    p.Arc = h.Arc;
    p.HeaderText5 = h.HeaderText5;
    p.Model = h.Model;
    p.TestedBy = h.TestedBy;
    p.GridNote = h.GridNote;
    store.DataGrid = f.grid;
    store.HeadRow = f.headRow;
    store.HeadCol = f.headCol;
    store.DataMax = f.dataMax;
}

bool ReadDataGrid(Store& store, Host& host, const std::string& path)
{
    if (Trim(path).empty())
        return false;
    std::optional<DataGridContents> contents = LoadDataGrid(host, path);
    if (!contents)
        return false;
    ApplyDataGrid(store, *contents);
    return true;
}

std::string ModifiedGridName(const std::string& path)
{
    if (path.empty())
        return path;
    return path.substr(0, path.size() - 1) + "m";
}

bool WriteDataGrid(Store& store, Host& host, const std::string& target)
{
    // Bounding box of the values above 0: the zero ring a rotation leaves is not saved.
    int r0 = store.DataRows + 1, r1 = 0, c0 = store.DataCols + 1, c1 = 0;
    for (int row = 1; row <= store.DataRows; ++row) {
        for (int col = 1; col <= store.DataCols; ++col) {
            if (GridValue(store, row, col) > 0) {
                r0 = std::min(r0, row);
                r1 = std::max(r1, row);
                c0 = std::min(c0, col);
                c1 = std::max(c1, col);
            }
        }
    }
    if (r1 == 0) {
        ReportMessage(host, "Nothing to save: the grid holds no value greater than 0");
        return false;
    }
    if (Trim(target).empty()) {
        ReportMessage(host, ErrorText(ErrBadFileName), MbOk);
        return false;
    }
    if (FileExists(target) &&
        host.MessageBox("File " + target + " already exists!, Overwrite?", MbYesNo, kAppTitle) != IdYes)
        return false;
    try {
        WriteFileAtomic(target, GridFileText(store, r0, r1, c0, c1));
        return true;
    } catch (const VelmoraError& e) {
        ReportMessage(host, e.what(), MbOk);
    }
    return false;
}

void WriteDataGridRaw(const Store& store, const std::string& target)
{
    WriteFileAtomic(target, GridFileText(store, 1, store.DataRows, 1, store.DataCols));
}

bool IsCornerCode(const std::string& code)
{
    return code == "0" || code == "9";
}
