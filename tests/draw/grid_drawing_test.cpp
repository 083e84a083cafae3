/*
 * Draws grids, axis digits and head symbols on a canvas held in memory and reads pixels back to
 * check where each colour lands. A test builds a store with a given field size and cell size,
 * sizes the canvas from it, draws, then probes points in grid units. Sizing has to come first,
 * because the later drawing and the probes both go through the scale. The digit checks avoid fixed
 * pixel patterns by printing the same digit on a second canvas of equal size and comparing the two
 * cells.
 */
#include "draw/grid_drawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QFontMetrics>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/numtext.h"
#include "test_support.h"

namespace {

// The sizes are narrowed to 16 bits, so arguments must stay within 32767; the largest used here is
// 32000. Every other field keeps the store's default.
Store GridStore(int width, int height, int cellPixels)
{
    Store store;
    store.GridWidth = static_cast<std::int16_t>(width);
    store.GridHeight = static_cast<std::int16_t>(height);
    store.CellPixels = static_cast<std::int16_t>(cellPixels);
    return store;
}

} // namespace

TEST(GridPicture, SizeIsTheFieldPlusThirtyPixelsEachSide)
{
    // The margin is 30 pixels expressed in divisions, 30 / cellPixels, so it varies while the
    // pixel size of the border area does not. For 25 × 12 at 13 pixels: 25 * 13 + 60 = 385 across
    // and 12 * 13 + 60 = 216 down.
    struct Row {
        int width, height, cellPixels;
        float margin;
        int pixelsAcross, pixelsDown;
    } rows[] = {
        {10, 10, 10, 3, 160, 160},        {10, 10, 15, 2, 210, 210},     {10, 10, 6, 5, 120, 120},
        {10, 10, 7, 30.0f / 7, 130, 130}, {200, 200, 10, 3, 2060, 2060}, {25, 12, 13, 30.0f / 13, 385, 216},
    };
    for (const Row& r : rows) {
        Store store = GridStore(r.width, r.height, r.cellPixels);
        Canvas canvas;
        SizeGridPicture(store, GridViewOf(store), canvas);
        EXPECT_FLOAT_EQ(GridViewOf(store).MarginCells, r.margin) << r.cellPixels;
        EXPECT_EQ(GridPictureSize(store, GridViewOf(store)), QSize(r.pixelsAcross, r.pixelsDown)) << r.cellPixels;
        // The canvas is the drawing area inside the 1-pixel border.
        EXPECT_EQ(canvas.Width(), r.pixelsAcross - 2) << r.cellPixels;
        EXPECT_EQ(canvas.Height(), r.pixelsDown - 2) << r.cellPixels;
        // The scale covers the field and both margins, but is spread over a canvas 2 pixels
        // smaller than the picture. At 10 × 10 and 10 pixels, 16 divisions share 158 pixels, so a
        // division is 9.875 pixels wide and not 10.
        EXPECT_EQ(GridScale(store, GridViewOf(store)),
                  (UserScale{-r.margin, -r.margin, r.width + r.margin, r.height + r.margin}));
    }
}

// Across the whole field the outline pixels and the grid lines drawn through
// the scale meet to within a pixel, at every point size, for fields of 20
// divisions and more (the correction factors overshoot on smaller ones).
TEST(GridPicture, OutlinePixelsLieOnTheGridLines)
{
    for (int p = 6; p <= 15; ++p) {
        for (int width : {20, 57, 133}) {
            Store store = GridStore(width, width, p);
            Canvas canvas;
            SizeGridPicture(store, GridViewOf(store), canvas);
            ApplyGridScale(store, GridViewOf(store), canvas);
            // This factor makes up for the 2 border pixels missing from the canvas. At width 20
            // and 10 pixels it is 2 / 200 = 0.01.
            const float shrink = 2.0f / (static_cast<float>(width) * static_cast<float>(p));
            for (int i = 0; i <= width; ++i) {
                // The position is rounded once before shrinking and once after, so both roundings
                // are repeated here. For i = 20, p = 10, width = 20: p1 is 200 + 30 = 230 and
                // polygon is 227.7, rounded to 228, while the scale puts division 20 at 230 * 258
                // / 260 = 228.2.
                const float p1 =
                    static_cast<float>(ToInt16(static_cast<float>(i) * p + GridViewOf(store).MarginCells * p));
                const int polygon = ToInt16(p1 - p1 * shrink);
                EXPECT_LE(std::abs(canvas.ToDevice(i, 0).x() - polygon), 1)
                    << "p " << p << " width " << width << " i " << i;
            }
        }
    }
}

