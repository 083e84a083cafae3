/*
 * Turns a CSV table of catch readings into a sprinkler data grid in two steps. ReadCsvReadings
 * finds the separator, parses the text, sets labels aside and returns a full rectangle of numbers
 * of 0 or more, with the place in the file where it began. GridFromReadings then checks the user's
 * fields, converts the depths, finds the head and fills the grid and its profile. Faults in the
 * file end in Fail, which throws with the file's name and mostly the cell; GridFieldsFault returns
 * its message instead, so the fields can be checked without a file.
 */
#include "exchange/grid_csv_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <csv.h>

#include "core/numtext.h"
#include "core/text_encoding.h"
#include "files/text_file.h"

namespace {

// Compared with the reading as it stands in the CSV, before the depth unit is applied, and again
// with the converted catch, which must not equal it by chance.
constexpr double kHeadMarker = 9999;

using Rows = std::vector<std::vector<std::string>>;

// A number as the data-grid file gives it back: written with the file's seven
// significant digits and read again, so that the file reads as what was made.
float AsWritten(double value)
{
    return TextReader::FromText(NumberToFileText(static_cast<float>(value))).ReadSingle();
}

// Both numbers count from 1, as a spreadsheet shows its rows; callers add the 1 to their indexes.
std::string Cell(int row, int column)
{
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

[[noreturn]] void Fail(const std::string& file, const std::string& what)
{
    throw GridImportError(file + ": " + what);
}

// The result is a view into the caller's text and lasts no longer than that. Line breaks are not
// trimmed.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsBlank(const std::string& text)
{
    return Trimmed(text).empty();
}

// A whole cell as a number: an optional sign, digits with one decimal point
// (or comma, where the separator allows it), nothing else.
std::optional<double> CellNumber(const std::string& cell, bool decimalComma)
{
    // A copy, because a decimal comma is replaced in place below.
    std::string text(Trimmed(cell));
    if (text.empty())
        return std::nullopt;
    bool point = false;
    bool digit = false;
    // The loop is stricter than from_chars, which would also take exponents, inf and nan. With a
    // decimal comma 1,5 becomes 1.5, while 1,234.5 is refused for its second point; a sign passes
    // at the first place alone.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        if (c == ',' && decimalComma)
            c = '.';
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else if (!((c == '-' || c == '+') && i == 0))
            return std::nullopt;
    }
    // Refuses a lone sign or point, which the loop lets through.
    if (!digit)
        return std::nullopt;
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The separator of the first line that is not empty: a tab where it holds one,
// else a semicolon where it holds one, else the comma. Quoted text does not count.
char FindSeparator(std::string_view text)
{
    // Where the text is nothing but line breaks the search gives npos, and min turns that into
    // removing everything.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of("\r\n")));
    bool quoted = false;
    bool semicolon = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == '\t')
            return '\t';
        else if (!quoted && c == ';')
            semicolon = true;
    }
    return semicolon ? ';' : ',';
}

// What the parser's callbacks share through their data pointer: the finished rows and the one
// being filled.
struct ParseState {
    Rows rows;
    std::vector<std::string> row;
};

// The length is passed on because the field need not end in a null character; a null field becomes
// an empty cell, which keeps the columns in place.
void AddField(void* field, std::size_t length, void* data)
{
    auto* state = static_cast<ParseState*>(data);
    state->row.emplace_back(field ? static_cast<const char*>(field) : "", field ? length : 0);
}

void EndRow(int, void* data)
{
    auto* state = static_cast<ParseState*>(data);
    state->rows.push_back(std::move(state->row));
    // A moved-from vector has no promised content, so it is emptied before the next row's cells
    // arrive.
    state->row.clear();
}

// For tab-separated text: the tab parts the fields there and must not count as padding around
// them.
int IsBlankOnly(unsigned char c)
{
    return c == ' ' ? CSV_SPACE : 0;
}

