/*
 * Builds and paints the picture of one data grid, with the dotted outline of its tested arc or
 * strip, and words its caption and header. MakeGridFileView brings a turned grid to values
 * starting at 1, copies or doubles the cells, and last works out the square that puts the head in
 * the middle. Cells and outlines take their place from that view: row or column plus the view's
 * offset, times kViewCellPixels. The value 9999 passes through as the head marker and is painted
 * red. The outlines go to the temporary layer, apart from the cells in the persistent image.
 */
#include "draw/grid_file_view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "analysis/shading.h"
#include "core/numtext.h"
#include "core/store.h"
#include "draw/qt_text.h"
#include "draw/surface.h"

namespace {

// Compared exactly, so the marker has to reach the view unscaled and unaveraged.
constexpr float kHeadMarker = 9999.0f;

// The largest square of cells whose doubled picture fits the window's
// picture area (513 × 343 pixels at 12 pixels a cell).
constexpr int kLargestDoubledSide = 28;

// Data codes 0 and 9 mark no head position: a 9999 among their values is taken as it stands.
bool KeepsHeadMarker(const SprinklerGrid& grid)
{
    double code = LeadingNumber(grid.DataCode);
    return code == 0 || code == 9;
}

// A turned grid has values from row and column 0; shifted by one, it reads
// like a grid from a file, whose values start at 1.
SprinklerGrid ViewSource(const SprinklerGrid& grid)
{
    const Array2D<float>& g = grid.DataGrid;
    if (g.Empty() || g.FirstLow() != 0 || g.SecondLow() != 0)
        return grid;
    // Starting at index 0 is not enough to tell a turned grid, as a grid with an unused edge does
    // so too. A nonzero value in row 0 or column 0 decides it; otherwise the grid is returned as
    // it is.
    bool edge = false;
    for (int col = 0; col <= g.SecondHigh() && !edge; ++col)
        edge = g(0, col) != 0;
    for (int row = 0; row <= g.FirstHigh() && !edge; ++row)
        edge = g(row, 0) != 0;
    if (!edge)
        return grid;
    SprinklerGrid shifted = grid;
    shifted.DataRows = static_cast<std::int16_t>(grid.DataRows + 1);
    shifted.DataCols = static_cast<std::int16_t>(grid.DataCols + 1);
    // Data rows 0..10 become 1..11, with one spare row and column on either side. The copy below
    // writes up to FirstHigh() + 1, which fits as long as the source array ends no more than one
    // past its DataRows; the same holds for the columns.
    shifted.DataGrid.Resize(0, shifted.DataRows + 1, 0, shifted.DataCols + 1, 0.0f);
    for (int row = 0; row <= g.FirstHigh(); ++row)
        for (int col = 0; col <= g.SecondHigh(); ++col)
            shifted.DataGrid(row + 1, col + 1) = g(row, col);
    // The head moves with the values, so it stays on the same cell.
    shifted.HeadRow = grid.HeadRow + 1;
    shifted.HeadCol = grid.HeadCol + 1;
    return shifted;
}

float Cell(const SprinklerGrid& grid, int row, int col)
{
    // Cells the array does not hold count as 0, so DataRows and DataCols may reach past it.
    return grid.DataGrid.InBounds(row, col) ? grid.DataGrid(row, col) : 0.0f;
}

// The larger distance from `head` to either end of 0..size.
int Extent(double head, double size)
{
    return ToInt16(std::max(head, size - head));
}

void SquareAroundHead(GridFileView& view)
{
    // The longer reach from the head, taken both ways, is the side. With 10 × 10 cells and the
    // head at row 5, column 2, the reaches are 5 and 8, the side is 16 and the offsets are 3 rows
    // and 6 columns. The head then sits at 8, 8 and the columns fill 7..16. Head and size must
    // already be set in the view.
    int e = Extent(view.ViewHeadCol, view.ViewCols);
    int f = Extent(view.ViewHeadRow, view.ViewRows);
    view.Side = 2 * std::max(e, f);
    view.ViewOffsetRow = view.Side / 2 - view.ViewHeadRow;
    view.ViewOffsetCol = view.Side / 2 - view.ViewHeadCol;
}

} // namespace