// GridViewOf is called inside each lambda, so an error counts whether it comes from working out
// the view or from sizing the canvas.
TEST(GridPicture, ImpossibleGeometryIsRefusedBeforeAnythingChanges)
{
    Canvas canvas(5, 5);
    Store zero = GridStore(10, 10, 0);
    EXPECT_EQ(ErrorOf([&] { SizeGridPicture(zero, GridViewOf(zero), canvas); }), ErrDivisionByZero);
    // The width of 32000 still fits 16 bits by itself; 32000 * 15 = 480000 pixels does not.
    Store huge = GridStore(32000, 10, 15);
    EXPECT_EQ(ErrorOf([&] { SizeGridPicture(huge, GridViewOf(huge), canvas); }), ErrOverflow);
    Store negative = GridStore(10, 10, -5);
    EXPECT_EQ(ErrorOf([&] { SizeGridPicture(negative, GridViewOf(negative), canvas); }), ErrInvalidPropertyValue);
    // The canvas started at 5 × 5, and a refused call must leave that size in place.
    EXPECT_EQ(canvas.Width(), 5);
}

TEST(GridBase, ColoursOfMarginFieldAndGridLines)
{
    Store store = GridStore(10, 8, 10);
    Canvas canvas;
    SizeGridPicture(store, GridViewOf(store), canvas);
    DrawGridBase(store, GridViewOf(store), canvas);
    EXPECT_TRUE(canvas.Persistent());

    // Grid lines lie on whole coordinates and field colour on the halves between them, so a line
    // probe keeps one coordinate off the lines. The margin is 3 divisions wide here, which puts
    // -2.9 and 12.9 just inside the edge of the picture.
    struct Row {
        const char* what;
        double x, y;
        QRgb colour;
    } rows[] = {
        {"margin", -2.9, -2.9, MarginColour},
        {"margin right", 12.9, 7, MarginColour},
        {"field", 0.5, 0.5, FieldColour},
        {"division centre", 9.5, 7.5, FieldColour},
        {"grid line across", 5, 0.5, GridLineColour},
        {"grid line down", 0.5, 3, GridLineColour},
        {"left border", 0, 2.5, GridLineColour},
        {"bottom border", 2.5, 8, GridLineColour},
        {"right border", 10, 2.5, GridLineColour},
        {"top border", 2.5, 0, GridLineColour},
    };
    for (const Row& r : rows)
        EXPECT_EQ(canvas.ColourAt(r.x, r.y).value_or(0), r.colour) << r.what;
}