int IsSpaceOrTab(unsigned char c)
{
    return c == ' ' || c == '\t' ? CSV_SPACE : 0;
}

Rows ParseCsv(std::string_view text, char separator, const std::string& file)
{
    csv_parser parser;
    // CSV_STRICT makes text after a closing quote an error, and CSV_STRICT_FINI does the same for
    // a quote still open at the end; without them such files would be read in some repaired form.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        Fail(file, "the reader could not be set up");
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, separator == '\t' ? IsBlankOnly : IsSpaceOrTab);
    ParseState state;
    // A count below the text's size means the parser stopped at an error.
    const std::size_t read = csv_parse(&parser, text.data(), text.size(), AddField, EndRow, &state);
    // csv_fini hands over a last row that has no line break after it. It runs just when the whole
    // text was parsed, so the first error is the one reported.
    const bool failed = read != text.size() || csv_fini(&parser, AddField, EndRow, &state) != 0;
    const int error = csv_error(&parser);
    csv_free(&parser);
    if (failed) {
        // The finished rows plus one is the row the parser was in when it stopped.
        const std::string where = "row " + std::to_string(state.rows.size() + 1) + ": ";
        if (error == CSV_ENOMEM || error == CSV_ETOOBIG)
            Fail(file, where + "the file is too large to read");
        Fail(file, where + "a quoted field is not closed, or text follows its closing quote");
    }
    // A member of a local is not moved by a plain return, so the move is written out to spare
    // copying the table.
    return std::move(state.rows);
}

bool RowIsBlank(const std::vector<std::string>& row)
{
    for (const std::string& cell : row)
        if (!IsBlank(cell))
            return false;
    return true;
}

} // namespace