GridFileView DoubleGrid(const SprinklerGrid& grid)
{
    const int rows = grid.DataRows;
    const int cols = grid.DataCols;
    GridFileView view;
    view.Doubled = true;
    Array2D<float>& v = view.ViewCells;
    // One row and column more than the view shows at the far end, filled with 0, so the averaging
    // loops can read past the last measured value without a bounds test.
    v.Resize(0, 2 * rows + 1, 0, 2 * cols + 1, 0.0f);

    std::optional<std::pair<int, int>> marker;
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= cols; ++j) {
            float value = Cell(grid, i, j);
            v(2 * i - 1, 2 * j - 1) = value;
            if (value == kHeadMarker)
                marker = std::pair{2 * i - 1, 2 * j - 1};
        }
    }

    // The marker is no catch: the means around it take its neighbours' mean.
    const bool replaced = marker && !KeepsHeadMarker(grid);
    if (replaced) {
        auto [mr, mc] = *marker;
        float sum = 0;
        int n = 0;
        // Measured values stand two apart here, so the neighbours are at distance 2. A marker in a
        // corner has two of them; in a grid of one cell there are none and 0 stands in.
        const int last[2] = {2 * rows - 1, 2 * cols - 1};
        const std::pair<int, int> around[] = {{mr - 2, mc}, {mr + 2, mc}, {mr, mc - 2}, {mr, mc + 2}};
        for (auto [r, c] : around) {
            if (r < 1 || r > last[0] || c < 1 || c > last[1])
                continue;
            sum += v(r, c);
            ++n;
        }
        v(mr, mc) = n > 0 ? sum / static_cast<float>(n) : 0.0f;
    }

    // Fills the cells between two measured values in a row or in a column. At the last value the
    // partner is the zero edge, but that mean lands in row 2 × rows or column 2 × cols, outside
    // the view.
    for (int i = 1; i <= 2 * rows - 1; i += 2) {
        for (int j = 1; j <= 2 * cols - 1; j += 2) {
            v(i, j + 1) = (v(i, j) + v(i, j + 2)) / 2;
            v(i + 1, j) = (v(i, j) + v(i + 2, j)) / 2;
        }
    }
    // The middle cells average the column means just made, so this loop must come second. Corners
    // 2, 4 above 6, 8 give 4 and 6, then 5, the mean of all four.
    for (int i = 2; i <= 2 * rows; i += 2)
        for (int j = 1; j <= 2 * cols - 1; j += 2)
            v(i, j + 1) = (v(i, j) + v(i, j + 2)) / 2;

    view.ViewRows = 2 * rows - 1;
    view.ViewCols = 2 * cols - 1;
    // Back in place once the means are done, so that the head's cell is painted red.
    if (replaced)
        v(marker->first, marker->second) = kHeadMarker;
    // Same mapping as the values: a head at row 5 goes to row 9.
    view.ViewHeadRow = ToInt16(2.0 * grid.HeadRow - 1);
    view.ViewHeadCol = ToInt16(2.0 * grid.HeadCol - 1);
    return view;
}

GridFileView MakeGridFileView(const SprinklerGrid& from)
{
    const SprinklerGrid grid = ViewSource(from);
    int e = Extent(grid.HeadCol, grid.DataCols);
    int f = Extent(grid.HeadRow, grid.DataRows);
    GridFileView view;
    // Measured in undoubled cells. At the limit, 28 columns with the head at 14 double to 55 with
    // the head at 27: side 56, or 336 pixels.
    if (2 * std::max(e, f) <= kLargestDoubledSide) {
        view = DoubleGrid(grid);
    } else {
        view.ViewCells = grid.DataGrid;
        view.ViewRows = grid.DataRows;
        view.ViewCols = grid.DataCols;
        view.ViewHeadRow = ToInt16(grid.HeadRow);
        view.ViewHeadCol = ToInt16(grid.HeadCol);
    }
    view.ShadeK = ShadeFactor(grid.DataMax);
    SquareAroundHead(view);
    return view;
}

void DrawGridFileView(const GridFileView& view, Surface& surface)
{
    constexpr int p = kViewCellPixels;
    surface.SetPersistent(true);
    surface.SetPixelScale();
    surface.FilledPixelBox(0, 0, surface.DeviceWidth() - 1, surface.DeviceHeight() - 1, qRgb(255, 255, 255));
    for (int i = 1; i <= view.ViewRows; ++i) {
        for (int j = 1; j <= view.ViewCols; ++j) {
            float value = view.ViewCells.InBounds(i, j) ? view.ViewCells(i, j) : 0.0f;
            QRgb colour;
            if (value == kHeadMarker) {
                colour = qRgb(255, 0, 0);
            } else {
                ShadeRgb shade = ScreenColour(ScreenShade(value, view.ShadeK));
                colour = qRgb(shade.red, shade.green, shade.blue);
            }
            const int x = view.ViewOffsetCol + j;
            const int y = view.ViewOffsetRow + i;
            // Each box reaches a pixel or two into its neighbours, leaving no white seams; the
            // cell to the right or below is painted later and covers the overlap.
            surface.FilledPixelBox((x - 1) * p - 1, (y - 1) * p - 1, x * p + 1, y * p + 1, colour);
        }
    }
}

