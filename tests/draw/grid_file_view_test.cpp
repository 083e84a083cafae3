#include "draw/grid_file_view.h"

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/profile_prep.h"
#include "draw/canvas.h"

namespace {

// A grid as a file gives it: values at 1..rows × 1..cols inside a ring of zeros,
// the head where the 9999 stands (or as stated for codes 0 and 9).
SprinklerGrid MakeGrid(std::initializer_list<std::initializer_list<float>> rows, std::string code, float headRow = 0,
                       float headCol = 0)
{
    SprinklerGrid g;
    g.DataRows = static_cast<std::int16_t>(rows.size());
    g.DataCols = static_cast<std::int16_t>(rows.begin()->size());
    g.DataCode = std::move(code);
    g.DataGrid.Resize(0, g.DataRows + 1, 0, g.DataCols + 1, 0.0f);
    int i = 1;
    for (const auto& row : rows) {
        int j = 1;
        for (float v : row) {
            g.DataGrid(i, j) = v;
            if (v == 9999) {
                g.HeadRow = static_cast<float>(i);
                g.HeadCol = static_cast<float>(j);
            } else if (v > g.DataMax) {
                g.DataMax = v;
            }
            ++j;
        }
        ++i;
    }
    if (headRow != 0) {
        g.HeadRow = headRow;
        g.HeadCol = headCol;
    }
    return g;
}

// A rows × cols grid of 10s with the marker at the head.
SprinklerGrid FlatGrid(int rows, int cols, int headRow, int headCol)
{
    SprinklerGrid g;
    g.DataRows = static_cast<std::int16_t>(rows);
    g.DataCols = static_cast<std::int16_t>(cols);
    g.DataCode = "1";
    g.DataGrid.Resize(0, rows + 1, 0, cols + 1, 0.0f);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            g.DataGrid(i, j) = 10;
    g.DataGrid(headRow, headCol) = 9999;
    g.HeadRow = static_cast<float>(headRow);
    g.HeadCol = static_cast<float>(headCol);
    g.DataMax = 10;
    return g;
}

struct DoublingCase {
    const char* name;
    SprinklerGrid grid;
    int viewRows, viewCols, headRow, headCol;
    std::vector<std::pair<std::pair<int, int>, float>> cells; // (row, col) → value
};

void PrintTo(const DoublingCase& c, std::ostream* os)
{
    *os << c.name;
}
class DoubleGridTest : public ::testing::TestWithParam<DoublingCase> {};

} // namespace

// The doubled grid: measured values at odd cells, the cells between them the
// means of their neighbours, the marker's neighbours' mean standing in for it
// unless the code states the head, the marker itself kept.
TEST_P(DoubleGridTest, InterpolatesBetweenTheMeasuredPoints)
{
    const DoublingCase& c = GetParam();
    GridFileView view = DoubleGrid(c.grid);
    EXPECT_TRUE(view.Doubled);
    EXPECT_EQ(view.ViewRows, c.viewRows);
    EXPECT_EQ(view.ViewCols, c.viewCols);
    EXPECT_EQ(view.ViewHeadRow, c.headRow);
    EXPECT_EQ(view.ViewHeadCol, c.headCol);
    for (const auto& [cell, value] : c.cells)
        EXPECT_FLOAT_EQ(view.ViewCells(cell.first, cell.second), value)
            << "cell (" << cell.first << ", " << cell.second << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleGridTest,
    ::testing::Values(
        // Stand-in for the marker: (20 + 80 + 40 + 60) / 4 = 50.
        DoublingCase{
            "MarkerInTheMiddle",
            MakeGrid({{10, 20, 30}, {40, 9999, 60}, {70, 80, 90}}, "1"),
            5,
            5,
            3,
            3,
            {{{1, 1}, 10}, {{1, 2}, 15}, {{3, 2}, 45}, {{2, 3}, 35}, {{2, 2}, 30}, {{3, 3}, 9999}, {{5, 5}, 90}}},
        // Codes 0 and 9 state the head; a 9999 in their grid is taken as it stands.
        DoublingCase{"StatedHeadTakesTheMarkerAsAValue",
                     MakeGrid({{10, 20, 30}, {40, 9999, 60}, {70, 80, 90}}, "9", 2, 2),
                     5,
                     5,
                     3,
                     3,
                     {{{3, 2}, 5019.5f}, {{3, 3}, 9999}}},
        // A corner marker has two neighbours: (20 + 40) / 2 = 30.
        DoublingCase{"MarkerInTheCorner",
                     MakeGrid({{9999, 20}, {40, 60}}, " 1"),
                     3,
                     3,
                     1,
                     1,
                     {{{1, 2}, 25}, {{2, 1}, 35}, {{2, 2}, 37.5f}, {{1, 1}, 9999}, {{3, 3}, 60}}}),
    [](const ::testing::TestParamInfo<DoublingCase>& info) { return std::string(info.param.name); });