CsvReadings ReadCsvReadings(const std::string& bytes, const std::string& file)
{
    std::string_view text(bytes);
    // A UTF-8 byte order mark would otherwise stick to the first cell and turn a reading there
    // into a label.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    CsvReadings r;
    r.Separator = FindSeparator(text);
    // A comma cannot part the fields and the decimals at once, so it is read as a decimal sign
    // under a tab or semicolon alone.
    r.DecimalComma = r.Separator != ',';
    Rows rows = ParseCsv(text, r.Separator, file);

    // Blank rows are dropped at the end of the table alone; one between readings stays and is
    // refused at its first blank reading.
    while (!rows.empty() && RowIsBlank(rows.back()))
        rows.pop_back();
    if (rows.empty())
        Fail(file, "no readings: the file holds no row with a value");
    // A separator at the end of every line leaves a last column of nothing.
    for (;;) {
        // A last column goes when it is blank in all rows, and the loop repeats, so rows like
        // 1,2,, come down to two columns. One value in it keeps the column, and a row is left with
        // at least one cell.
        bool trailing = true;
        for (const auto& row : rows)
            trailing = trailing && row.size() > 1 && IsBlank(row.back());
        if (!trailing)
            break;
        for (auto& row : rows)
            row.pop_back();
    }

    // Labels: text where readings would be numbers, or a blank corner above
    // the distances of a table with both axes labelled.
    auto isNumber = [&](const std::string& cell) { return CellNumber(cell, r.DecimalComma).has_value(); };
    const std::string corner = rows[0].empty() ? std::string() : rows[0].front();
    // A blank cell counts as text here, because CellNumber gives no value for it; the same holds
    // below the corner.
    bool textAfterCorner = false;
    for (std::size_t j = 1; j < rows[0].size(); ++j)
        textAfterCorner = textAfterCorner || !isNumber(rows[0][j]);
    bool textBelowCorner = false;
    for (std::size_t i = 1; i < rows.size(); ++i)
        textBelowCorner = textBelowCorner || (!rows[i].empty() && !isNumber(rows[i][0]));
    // Whether the corner may head a label column: it is blank, or it is text followed by numbers.
    // In a first row of A,B the corner is one heading among others, so it does not.
    const bool cornerLabel = IsBlank(corner) || (!isNumber(corner) && !textAfterCorner);
    // Four cases show the rule. A blank corner, as in ,1,2 over 1,5,6, gives both labels. A,B over
    // 1,2 gives a label row alone. r1,5,6 over r2,7,8 gives a label column alone, as the text
    // below the corner shows that r1 names its row. Numbers throughout give none. A table of one
    // row has no label row.
    r.LabelRow = rows.size() > 1 && (textAfterCorner || IsBlank(corner) || (!isNumber(corner) && !textBelowCorner));
    r.LabelColumn = rows[0].size() > 1 && (textBelowCorner || (r.LabelRow && cornerLabel));
    const std::size_t top = r.LabelRow ? 1 : 0;
    const std::size_t left = r.LabelColumn ? 1 : 0;
    // Counted from 1 in the file, so that later messages can name the user's own cell.
    r.FirstRow = static_cast<int>(top) + 1;
    r.FirstColumn = static_cast<int>(left) + 1;

    // The first row of readings sets the width that all rows must have, the label row included.
    const std::size_t width = rows[top].size();
    if (width <= left)
        Fail(file, Cell(r.FirstRow, r.FirstColumn) + ": no readings in the row");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const int rowNo = static_cast<int>(i) + 1;
        if (row.size() < width)
            Fail(file, Cell(rowNo, static_cast<int>(row.size()) + 1) + ": the row ends here, where row " +
                           std::to_string(top + 1) + " has " + std::to_string(width) + " columns");
        if (row.size() > width)
            Fail(file, Cell(rowNo, static_cast<int>(width) + 1) + ": the row goes on past the " +
                           std::to_string(width) + " columns of row " + std::to_string(top + 1));
        // The label row has had its width checked by now; its cells are not read as numbers.
        if (i < top)
            continue;
        std::vector<double> values;
        for (std::size_t j = left; j < width; ++j) {
            const int columnNo = static_cast<int>(j) + 1;
            // Tested ahead of CellNumber, which would lump a blank with text and lose the hint
            // about writing 0.
            if (IsBlank(row[j]))
                Fail(file, Cell(rowNo, columnNo) + ": the cell is blank; a can that caught nothing reads 0");
            const std::optional<double> v = CellNumber(row[j], r.DecimalComma);
            if (!v)
                Fail(file, Cell(rowNo, columnNo) + ": \"" + std::string(Trimmed(row[j])) + "\" is not a number");
            if (*v < 0)
                Fail(file,
                     Cell(rowNo, columnNo) + ": a catch cannot be negative (" + std::string(Trimmed(row[j])) + ")");
            values.push_back(*v);
        }
        r.Values.push_back(std::move(values));
    }
    return r;
}

namespace {

// The text as the file keeps it (Windows-1252), or a fault naming `what`.
std::optional<std::string> TextFault(const std::string& text, const char* what, std::size_t width)
{
    // What comes back is the fault, and nullopt means the text fits; the converted bytes are just
    // measured here.
    if (text.find_first_of("\r\n") != std::string::npos)
        return std::string(what) + " must be one line";
    const std::optional<std::string> bytes = Utf8ToCp1252(text);
    if (!bytes)
        return std::string(what) + " holds a character the data-grid file cannot keep";
    // Measured after the conversion, so an é counts as one character although UTF-8 takes two
    // bytes for it.
    if (bytes->size() > width)
        return std::string(what) + " holds at most " + std::to_string(width) + " characters";
    return std::nullopt;
}

// Typed fields take a decimal point whatever the CSV uses, so 1,5 is refused.
std::optional<double> PlainNumber(const std::string& text)
{
    return CellNumber(text, false);
}

} // namespace

