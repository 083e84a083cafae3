/*
 * Turns an analysed layout into the bytes of a three-sheet .xlsx workbook and can save them to a
 * path. The spreadsheet library produces its file only when the book is closed, so the book is
 * built in a temporary folder, closed, read back into a string, and the folder is removed. The
 * three sheet writers share one set of cell formats, created before any of them runs, and each
 * fills its own sheet from the layout. Library errors become VelmoraError exceptions, which the
 * building function intercepts just long enough to close the book.
 */
#include "exchange/workbook_export.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include <xlsxwriter.h>

#include "analysis/shading.h"
#include "core/errors.h"
#include "files/atomic_file.h"

namespace {

// The workbook being made in a folder of its own: the library writes only to
// a named file, so the bytes are taken from there and the folder removed.
class ScratchFolder {
  public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and
        // holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-xlsx-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw VelmoraError(ErrPathFileAccess, "no folder for the workbook");
        // Set only once the folder exists. A constructor that throws runs no destructor, so a
        // failed attempt removes nothing.
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The error_code overload keeps remove_all from throwing on a file system error; the
        // destructor may be running while another exception unwinds, when a second one would end
        // the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The formats belong to the book and are freed when it is closed, so these pointers must not be
// used after workbook_close. A null format, as in length, leaves a cell in the general format.
struct Sheets {
    lxw_workbook* book;
    lxw_format* bold;
    lxw_format* percent;
    lxw_format* rate;
    lxw_format* length;
    lxw_format* number;
};

// Turns a library result into an exception, so the first cell that cannot be written abandons the
// whole workbook. Running out of memory keeps its own code; other errors share one code and carry
// the library's text.
void Check(lxw_error error)
{
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
        throw VelmoraError(ErrOutOfMemory);
    if (error != LXW_NO_ERROR)
        throw VelmoraError(ErrPathFileAccess, lxw_strerror(error));
}

struct FigureRow {
    const char* label;
    double value;
    lxw_format* format;
    std::string unit;
    const char* key;
};

void WriteFigures(const Sheets& s, const ExchangeLayout& layout)
{
    lxw_worksheet* sheet = workbook_add_worksheet(s.book, "Figures");
    const AnalysisFigures& f = layout.Figures;
    Check(worksheet_write_string(sheet, 0, 0, "Figure", s.bold));
    Check(worksheet_write_string(sheet, 0, 1, "Value", s.bold));
    Check(worksheet_write_string(sheet, 0, 2, "Unit", s.bold));
    Check(worksheet_write_string(sheet, 0, 3, "Key", s.bold));
    std::vector<FigureRow> rows = {
        {"Distribution uniformity (DU, low quarter)", f.DistUniformity, s.percent, "%", "du"},
        {"Distribution uniformity (low half)", f.DistUniformityLH, s.percent, "%", "du_lh"},
        {"Christiansen's coefficient of uniformity (CU)", f.ChristiansenCU, s.percent, "%", "cu"},
        {"Minimum rate", f.MinRate, s.rate, layout.RateUnit, "min"},
        {"Mean rate", f.MeanRate, s.rate, layout.RateUnit, "mean"},
        {"Maximum rate", f.MaxRate, s.rate, layout.RateUnit, "max"},
        {"Points counted", static_cast<double>(f.CountedPoints), s.number, "", "points"},
        {"Heads", static_cast<double>(f.Heads), s.number, "", "heads"},
        {"Sprinkler kinds", static_cast<double>(f.Kinds), s.number, "", "kinds"},
    };
    // The scheduling coefficient is optional: with it the sheet has 14 figure rows, without it 9
    // and a closing note.
    if (layout.SC) {
        const SCWindow& w = layout.SC->Window;
        rows.push_back({"Scheduling coefficient (SC)", layout.SC->SchedCoeff, s.rate, "", "sc"});
        rows.push_back({"SC window left", static_cast<double>(w.Left), s.number, "point", "sc_window.left"});
        rows.push_back({"SC window top", static_cast<double>(w.Top), s.number, "point", "sc_window.top"});
        rows.push_back({"SC window width", static_cast<double>(w.Width), s.number, "points", "sc_window.width"});
        rows.push_back({"SC window height", static_cast<double>(w.Height), s.number, "points", "sc_window.height"});
    }
    lxw_row_t r = 1;
    for (const FigureRow& row : rows) {
        Check(worksheet_write_string(sheet, r, 0, row.label, nullptr));
        Check(worksheet_write_number(sheet, r, 1, row.value, row.format));
        if (!row.unit.empty())
            Check(worksheet_write_string(sheet, r, 2, row.unit.c_str(), nullptr));
        Check(worksheet_write_string(sheet, r, 3, row.key, nullptr));
        ++r;
    }
    // r has moved past the last figure, so the note takes the next free row: index 10 after the
    // nine figures at 1 to 9.
    if (!layout.SC)
        Check(worksheet_write_string(sheet, r, 0, "No SC was computed", nullptr));
    worksheet_set_column(sheet, 0, 0, 46, nullptr);
    worksheet_set_column(sheet, 1, 3, 12, nullptr);
}

void WriteRates(const Sheets& s, const ExchangeLayout& layout)
{
    lxw_worksheet* sheet = workbook_add_worksheet(s.book, "Rates");
    const std::string corner = "y \\ x (" + layout.LengthUnit + "), " + layout.RateUnit;
    Check(worksheet_write_string(sheet, 0, 0, corner.c_str(), s.bold));
    // Runs to GridWidth inclusive, as a width of 40 steps has 41 points. Column 0 holds the y
    // distances, so point x sits in column x + 1: with a UnitLength of 2.5, point 3 is headed 7.5
    // in column index 4.
    for (int x = 0; x <= layout.GridWidth; ++x)
        Check(worksheet_write_number(sheet, 0, static_cast<lxw_col_t>(x + 1), x * layout.UnitLength, s.length));
    // The densogram's rule: the shade scaled to the picture's largest value.
    int largest = 0;
    // A full pass before any cell is written, because each shade depends on the largest value of
    // the whole grid.
    for (const auto& row : layout.Rates)
        for (int v : row)
            largest = std::max(largest, v);
    const float k = ShadeFactor(static_cast<float>(largest));
    std::map<int, lxw_format*> shades;
    const char* rateFormat = layout.Metric ? "0.0" : "0.000";
    for (std::size_t y = 0; y < layout.Rates.size(); ++y) {
        const auto r = static_cast<lxw_row_t>(y + 1);
        Check(worksheet_write_number(sheet, r, 0, static_cast<double>(y) * layout.UnitLength, s.length));
        for (std::size_t x = 0; x < layout.Rates[y].size(); ++x) {
            const int v = layout.Rates[y][x];
            // Only negative values are skipped; a rate of 0 is still written and shaded.
            if (v < 0)
                continue;
            // The shade comes from the stored integer, on the same scale as largest, not from the
            // rate written in the cell.
            const int shade = ScreenShade(static_cast<float>(v), k);
            // A reference into the map: a shade seen for the first time yields a null entry, which
            // is filled here and then shared by later cells of that shade.
            lxw_format*& format = shades[shade];
            if (format == nullptr) {
                const ShadeRgb c = ScreenColour(shade);
                format = workbook_add_format(s.book);
                format_set_num_format(format, rateFormat);
                format_set_pattern(format, LXW_PATTERN_SOLID);
                // Packs the colour as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
                format_set_bg_color(format, static_cast<lxw_color_t>(c.red << 16 | c.green << 8 | c.blue));
            }
            // Stored rates are scaled integers: with a RateScale of 1000, 1234 is written as
            // 1.234. The cast keeps the fraction even if the scale is an integer.
            Check(worksheet_write_number(sheet, r, static_cast<lxw_col_t>(x + 1),
                                         static_cast<double>(v) / layout.RateScale, format));
        }
    }
    worksheet_set_column(sheet, 0, 0, 16, nullptr);
    worksheet_freeze_panes(sheet, 1, 1);
}

void WriteHeads(const Sheets& s, const ExchangeLayout& layout)
{
    lxw_worksheet* sheet = workbook_add_worksheet(s.book, "Heads");
    const std::string pressure = "Pressure (" + layout.PressureUnit + ")";
    const std::string flow = "Flow per head (" + layout.FlowUnit + ")";
    const std::string total = "Flow (" + layout.FlowUnit + ")";
    // Some entries point into the strings above, which must stay alive and unchanged until the
    // headings are written. The loop's 9 must match the number of entries.
    const char* head[] = {"Kind",          "Sprinkler", "Nozzle",      pressure.c_str(),          flow.c_str(),
                          "Arc (degrees)", "Heads",     total.c_str(), "Tested at the laboratory"};
    for (lxw_col_t c = 0; c < 9; ++c)
        Check(worksheet_write_string(sheet, 0, c, head[c], s.bold));
    lxw_row_t r = 1;
    int heads = 0;
    double flowSum = 0;
    for (const ExchangeKind& k : layout.Kinds) {
        Check(worksheet_write_number(sheet, r, 0, k.Kind, nullptr));
        Check(worksheet_write_string(sheet, r, 1, k.Name.c_str(), nullptr));
        Check(worksheet_write_string(sheet, r, 2, k.Nozzle.c_str(), nullptr));
        Check(worksheet_write_number(sheet, r, 3, k.Pressure, nullptr));
        Check(worksheet_write_number(sheet, r, 4, k.Flow, nullptr));
        Check(worksheet_write_number(sheet, r, 5, k.ArcDegrees, nullptr));
        Check(worksheet_write_number(sheet, r, 6, k.Heads, nullptr));
        Check(worksheet_write_number(sheet, r, 7, k.Flow * k.Heads, nullptr));
        Check(worksheet_write_string(sheet, r, 8, k.TestedAtLab ? "yes" : "no", nullptr));
        // Totals are summed here and written as plain numbers, not formulas, so editing a cell in
        // the spreadsheet does not update them. Three heads at 2.5 each add 7.5 to the flow.
        heads += k.Heads;
        flowSum += k.Flow * k.Heads;
        ++r;
    }
    Check(worksheet_write_string(sheet, r, 1, "Total", s.bold));
    Check(worksheet_write_number(sheet, r, 6, heads, s.bold));
    Check(worksheet_write_number(sheet, r, 7, flowSum, s.bold));
    // Leaves one blank row between the tables: with two kinds the total is at row index 3 and the
    // next headings at 5.
    r += 2;

    const std::string x = "X (" + layout.LengthUnit + ")";
    const std::string y = "Y (" + layout.LengthUnit + ")";
    const char* each[] = {"Head",          "Kind",         x.c_str(),   y.c_str(), "Rotation (degrees)",
                          "Arc (degrees)", "Run time (%)", "Data file", "Record"};
    for (lxw_col_t c = 0; c < 9; ++c)
        Check(worksheet_write_string(sheet, r, c, each[c], s.bold));
    ++r;
    int n = 1;
    for (const ExchangeHead& h : layout.Heads) {
        Check(worksheet_write_number(sheet, r, 0, n++, nullptr));
        Check(worksheet_write_number(sheet, r, 1, h.Kind, nullptr));
        Check(worksheet_write_number(sheet, r, 2, h.At.X, nullptr));
        Check(worksheet_write_number(sheet, r, 3, h.At.Y, nullptr));
        Check(worksheet_write_number(sheet, r, 4, h.Rotation, nullptr));
        Check(worksheet_write_number(sheet, r, 5, h.ArcDegrees, nullptr));
        Check(worksheet_write_number(sheet, r, 6, h.RunPercent, nullptr));
        Check(worksheet_write_string(sheet, r, 7, h.DataFile.c_str(), nullptr));
        // A head without a positive record number gets an empty cell rather than a 0.
        if (h.RecordNo > 0)
            Check(worksheet_write_number(sheet, r, 8, h.RecordNo, nullptr));
        ++r;
    }
    worksheet_set_column(sheet, 1, 2, 26, nullptr);
    worksheet_set_column(sheet, 3, 8, 14, nullptr);
}

} // namespace

std::string ResultsWorkbook(const ExchangeLayout& layout)
{
    if (!layout.Analysed)
        throw VelmoraError(ErrIllegalFunctionCall, "the layout has not been analysed");
    // Declared before the book is opened, so the folder outlives it and is removed on every way
    // out, after the bytes have been read.
    ScratchFolder folder;
    const std::string file = folder.File("results.xlsx");
    lxw_workbook* book = workbook_new(file.c_str());
    if (book == nullptr)
        throw VelmoraError(ErrPathFileAccess, "the workbook could not be started");
    try {
        // Distances in the spreadsheet's general format (45, 22.5): no format of their own.
        Sheets s{book,    workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
                 nullptr, workbook_add_format(book)};
        format_set_bold(s.bold);
        // The percent format multiplies by 100 for display, so a cell holding 0.85 shows as 85%.
        format_set_num_format(s.percent, "0%");
        format_set_num_format(s.rate, layout.Metric ? "0.0" : "0.000");
        format_set_num_format(s.number, "0");
        WriteFigures(s, layout);
        WriteRates(s, layout);
        WriteHeads(s, layout);
    } catch (...) {
        // Closing is what frees the book. Its result is ignored so that the error already on its
        // way is the one the caller sees.
        workbook_close(book);
        throw;
    }
    // Writes the file, so it must come before the read. It stands outside the try because the book
    // is freed even when closing fails, and the handler would close it again.
    Check(workbook_close(book));
    return ReadWholeFile(file);
}

void WriteResultsWorkbook(const ExchangeLayout& layout, const std::string& path)
{
    // The bytes are complete before the target path is touched, so a failure while building leaves
    // an existing file alone.
    WriteFileAtomic(path, ResultsWorkbook(layout));
}