// The axis digits, read back from the picture: each digit cell is compared
// with the same digit printed alone at the same place on a blank picture.
class AxisDigits : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Both sides exceed 110, so rows as well as columns reach three-digit labels.
        store = GridStore(120, 115, 10);
        SizeGridPicture(store, GridViewOf(store), canvas);
        DrawGridBase(store, GridViewOf(store), canvas);
        // Measured only after the picture is sized and the base drawn, because text size in grid
        // units depends on the scale and on the font then set. Taken earlier, the cells below
        // would be misplaced.
        w = canvas.TextWidth("0") / 2;
        h = canvas.TextHeight("0") / 2;
    }

    // The dark pixels of the cell whose top-left is (x, y) in grid units.
    std::vector<bool> Ink(const Canvas& c, double x, double y) const
    {
        const QPoint at = c.ToDevice(x, y);
        // The cell size comes from the fixture's canvas even when c is the blank one, so both
        // results have the same length and can be compared element by element.
        const int cw = static_cast<int>(std::lround(canvas.ToPixelWidth(2 * w)));
        const int ch = QFontMetrics(canvas.Font()).height();
        std::vector<bool> ink;
        // Pixels are collected row by row. One outside the picture reads as 0, which differs from
        // qRgb(0, 0, 0) because that has full alpha, so it counts as no ink.
        for (int py = at.y(); py < at.y() + ch; ++py)
            for (int px = at.x(); px < at.x() + cw; ++px)
                ink.push_back(c.PixelAt(px, py).value_or(0) == qRgb(0, 0, 0));
        return ink;
    }

    // What the cell should show: `digit` alone, or nothing.
    std::vector<bool> Expected(double x, double y, const char* digit) const
    {
        // Equal size and equal scale make (x, y) fall on the same device pixel in both pictures,
        // so the digit is rasterised at the same place.
        Canvas blank(canvas.Width(), canvas.Height());
        blank.SetScale(canvas.Scale());
        blank.SetFont("Small Fonts", 5.25f);
        blank.SetPersistent(true);
        if (digit)
            blank.PrintAt(x, y, digit);
        return Ink(blank, x, y);
    }

    // A null digit means the cell must hold no black pixels.
    void ExpectCell(double x, double y, const char* digit, const std::string& what) const
    {
        const std::vector<bool> expected = Expected(x, y, digit);
        EXPECT_EQ(Ink(canvas, x, y), expected) << what;
        // Without this check a digit that printed nothing would match an empty cell and the test
        // would pass.
        if (digit) {
            EXPECT_NE(std::count(expected.begin(), expected.end(), true), 0) << what;
        }
    }

    Store store;
    Canvas canvas;
    // Half the width and half the height of a digit in grid units; a digit cell is therefore 2 * w
    // by 2 * h.
    double w = 0, h = 0;
};

TEST_F(AxisDigits, ColumnsShowHundredsTensAndUnitsStacked)
{
    // A null entry is a place left blank. Column 105 shows just its 5, while 110 shows all its
    // digits and 20 has no leading zero.
    struct Row {
        int column;
        const char* hundreds;
        const char* tens;
        const char* units;
    } rows[] = {{100, "1", "0", "0"}, {105, nullptr, nullptr, "5"}, {110, "1", "1", "0"}, {20, nullptr, "2", "0"}};
    const double gh = store.GridHeight;
    for (const Row& r : rows) {
        // Starting half a digit to the left centres the stack on its grid line. Each step of 2 * h
        // is one digit, so the units above the field, starting at -2 * h, end at its edge.
        const double x = r.column - w;
        const std::string name = "column " + std::to_string(r.column);
        // Above the field, hundreds on top; below it, hundreds next to the field.
        ExpectCell(x, -6 * h, r.hundreds, name + " hundreds above");
        ExpectCell(x, -4 * h, r.tens, name + " tens above");
        ExpectCell(x, -2 * h, r.units, name + " units above");
        ExpectCell(x, gh, r.hundreds, name + " hundreds below");
        ExpectCell(x, gh + 2 * h, r.tens, name + " tens below");
        ExpectCell(x, gh + 4 * h, r.units, name + " units below");
    }
    // Column 0 is centred on the left border, so its cell starts at -w, and its single digit
    // stands in the units place.
    ExpectCell(-w, -2 * h, "0", "column 0 above");
    ExpectCell(-w, gh + 4 * h, "0", "column 0 below");
}