// Gives the first fault found, or nullopt when all fields can be used. GridFromReadings relies on
// these checks and does not repeat them.
std::optional<std::string> GridFieldsFault(const GridImportFields& f)
{
    // Written as the negation of the good range, so that a NaN, which fails every comparison, is
    // refused too.
    if (!(f.Spacing > 0 && f.Spacing <= 1000))
        return "the spacing must be above 0 and at most 1000";
    if (!(f.Minutes >= 1 && f.Minutes <= 9999))
        return "the test time must be 1 to 9999 minutes";
    // From here on a head row stands for both, and later code asks for the row alone.
    if (f.HeadRow.has_value() != f.HeadCol.has_value())
        return "the head position needs a row and a column";
    if (!f.Flow.empty()) {
        const std::optional<double> q = PlainNumber(f.Flow);
        if (!q || *q < 0)
            return "the flow must be a number of 0 or more";
    }
    // Unlike the flow and the pressure, the arc may not be left blank: an empty text gives no
    // number and is a fault.
    const std::optional<double> arc = PlainNumber(f.Arc);
    if (!arc || *arc <= 0 || *arc > 360)
        return "the arc must be a number of degrees above 0 and at most 360";
    if (!f.Pressure.empty()) {
        const std::optional<double> p = PlainNumber(f.Pressure);
        if (!p || *p < 0)
            return "the pressure must be a number of 0 or more";
    }
    // The structs refer to the fields of f instead of copying them. The widths are the most bytes
    // each text may take, and they also bind the numbers checked above: a flow of 1234.5678 is a
    // number but too long for 7.
    const struct {
        const std::string& text;
        const char* what;
        std::size_t width;
    } texts[] = {
        {f.Flow, "the flow", 7},
        {f.Arc, "the arc", 4},
        {f.Manufacturer, "the manufacturer", 20},
        {f.Model, "the model", 5},
        {f.Nozzle, "the nozzle", 20},
        {f.Pressure, "the pressure", 9},
        {f.TestedBy, "the testing laboratory", 20},
        {f.TestDate, "the test date", 8},
        {f.Note, "the note", 5},
    };
    for (const auto& t : texts)
        if (std::optional<std::string> fault = TextFault(t.text, t.what, t.width))
            return fault;
    return std::nullopt;
}

// One digit tells two things, the unit system and whether the head is stated or marked by a 9999
// among the readings. GridFromReadings stores it as DataCode.
std::string ImportedGridCode(bool metric, bool stated)
{
    if (stated)
        return metric ? "9" : "0";
    return metric ? "5" : "1";
}

std::string ImportedGridExtension(const std::string& code)
{
    // A metric grid with its head marked has code 5 and so gets .DT5.
    return ".DT" + code;
}