namespace {
struct ViewSizeCase {
    const char* name;
    int rows, cols, headRow, headCol;
    bool doubled;
    int viewRows, viewCols, side, offsetRow, offsetCol;
};
void PrintTo(const ViewSizeCase& c, std::ostream* os)
{
    *os << c.name;
}
class ViewSizeTest : public ::testing::TestWithParam<ViewSizeCase> {};
} // namespace

// Doubled while the square around the head is at most 28 cells; then squared
// around the head (offsets put the head in the middle of the picture).
TEST_P(ViewSizeTest, DoublesSmallGridsAndSquaresAroundTheHead)
{
    const ViewSizeCase& c = GetParam();
    GridFileView view = MakeGridFileView(FlatGrid(c.rows, c.cols, c.headRow, c.headCol));
    EXPECT_EQ(view.Doubled, c.doubled);
    EXPECT_EQ(view.ViewRows, c.viewRows);
    EXPECT_EQ(view.ViewCols, c.viewCols);
    EXPECT_EQ(view.Side, c.side);
    EXPECT_EQ(view.ViewOffsetRow, c.offsetRow);
    EXPECT_EQ(view.ViewOffsetCol, c.offsetCol);
    EXPECT_EQ(view.PicturePixels(), c.side * 6);
    EXPECT_EQ(view.ViewOffsetRow + view.ViewHeadRow, view.Side / 2) << "head in the middle";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewSizeTest,
                         ::testing::Values(ViewSizeCase{"Ten", 10, 10, 5, 5, true, 19, 19, 20, 1, 1},
                                           ViewSizeCase{"TwentyEightFits", 28, 28, 14, 14, true, 55, 55, 56, 1, 1},
                                           ViewSizeCase{"TwentyNineDoesNot", 29, 29, 15, 15, false, 29, 29, 30, 0, 0},
                                           ViewSizeCase{"Forty", 40, 40, 20, 20, false, 40, 40, 40, 0, 0},
                                           // Head near the top left: the picture grows to keep it central.
                                           ViewSizeCase{"HeadOffCentre", 5, 9, 2, 3, true, 9, 17, 24, 9, 7}),
                         [](const ::testing::TestParamInfo<ViewSizeCase>& info) {
                             return std::string(info.param.name);
                         });

// A turned grid holds values in its row and column 0: the view shows them.
TEST(GridFileView, ShowsATurnedGridsRowAndColumnZero)
{
    SprinklerGrid turned = RotateDataGrid(FlatGrid(31, 31, 16, 16), 45);
    ASSERT_GT(turned.DataGrid(0, 15), 0);
    GridFileView view = MakeGridFileView(turned);
    ASSERT_FALSE(view.Doubled);
    EXPECT_EQ(view.ViewRows, turned.DataRows + 1);
    EXPECT_EQ(view.ViewCells(1, 16), turned.DataGrid(0, 15));
    EXPECT_EQ(view.ViewOffsetRow + view.ViewHeadRow, view.Side / 2);
}