TEST_F(AxisDigits, RowsShowHundredsTensAndUnitsSideBySide)
{
    struct Row {
        int row;
        const char* hundreds;
        const char* tens;
        const char* units;
    } rows[] = {{110, "1", "1", "0"}, {105, nullptr, nullptr, "5"}};
    const double gw = store.GridWidth;
    for (const Row& r : rows) {
        // Centres the digits vertically on the row's line. On the left the units cell spans -4 * w
        // to -2 * w, leaving one digit's width before the field; on the right the hundreds cell
        // starts directly at the field's edge.
        const double y = r.row - h;
        const std::string name = "row " + std::to_string(r.row);
        ExpectCell(-8 * w, y, r.hundreds, name + " hundreds left");
        ExpectCell(-6 * w, y, r.tens, name + " tens left");
        ExpectCell(-4 * w, y, r.units, name + " units left");
        ExpectCell(gw, y, r.hundreds, name + " hundreds right");
        ExpectCell(gw + 2 * w, y, r.tens, name + " tens right");
        ExpectCell(gw + 4 * w, y, r.units, name + " units right");
    }
}

// Head symbols on a 20 × 20 field at 10 pixels; the head at (10, 10) with
// radius 5: which points of the picture the blue symbol passes.
struct SymbolRow {
    const char* name;
    HeadShape shape;
    // Points in grid units on the whole field, not offsets from the head. Those in off need only
    // differ from the symbol colour, so other drawing there does no harm.
    std::vector<PointS> on;
    std::vector<PointS> off;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const SymbolRow& row, std::ostream* os)
{
    *os << row.name;
}

class HeadSymbols : public ::testing::TestWithParam<SymbolRow> {};

// The grid base is left out, so the symbol is the only thing drawn. Scale, persistence and colour
// are set beforehand because DrawHeadSymbol is handed just the canvas, the shape, a 1 and the
// position; with that 1, a radius of 5 reaches 5 divisions.
TEST_P(HeadSymbols, DrawTheirShapeTurnedClockwise)
{
    const SymbolRow& row = GetParam();
    Store store = GridStore(20, 20, 10);
    Canvas canvas;
    SizeGridPicture(store, GridViewOf(store), canvas);
    canvas.SetPersistent(true);
    ApplyGridScale(store, GridViewOf(store), canvas);
    canvas.SetColour(HeadSymbolColour);
    DrawHeadSymbol(canvas, row.shape, 1, 10, 10);
    for (const PointS& p : row.on)
        EXPECT_EQ(canvas.ColourAt(p.X, p.Y).value_or(0), HeadSymbolColour) << p.X << "," << p.Y;
    for (const PointS& p : row.off)
        EXPECT_NE(canvas.ColourAt(p.X, p.Y).value_or(0), HeadSymbolColour) << p.X << "," << p.Y;
}

namespace {
// Reorders the arguments: in HeadShape the rotation precedes the angles, and the two zeros are the
// far extents, which the strip rows fill in.
HeadShape Arc(Slot slot, float start, float end, float rotation, float radius = 5)
{
    return HeadShape{slot, rotation, start, end, 0, 0, radius};
}
} // namespace

