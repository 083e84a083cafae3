#include "draw/area.h"

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/layout_file.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/outline_editing.h"

namespace {

Store FieldStore(int width, int height, int cellPixels)
{
    Store store;
    store.GridWidth = static_cast<std::int16_t>(width);
    store.GridHeight = static_cast<std::int16_t>(height);
    store.CellPixels = static_cast<std::int16_t>(cellPixels);
    return store;
}

// Appends a closed polygon to the list as the outline tools store it.
void AddPolygon(Store& store, std::vector<PointS> vertices, int style)
{
    const PointS closing = vertices.front();
    store.Polygons.push_back(Polygon{std::move(vertices), closing, static_cast<float>(style)});
}

std::vector<PointS> Rectangle(float x1, float y1, float x2, float y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

void DetermineArea(Store& store)
{
    Canvas canvas;
    RenderAreaPicture(store, GridViewOf(store), canvas);
    EXPECT_FALSE(canvas.Persistent());
    DetermineAreaFromPicture(store, canvas);
}

// The grid points left outside, 0..GridWidth × 0..GridHeight.
std::vector<std::pair<int, int>> OutsidePoints(const Store& store)
{
    std::vector<std::pair<int, int>> out;
    for (int j = 0; j <= store.GridHeight; ++j)
        for (int i = 0; i <= store.GridWidth; ++i)
            if (store.AppRate(i, j) == -1)
                out.emplace_back(i, j);
    return out;
}

} // namespace

class AreaAtPointSize : public ::testing::TestWithParam<int> {};

TEST_P(AreaAtPointSize, FieldWithoutOutlinesIsInsideAndTheRingOutside)
{
    Store store = FieldStore(12, 9, GetParam());
    DetermineArea(store);
    ASSERT_EQ(store.AppRate.FirstLow(), -1);
    ASSERT_EQ(store.AppRate.FirstHigh(), 13);
    ASSERT_EQ(store.AppRate.SecondLow(), -1);
    ASSERT_EQ(store.AppRate.SecondHigh(), 10);
    for (int i = -1; i <= 13; ++i)
        for (int j = -1; j <= 10; ++j) {
            const bool ring = i == -1 || j == -1 || i == 13 || j == 10;
            EXPECT_EQ(store.AppRate(i, j), ring ? -1 : 0) << i << "," << j;
        }
}

TEST_P(AreaAtPointSize, FilledPolygonExcludesTheDivisionsItCovers)
{
    // Divisions 3..5 across and 2..3 down lie under the polygon: only the
    // points strictly inside it lose all four of their divisions.
    for (int style : {0, 1, 7}) {
        Store store = FieldStore(10, 8, GetParam());
        AddPolygon(store, Rectangle(3, 2, 6, 4), style);
        DetermineArea(store);
        const std::vector<std::pair<int, int>> expected = {{4, 3}, {5, 3}};
        EXPECT_EQ(OutsidePoints(store), expected) << "style " << style;
        // A corner shared with an inside division stays inside.
        EXPECT_EQ(store.AppRate(3, 2), 0);
        EXPECT_EQ(store.AppRate(6, 4), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PointSizes, AreaAtPointSize, ::testing::Values(6, 7, 10, 13, 14, 15),
                         [](const auto& info) { return "p" + std::to_string(info.param); });

TEST(Area, NonFilledPolygonExcludesNothing)
{
    struct Row {
        const char* name;
        void (*build)(Store&);
    } rows[] = {
        {"non-filled", [](Store& s) { AddPolygon(s, Rectangle(2, 2, 7, 6), 2); }},
        // The stored style is rounded: 2.4 is non-filled too.
        {"style 2.4",
         [](Store& s) {
             AddPolygon(s, Rectangle(2, 2, 7, 6), 2);
             s.Polygons[0].Style = 2.4f;
         }},
    };
    for (const Row& r : rows) {
        Store store = FieldStore(10, 8, 10);
        r.build(store);
        DetermineArea(store);
        EXPECT_TRUE(OutsidePoints(store).empty()) << r.name;
    }
}

TEST(Area, TwoPolygonsAndAnOpenOutline)
{
    Store store = FieldStore(16, 10, 10);
    AddPolygon(store, Rectangle(1, 1, 3, 3), 0);
    AddPolygon(store, {{8, 2}, {12, 2}, {12, 6}}, 1); // a triangle
    DetermineArea(store);
    const std::vector<std::pair<int, int>> outside = OutsidePoints(store);
    // The square's single inner point, and the triangle's points whose four
    // divisions all have their centres under it.
    EXPECT_NE(std::find(outside.begin(), outside.end(), std::make_pair(2, 2)), outside.end());
    EXPECT_NE(std::find(outside.begin(), outside.end(), std::make_pair(11, 3)), outside.end());
    EXPECT_EQ(std::find(outside.begin(), outside.end(), std::make_pair(9, 4)), outside.end());
    EXPECT_EQ(store.AppRate(14, 8), 0);
}

// The window and velmora-cli find the same irrigated area for a layout: the
// window draws the outlines point by point as they are clicked, velmora-cli
// draws them from the layout file, and both read the same pixels back.
namespace {

struct ClickedOutline {
    std::vector<PointS> vertices; // closed by clicking the first one again
    int style = 0;
};

struct AreaLayout {
    std::string name;
    int width = 10, height = 10, cellPixels = 10;
    std::vector<ClickedOutline> outlines;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const AreaLayout& row, std::ostream* os)
{
    *os << row.name;
}

// The window's path: New leaves the grid base drawn at the dialog's point
// size, then every click adds an outline point (grid_editing).
Store DrawnInTheWindow(const AreaLayout& l)
{
    Store store;
    store.GridWidth = store.LayoutWidth = static_cast<std::int16_t>(l.width);
    store.GridHeight = store.LayoutHeight = static_cast<std::int16_t>(l.height);
    store.CellPixels = store.SavedCellPixels = static_cast<std::int16_t>(l.cellPixels);
    Canvas canvas;
    SizeGridPicture(store, GridViewOf(store), canvas);
    DrawGridBase(store, GridViewOf(store), canvas);
    canvas.SetPersistent(false);
    for (const ClickedOutline& o : l.outlines) {
        for (const PointS& p : o.vertices)
            AddOutlinePoint(store, GridViewOf(store), canvas, p.X, p.Y, o.style);
        AddOutlinePoint(store, GridViewOf(store), canvas, o.vertices.front().X, o.vertices.front().Y, o.style);
    }
    ApplyGridScale(store, GridViewOf(store), canvas);
    DetermineAreaFromPicture(store, canvas);
    return store;
}

// velmora-cli's path: the saved layout read into a fresh store, drawn by RenderAreaPicture.
Store DrawnByTheCommandLine(const Store& saved)
{
    Store store;
    ApplyLayout(store, ParseLayoutText(LayoutFileText(LayoutFromStore(saved))));
    Canvas canvas;
    RenderAreaPicture(store, GridViewOf(store), canvas);
    DetermineAreaFromPicture(store, canvas);
    return store;
}

std::vector<AreaLayout> SlantedLayouts()
{
    // The smallest layout on which the two once disagreed, at (7, 0) and (8, 0).
    std::vector<AreaLayout> layouts{{"SmallestTriangle", 10, 10, 10, {{{{7, 2}, {9, 0}, {2, 2}}, 0}}}};
    std::mt19937 rng(8);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 40; ++n) {
        AreaLayout l{"Random" + std::to_string(n), pick(5, 60), pick(5, 60), pick(6, 15), {}};
        for (int k = pick(1, 3); k > 0; --k) {
            ClickedOutline o;
            o.style = pick(0, 1);
            for (int v = pick(3, 5); v > 0; --v)
                o.vertices.push_back(
                    PointS{static_cast<float>(pick(0, l.width)), static_cast<float>(pick(0, l.height))});
            l.outlines.push_back(o);
        }
        layouts.push_back(l);
    }
    return layouts;
}

} // namespace

class AreaAgreement : public ::testing::TestWithParam<AreaLayout> {};

TEST_P(AreaAgreement, WindowAndCommandLineFindTheSameArea)
{
    const AreaLayout& l = GetParam();
    const Store window = DrawnInTheWindow(l);
    ASSERT_EQ(window.Polygons.size(), l.outlines.size());
    const Store cli = DrawnByTheCommandLine(window);
    for (int j = -1; j <= l.height + 1; ++j)
        for (int i = -1; i <= l.width + 1; ++i)
            ASSERT_EQ(window.AppRate(i, j), cli.AppRate(i, j)) << "point " << i << "," << j;
    // The area as a function of the layout alone is the same.
    EXPECT_EQ(IrrigatedAreaOf(window.LayoutValue()), window.AppRate);
}

INSTANTIATE_TEST_SUITE_P(SlantedOutlines, AreaAgreement, ::testing::ValuesIn(SlantedLayouts()),
                         [](const auto& info) { return info.param.name; });