// Each cell is a 6-pixel square (overlapping its neighbours by a pixel) in its
// blue shade; the head red, the largest value pure blue, 0 white.
TEST(GridFileView, DrawsShadesAndTheRedHead)
{
    GridFileView view = MakeGridFileView(MakeGrid({{0, 50, 100}, {100, 9999, 100}, {100, 100, 100}}, "1"));
    Canvas canvas(view.PicturePixels(), view.PicturePixels());
    DrawGridFileView(view, canvas);
    auto centre = [&](int row, int col) {
        return canvas.PixelAt((view.ViewOffsetCol + col) * 6 - 3, (view.ViewOffsetRow + row) * 6 - 3).value_or(0);
    };
    EXPECT_EQ(centre(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(centre(1, 3), qRgb(128, 128, 255)); // half of the largest: 127.5 to the even 128
    EXPECT_EQ(centre(1, 5), qRgb(0, 0, 255));
    EXPECT_EQ(centre(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.Overlay().pixel(view.PicturePixels() / 2, 5), 0u) << "nothing on the temporary layer";
}

namespace {
struct WedgeCase {
    const char* name;
    int angle;
    std::vector<std::pair<int, int>> drawn, clear; // directions (dx, dy) from the head
};
void PrintTo(const WedgeCase& c, std::ostream* os)
{
    *os << c.name;
}
class WedgeTest : public ::testing::TestWithParam<WedgeCase> {};
} // namespace

// The wedge's radii bound the tested arc turned clockwise by the angle: for 270
// degrees at 0 they point right and up; at 90 down and right.
TEST_P(WedgeTest, RadiiBoundTheTestedArcAtTheAngle)
{
    const WedgeCase& c = GetParam();
    GridFileView view = MakeGridFileView(FlatGrid(21, 21, 11, 11));
    Canvas canvas(view.PicturePixels(), view.PicturePixels());
    DrawGridFileView(view, canvas);
    const QImage before = canvas.Image();
    DrawTestedArc(view, c.angle, 270, canvas);
    EXPECT_EQ(canvas.Image(), before) << "the wedge is not persistent";

    const int cx = (view.ViewOffsetCol + view.ViewHeadCol) * 6 - 3;
    const int cy = (view.ViewOffsetRow + view.ViewHeadRow) * 6 - 3;
    const int r = view.PicturePixels() / 2;
    auto inked = [&](std::pair<int, int> d) {
        int n = 0;
        for (int k = r / 4; k < r * 3 / 4; ++k)
            n += qAlpha(canvas.Overlay().pixel(cx + d.first * k, cy + d.second * k)) != 0;
        return n;
    };
    for (auto d : c.drawn)
        EXPECT_GT(inked(d), r / 8) << "radius towards (" << d.first << ", " << d.second << ")";
    for (auto d : c.clear)
        EXPECT_EQ(inked(d), 0) << "nothing towards (" << d.first << ", " << d.second << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, WedgeTest,
                         ::testing::Values(WedgeCase{"AtZero", 0, {{1, 0}, {0, -1}}, {{-1, 0}, {0, 1}}},
                                           WedgeCase{"AtNinety", 90, {{0, 1}, {1, 0}}, {{-1, 0}, {0, -1}}}),
                         [](const ::testing::TestParamInfo<WedgeCase>& info) { return std::string(info.param.name); });

// The dotted circle stands whole inside the picture: where the head's cell
// lies a few pixels off the middle it still shows at the top and the left
// edge, which a circle of half the picture would run past.
TEST(GridFileView, TheWedgesCircleStandsWholeInThePicture)
{
    GridFileView view = MakeGridFileView(FlatGrid(21, 21, 11, 11));
    Canvas canvas(view.PicturePixels(), view.PicturePixels());
    DrawGridFileView(view, canvas);
    DrawTestedArc(view, 0, 270, canvas); // the arc runs round the top, the left and the bottom
    const QImage& overlay = canvas.Overlay();
    const int cx = (view.ViewOffsetCol + view.ViewHeadCol) * 6 - 3;
    const int cy = (view.ViewOffsetRow + view.ViewHeadRow) * 6 - 3;
    auto inkNear = [&](int x0, int y0, int dx, int dy) {
        // Along the line from the edge towards the head, the first few pixels.
        for (int k = 0; k < 6; ++k) {
            const int x = x0 + dx * k;
            const int y = y0 + dy * k;
            for (int across = -3; across <= 3; ++across)
                if (qAlpha(overlay.pixel(dx == 0 ? x + across : x, dy == 0 ? y + across : y)) != 0)
                    return true;
        }
        return false;
    };
    EXPECT_TRUE(inkNear(0, cy, 1, 0)) << "left";
    EXPECT_TRUE(inkNear(cx, 0, 0, 1)) << "top";
}

// A strip test is shown as its strip: the dotted outline of its cells around
// the head, turned with the angle, and no circle round it.
TEST(GridFileView, AStripIsOutlinedAsAStripAndTurns)
{
    GridFileView view = MakeGridFileView(FlatGrid(5, 31, 3, 16));
    const int side = view.PicturePixels();
    const int cx = (view.ViewOffsetCol + view.ViewHeadCol) * 6 - 3;
    const int cy = (view.ViewOffsetRow + view.ViewHeadRow) * 6 - 3;
    const int halfAcross = (view.ViewOffsetRow + view.ViewRows) * 6 - 1 - cy;
    for (const int angle : {0, 90}) {
        SCOPED_TRACE(angle);
        Canvas canvas(side, side);
        DrawGridFileView(view, canvas);
        DrawTestedStrip(view, angle, canvas);
        const QImage& overlay = canvas.Overlay();
        int inked = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (qAlpha(overlay.pixel(x, y)) == 0)
                    continue;
                ++inked;
                // Within the strip's half-width of the head across it, at the angle.
                const int across = angle == 0 ? std::abs(y - cy) : std::abs(x - cx);
                EXPECT_LE(across, halfAcross + 1) << x << ", " << y;
            }
        EXPECT_GT(inked, side) << "the long sides are drawn";
    }
}

TEST(GridFileView, CaptionGivesThePressureInTheUnitsGiven)
{
    SprinklerGrid g = FlatGrid(3, 3, 2, 2);
    g.Profile.Manufacturer = "Demo Rotors";
    g.Profile.Model = "VR30";
    g.Profile.Nozzle = "#5";
    g.Profile.Pressure = "45";
    UnitTable units;
    LoadEnglishUnits(units);
    EXPECT_EQ(GridFileCaption(g, units), "Modify File - Demo Rotors VR30 #5 @ 45.0 psi");
    LoadMetricUnits(units);
    EXPECT_EQ(GridFileCaption(g, units), "Modify File - Demo Rotors VR30 #5 @ 310.3 kPa");
}