SprinklerGrid GridFromReadings(const CsvReadings& readings, const GridImportFields& f, const std::string& file)
{
    // Comes first because the steps below take the head's row and column together and convert the
    // texts without a check.
    if (std::optional<std::string> fault = GridFieldsFault(f))
        Fail(file, *fault);
    const std::size_t rows = readings.Values.size();
    // The first row speaks for all; readings from ReadCsvReadings have rows of equal length. Zero
    // rows are caught before the index is used.
    const std::size_t cols = rows == 0 ? 0 : readings.Values[0].size();
    if (rows == 0 || cols == 0)
        Fail(file, "no readings");
    constexpr auto most = static_cast<std::size_t>(kMaxDataGridSide);
    // Has to come before the sizes are narrowed to 16 bits below.
    if (rows > most || cols > most)
        Fail(file, std::to_string(rows) + " rows and " + std::to_string(cols) +
                       " columns of readings: a data-grid file holds at most " + std::to_string(most) + " of each");

    const bool stated = f.HeadRow.has_value();
    // Depths become thousandths of an inch, or tenths of a millimetre for a metric grid. Half an
    // inch gives 500 or 0.5 × 254 = 127, and 25.4 mm gives 1000 or 254. With another depth unit
    // the readings are kept as they are.
    double factor = 1;
    if (f.Depth == DepthUnit::Inches)
        factor = f.Metric ? 254 : 1000;
    else if (f.Depth == DepthUnit::Millimetres)
        factor = f.Metric ? 10 : 1000 / 25.4;

    SprinklerGrid g;
    g.DataRows = static_cast<std::int16_t>(rows);
    g.DataCols = static_cast<std::int16_t>(cols);
    g.DataSpacing = AsWritten(f.Spacing);
    g.DataCode = ImportedGridCode(f.Metric, stated);
    // The readings sit at 1..DataRows and 1..DataCols; the extra index on each side keeps the fill
    // value of 0.
    g.DataGrid.Resize(0, g.DataRows + 1, 0, g.DataCols + 1, 0.0f);
    // Where the first 9999 stood, kept as text for the message about a second one; it also tells
    // later that a head was found.
    std::optional<std::string> marker;
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < cols; ++j) {
            auto cell = [&] {
                return Cell(readings.FirstRow + static_cast<int>(i), readings.FirstColumn + static_cast<int>(j));
            };
            const double v = readings.Values[i][j];
            const int row = static_cast<int>(i) + 1;
            const int col = static_cast<int>(j) + 1;
            // Tested on the raw reading, so 9999 marks the head in whatever unit the depths are.
            // The value is exact in a double, which makes the plain comparison sound.
            if (v == kHeadMarker) {
                if (stated)
                    Fail(file,
                         cell() + ": 9999 marks the head, and its position is stated as well; give one of the two");
                if (marker)
                    Fail(file, cell() + ": a second 9999 marks the head (the first is at " + *marker + ")");
                marker = cell();
                g.HeadRow = static_cast<float>(row);
                g.HeadCol = static_cast<float>(col);
                g.DataGrid(row, col) = static_cast<float>(kHeadMarker);
                // Skips the conversion and the maximum, so the marker does not pass for the
                // largest catch.
                continue;
            }
            const double catchValue = v * factor;
            // Stops a huge catch, or a product that overflowed to infinity, before it is narrowed
            // to a single.
            if (catchValue >= 1e30)
                Fail(file, cell() + ": the catch is too large");
            const float value = AsWritten(catchValue);
            // Compared after rounding, because the file's digits are what a reader sees: 9.999
            // inches comes to 9999 thousandths and would be taken for the head.
            if (value == static_cast<float>(kHeadMarker))
                Fail(file, cell() + ": the catch comes to 9999, which the data-grid file reads as the head");
            g.DataGrid(row, col) = value;
            if (value > g.DataMax)
                g.DataMax = value;
        }
    }
    if (stated) {
        // Counted within the readings, labels left out, so 1 is the first row of values. The
        // negated form refuses a NaN as well.
        if (!(*f.HeadRow >= 1 && *f.HeadRow <= static_cast<double>(rows) && *f.HeadCol >= 1 &&
              *f.HeadCol <= static_cast<double>(cols)))
            Fail(file, "the head position lies outside the " + std::to_string(rows) + " rows and " +
                           std::to_string(cols) + " columns of readings");
        g.HeadRow = AsWritten(*f.HeadRow);
        g.HeadCol = AsWritten(*f.HeadCol);
    } else if (!marker) {
        Fail(file, "no head position: no reading of 9999 marks the can the head stood at, and none is stated");
    }

    ProfileRecord& p = g.Profile;
    // Each text converted below has passed GridFieldsFault, which refuses what Windows-1252 cannot
    // hold, so the empty fallback is not reached.
    auto text = [](const std::string& utf8) { return Utf8ToCp1252(utf8).value_or(std::string()); };
    p.TestDate = text(f.TestDate);
    p.Manufacturer = text(f.Manufacturer);
    p.Pressure = text(f.Pressure);
    p.FlowRate = text(f.Flow);
    // At most four digits, as the minutes were held to 9999.
    p.TestMinutes = std::to_string(f.Minutes);
    p.Nozzle = text(f.Nozzle);
    p.Arc = text(f.Arc);
    p.Model = text(f.Model);
    p.TestedBy = text(f.TestedBy);
    p.GridNote = text(f.Note);
    return g;
}