void DrawTestedArc(const GridFileView& view, double angleDegrees, double arcDegrees, Surface& surface)
{
    constexpr double twoPi = 2.0 * PiValue;
    const double t = angleDegrees * PiValue / 180;
    double end = t - twoPi;
    // An angle of 30° with an arc of 90° gives an end of -330° and a start of -240°. At 300° the
    // start comes to 30° and is taken back a turn to -330°; one turn is enough while angle and arc
    // add up to less than 720°.
    double start = end + arcDegrees * PiValue / 180;
    // Negative angles draw the radius to that end of the arc as well.
    if (start >= 0)
        start -= twoPi;
    if (end >= 0)
        end -= twoPi;
    // Half a cell back from the far edge of the head's cell, which is its middle.
    const double x = (view.ViewOffsetCol + view.ViewHeadCol) * kViewCellPixels - 3;
    const double y = (view.ViewOffsetRow + view.ViewHeadRow) * kViewCellPixels - 3;
    surface.SetPersistent(false);
    surface.SetPixelScale();
    surface.SetDrawStyle(DrawStyle::Dotted);
    surface.SetFillStyle(FillStyle::Transparent);
    surface.SetColour(qRgb(0, 0, 0));
    // As large as the picture holds it whole: the head's cell is a few pixels
    // off the middle, and a circle of half the picture would lose its edge there.
    const double side = view.PicturePixels();
    // For a side of 16 cells the centre is at 45 in a picture of 96 pixels, leaving 45 and 50, so
    // the radius is 45, not 48.
    const double radius = std::max(1.0, std::min({x, y, side - 1 - x, side - 1 - y}));
    surface.Arc(x, y, radius, start, end);
    surface.SetDrawStyle(DrawStyle::Solid);
}

void DrawTestedStrip(const GridFileView& view, double angleDegrees, Surface& surface)
{
    constexpr int p = kViewCellPixels;
    const double x = (view.ViewOffsetCol + view.ViewHeadCol) * p - 3;
    const double y = (view.ViewOffsetRow + view.ViewHeadRow) * p - 3;
    // The cells' extent around the head's centre, turned clockwise as the
    // wedge of a circle turns.
    const double left = view.ViewOffsetCol * p - x;
    // With 15 columns, no offset and the head in column 8, x is 45 and the strip reaches from -45
    // to 44 around it.
    const double right = (view.ViewOffsetCol + view.ViewCols) * p - 1 - x;
    const double top = view.ViewOffsetRow * p - y;
    const double bottom = (view.ViewOffsetRow + view.ViewRows) * p - 1 - y;
    const double t = angleDegrees * PiValue / 180;
    const double c = std::cos(t);
    const double s = std::sin(t);
    auto turned = [&](double dx, double dy) { return std::pair{x + dx * c - dy * s, y + dx * s + dy * c}; };
    const std::pair<double, double> corners[] = {turned(left, top), turned(right, top), turned(right, bottom),
                                                 turned(left, bottom)};
    surface.SetPersistent(false);
    surface.SetPixelScale();
    surface.SetDrawStyle(DrawStyle::Dotted);
    surface.SetColour(qRgb(0, 0, 0));
    // The corners are listed in order round the strip, and the remainder joins the last to the
    // first.
    for (int k = 0; k < 4; ++k) {
        const auto [x1, y1] = corners[k];
        const auto [x2, y2] = corners[(k + 1) % 4];
        surface.Line(x1, y1, x2, y2);
    }
    surface.SetDrawStyle(DrawStyle::Solid);
}

std::string GridFileCaption(const SprinklerGrid& grid, const UnitTable& units)
{
    const ProfileRecord& p = grid.Profile;
    // The record keeps the pressure as text; its leading number is converted to the display unit
    // here, whereas DrawGridFileHeader prints the text unconverted.
    double pressure = LeadingNumber(p.Pressure.Str()) * units.PressureFactor;
    return "Modify File - " + Trim(p.Manufacturer.Str()) + " " + Trim(p.Model.Str()) + " " + Trim(p.Nozzle.Str()) +
           " @ " + FormatMask(pressure, "##0.0") + " " + Trim(units.PressureUnit.Str());
}

void DrawGridFileHeader(const ProfileRecord& p, Surface& c)
{
    const std::pair<const char*, std::string> lines[] = {
        {"Manufacturer", p.Manufacturer.Str()}, {"Model", p.Model.Str()},        {"Nozzle", p.Nozzle.Str()},
        {"Pressure", p.Pressure.Str()},         {"Flow rate", p.FlowRate.Str()}, {"Arc", p.Arc.Str()},
        {"Test date", p.TestDate.Str()},
    };
    // Neither scale nor layer is set here: the caller's scale must make one unit down a text line,
    // and the text goes to the layer the caller selected.
    c.SetFont("MS Sans Serif", 8.25f);
    c.SetColour(qRgb(0, 0, 0));
    int line = 1;
    for (const auto& [label, value] : lines) {
        c.PrintAt(1, line, QString::fromLatin1(label));
        c.PrintAt(11, line, ": " + FromEngineText(TrimRight(value)));
        ++line;
    }
}