// Strip rows put their near extents where arcs have start and end angles. For StripTurned90, (-1,
// -2) becomes (2, -1) and (3, 4) becomes (-4, 3), which added to (10, 10) gives the corners (12,
// 9) and (6, 13). The names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Slots, HeadSymbols,
    ::testing::Values(
        // Quarter, slot default: the quadrant right of and below the head.
        SymbolRow{"Quarter",
                  Arc(Slot::QuarterCircle, -1.5f * PiValue, -2 * PiValue, 0),
                  {{12.5f, 10}, {10, 12.5f}, {15, 10}, {10, 15}},
                  {{7.5f, 10}, {10, 7.5f}, {5, 10}, {10, 5}}},
        // Turned 90° clockwise: now below and left of the head.
        SymbolRow{"QuarterTurned90",
                  Arc(Slot::QuarterCircle, -1.5f * PiValue, -2 * PiValue, 90),
                  {{10, 12.5f}, {7.5f, 10}, {5, 10}},
                  {{12.5f, 10}, {10, 7.5f}, {15, 10}}},
        // Half: the lower half, its diameter across.
        SymbolRow{"Half",
                  Arc(Slot::HalfCircle, -PiValue, -2 * PiValue, 0),
                  {{7.5f, 10}, {12.5f, 10}, {10, 15}},
                  {{10, 5}, {10, 12.5f}}},
        // Full circle: whatever the rotation, no radius line.
        SymbolRow{"Full",
                  Arc(Slot::FullCircle, 0, 2 * PiValue, 45),
                  {{15, 10}, {5, 10}, {10, 5}, {10, 15}},
                  {{12.5f, 10}, {10, 12.5f}}},
        // No radius: nothing for the arc slots.
        SymbolRow{"ZeroRadius", Arc(Slot::PartCircle, -PiValue, -2 * PiValue, 0, 0), {}, {{10, 15}, {12.5f, 10}}},
        // Strip: near extents (-1, -2), far (3, 4), not turned: the box (9, 8)-(13, 14).
        SymbolRow{"Strip",
                  HeadShape{Slot::HalfStrip, 0, -1, -2, 3, 4, 0},
                  {{9, 11}, {13, 11}, {11, 8}, {11, 14}},
                  {{11, 11}, {8, 11}, {14, 11}}},
        // The same strip turned 90° clockwise: (dx, dy) becomes (-dy, dx): box (6, 9)-(12, 13).
        SymbolRow{"StripTurned90",
                  HeadShape{Slot::FullStrip, 90, -1, -2, 3, 4, 0},
                  {{6, 11}, {12, 11}, {9, 9}, {9, 13}},
                  {{13, 11}, {11, 8}, {9, 11}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Heads, DrawnInBlueWithAGreenCentreDisc)
{
    Store store = GridStore(20, 20, 10);
    store.Heads.resize(2);
    store.Heads[0].X = 5;
    store.Heads[0].Y = 5;
    store.Heads[0].Slot = Slot::FullCircle;
    store.Heads[0].Radius = 6;
    // The unit length divides radii and extents but not positions: the first head stays at (5, 5),
    // and the second one's extents of ±2 become ±1 division.
    store.UnitLength = 2; // so the radius is 3 divisions
    store.Heads[1].X = 15;
    store.Heads[1].Y = 15;
    store.Heads[1].Slot = Slot::HalfStrip;
    store.Heads[1].StartAngle = -2;
    store.Heads[1].EndAngle = -2;
    store.Heads[1].FarX = 2;
    store.Heads[1].FarY = 2;
    Canvas canvas;
    SizeGridPicture(store, GridViewOf(store), canvas);
    DrawGridBase(store, GridViewOf(store), canvas);
    // Heads go on after the base, since (8, 5) and (14, 15.5) lie on grid lines and must still
    // show the symbol colour.
    DrawHeads(store, GridViewOf(store), canvas);

    EXPECT_TRUE(canvas.Persistent());
    EXPECT_EQ(canvas.GetDrawStyle(), DrawStyle::Dotted);
    EXPECT_EQ(canvas.ColourAt(5, 5).value_or(0), HeadMarkerColour);
    // 0.3 divisions is about 3 pixels, so the marker has to be a disc and not a single point.
    EXPECT_EQ(canvas.ColourAt(5.3, 5).value_or(0), HeadMarkerColour);
    EXPECT_EQ(canvas.ColourAt(8, 5).value_or(0), HeadSymbolColour); // radius 6 / 2 = 3 divisions
    EXPECT_EQ(canvas.ColourAt(15, 15).value_or(0), HeadMarkerColour);
    EXPECT_EQ(canvas.ColourAt(14, 15.5).value_or(0), HeadSymbolColour); // strip side at x = 15 - 2 / 2
    EXPECT_EQ(canvas.ColourAt(5.5, 10.5).value_or(0), FieldColour);
}
