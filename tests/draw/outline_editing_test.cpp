/*
 * Drives outline drawing, rubber lines, snapping and clamping directly on a store and a canvas,
 * with no window. The outline tests send points and take-backs through the editing functions, then
 * compare the polygon list, the open outline and sampled pixels with the expected ones. The same
 * store and canvas pass through each step, so a step starts from what the previous ones left. The
 * snapping tests call plain functions on numbers, and the clamping test needs just a store with a
 * grid size and a snapping step.
 */
#include "draw/outline_editing.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "editing/placement.h"
#include "tests/scripted_host.h"

namespace {

// qRgb sets alpha to 255, so comparing these with a sampled pixel requires an opaque pixel as well
// as equal red, green and blue.
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGridLine = qRgb(0xC0, 0xC0, 0xC0);

// A 10 × 10 field at 10 pixels per division, drawn as New leaves it.
struct Field {
    Store store;
    Canvas canvas;
    ScriptedHost host;

    // The picture is sized before the base is drawn on it. The canvas is then left on its
    // temporary layer, the state that the parameterised test checks for after each step.
    Field()
    {
        store.GridWidth = store.GridHeight = 10;
        store.LayoutWidth = store.LayoutHeight = 10;
        store.CellPixels = 10;
        SizeGridPicture(store, GridViewOf(store), canvas);
        DrawGridBase(store, GridViewOf(store), canvas);
        canvas.SetPersistent(false);
    }
};

struct Step {
    bool back = false; // right button: take back
    float x = 0;
    float y = 0;
};
Step Add(float x, float y)
{
    return Step{false, x, y};
}
// The coordinates are placeholders: a take-back passes no position to the editing function.
const Step Back{true, 0, 0};

struct ColourAt {
    float x = 0;
    float y = 0;
    QRgb colour = 0;
};

// In an expected polygon the vertices come first, then the point that closed it, then the tool it
// was drawn with. Sample positions are in grid units, so {7, 6} is the middle of a segment from
// (8, 6) to (6, 6).
struct OutlineCase {
    std::string name;
    int tool = 0;
    std::vector<Step> steps;
    std::vector<Polygon> polygons; // expected
    // Compared with both the outline point list and the current polygon, which must stay equally
    // long; closing an outline brings both to 0.
    int outlineCount = 0;
    bool outlineOpen = false;
    std::vector<ColourAt> picture; // colours of the persistent image afterwards
};

// GoogleTest finds this overload by argument type, so a failing case is reported by name rather
// than as a dump of its bytes.
void PrintTo(const OutlineCase& c, std::ostream* os)
{
    *os << c.name;
}

const PointS P{1, 1}, Q{6, 1}, R{1, 6}, S{6, 6};

std::vector<OutlineCase> OutlineCases()
{
    // Where a Back follows seven Adds, the first four Adds close the triangle and the other three
    // leave an open outline. One Back leaves two open points; four Backs use up the three points
    // and then remove the whole triangle, leaving an empty list.
    return {
        {"TriangleClosedOnFirstVertex",
         0,
         {Add(1, 1), Add(6, 1), Add(1, 6), Add(1, 1)},
         {Polygon{{P, Q, R}, P, 0}},
         0,
         false,
         // Filled grey inside, the field white beyond the long side.
         {{2.5f, 2.5f, kGrey}, {5.5f, 5.5f, kWhite}}},
        {"ClosingOnSecondVertexKeepsTheFirst",
         2,
         {Add(1, 1), Add(6, 1), Add(6, 6), Add(1, 6), Add(6, 1)},
         {Polygon{{P, Q, S, R}, Q, 2}},
         0,
         false,
         // Non-filled: the inside stays white. The border is the pixel
         // polygon, just left of the grid line x = 6 at this size.
         {{2.5f, 2.5f, kWhite}, {5.9f, 3.5f, kBlack}}},
        {"SamePointTwiceClosesOneVertexPolygon",
         1,
         {Add(2, 3), Add(2, 3)},
         {Polygon{{PointS{2, 3}}, PointS{2, 3}, 1}},
         0,
         false,
         {}},
        {"RightButtonLeavesTwoPointsOpen",
         0,
         {Add(1, 1), Add(6, 1), Add(1, 6), Add(1, 1), Add(6, 6), Add(8, 6), Add(8, 8), Back},
         {Polygon{{P, Q, R}, P, 0}},
         2,
         true,
         // The taken-back segment is gone; the kept one and the polygon stay.
         {{7, 6, kBlack}, {8, 7, kGridLine}, {2.5f, 2.5f, kGrey}}},
        {"RightButtonSequenceBackToEmptyList",
         0,
         {Add(1, 1), Add(6, 1), Add(1, 6), Add(1, 1), Add(6, 6), Add(8, 6), Add(8, 8), Back, Back, Back, Back},
         {},
         0,
         false,
         {{2.5f, 2.5f, kWhite}, {3.5f, 1, kGridLine}, {7, 6, kGridLine}}},
        {"NothingToTakeBack", 0, {Back}, {}, 0, false, {{2.5f, 2.5f, kWhite}}},
        {"PolygonToolDrawsGreySegments",
         1,
         {Add(1, 1), Add(6, 1), Add(6, 6)},
         {},
         3,
         true,
         {{3.5f, 1, kGrey}, {6, 3.5f, kGrey}}},
        {"BorderedToolDrawsBlackSegments", 0, {Add(1, 1), Add(6, 1)}, {}, 2, true, {{3.5f, 1, kBlack}}},
    };
}

class OutlineEditing : public ::testing::TestWithParam<OutlineCase> {};

// Each case gets a fresh field, so no polygon or pixel carries over between cases.
TEST_P(OutlineEditing, StoresAndDrawsWhatTheStepsMake)
{
    const OutlineCase& c = GetParam();
    Field f;
    for (const Step& s : c.steps) {
        if (s.back)
            TakeBackOutline(f.store, GridViewOf(f.store), f.canvas, f.host, c.tool);
        else
            AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, s.x, s.y, c.tool);
        EXPECT_FALSE(f.canvas.Persistent()) << "editing leaves the temporary layer in use";
    }

    EXPECT_EQ(f.store.Polygons, c.polygons);
    EXPECT_EQ(f.store.PolygonListEnd, std::vector<PointS>{PointS{}}) << "the spare element ends the list";
    // std::ssize gives a signed size, which compares with the int count without a signed/unsigned
    // mismatch.
    EXPECT_EQ(std::ssize(f.store.OutlinePoints), c.outlineCount);
    EXPECT_EQ(f.store.OutlineOpen, c.outlineOpen);
    EXPECT_EQ(f.store.CurrentPolygon.size(), static_cast<std::size_t>(c.outlineCount));
    EXPECT_EQ(f.host.busyDepth, 0);
    // Comparing with a filled optional makes a position that yields no colour fail instead of
    // passing as some default.
    for (const ColourAt& at : c.picture)
        EXPECT_EQ(f.canvas.ColourAt(at.x, at.y), std::optional<QRgb>(at.colour)) << "at " << at.x << ", " << at.y;
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Outlines, OutlineEditing, ::testing::ValuesIn(OutlineCases()),
                         [](const auto& info) { return info.param.name; });

TEST(OutlineEditing, AddingReportsStartSegmentAndClose)
{
    Field f;
    EXPECT_EQ(AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 1, 1, 0), OutlineStep::Started);
    EXPECT_EQ(AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 4, 1, 0), OutlineStep::Added);
    EXPECT_EQ(AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 4, 4, 0), OutlineStep::Added);
    // Repeating the starting point (1, 1) closes the outline. The open list is emptied by this,
    // which is why exactly two points are expected after the next two calls.
    EXPECT_EQ(AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 1, 1, 0), OutlineStep::Closed);
    // The continuation flags: 0 for the point that starts an outline, set after it.
    EXPECT_EQ(AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 7, 7, 0), OutlineStep::Started);
    AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 8, 7, 0);
    // An assertion that stops the test, because the lines below index both elements.
    ASSERT_EQ(f.store.OutlinePoints.size(), 2u);
    EXPECT_EQ(f.store.OutlinePoints[0], (OutlinePoint{7, 7, false}));
    EXPECT_EQ(f.store.OutlinePoints[1], (OutlinePoint{8, 7, true}));
}

TEST(OutlineEditing, RubberLineIsDrawnOnTheTemporaryLayerOnly)
{
    Field f;
    AddOutlinePoint(f.store, GridViewOf(f.store), f.canvas, 2.5f, 2.5f, 0);
    DrawRubberLine(f.store, f.canvas, 2.5f, 8.5f, 0);
    // Halfway along the vertical line from (2.5, 2.5) to (2.5, 8.5). Both coordinates lie between
    // grid lines, so the persistent image is white here unless the rubber line leaks into it.
    const QPoint mid = f.canvas.ToDevice(2.5, 5.5);
    EXPECT_NE(qAlpha(f.canvas.Overlay().pixel(mid)), 0);
    EXPECT_EQ(f.canvas.ColourAt(2.5, 5.5), std::optional<QRgb>(kWhite));
    // The next move replaces it.
    DrawRubberLine(f.store, f.canvas, 8.5f, 2.5f, 0);
    // The second line runs horizontally to (8.5, 2.5) and misses this pixel, so alpha 0 shows that
    // the first line was erased.
    EXPECT_EQ(qAlpha(f.canvas.Overlay().pixel(mid)), 0);
}

// ---- Snapping and clamping ------------------------------------------------------

struct SnapCase {
    std::string name;
    bool preview = false; // the mouse-move rule instead of the press rule
    float step = 1;
    float v = 0;
    float expected = 0;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const SnapCase& row, std::ostream* os)
{
    *os << row.name;
}

class Snapping : public ::testing::TestWithParam<SnapCase> {};

TEST_P(Snapping, SnapsToTheStep)
{
    const SnapCase& c = GetParam();
    const float snapped = c.preview ? SnapPreview(c.step, c.v) : SnapPosition(c.step, c.v);
    // Tenths have no exact binary form, so the comparison allows a few units in the last place.
    EXPECT_FLOAT_EQ(snapped, c.expected);
}

// At a step of 0.5 the press rule gives 3.5 from 3.25 up to but not including 3.75. The preview
// differs at the lower edge: 3.25 shows 3, while 3.75 gives 4 under both rules. Ties also depend
// on the step: 2.5 goes down to 2 at step 1, but 3.25 goes up to 3.3 at step 0.1.
INSTANTIATE_TEST_SUITE_P(Steps, Snapping,
                         ::testing::Values(SnapCase{"Whole_HalfGoesToEvenDown", false, 1, 2.5f, 2},
                                           SnapCase{"Whole_HalfGoesToEvenUp", false, 1, 3.5f, 4},
                                           SnapCase{"Whole_Nearest", false, 1, 6.49f, 6},
                                           SnapCase{"Half_ThreeTenthsGiveHalf", false, 0.5f, 3.26f, 3.5f},
                                           SnapCase{"Half_TwoTenthsGiveWhole", false, 0.5f, 3.2f, 3},
                                           SnapCase{"Half_EightTenthsGiveNextWhole", false, 0.5f, 3.78f, 4},
                                           SnapCase{"Half_QuarterRoundsUpToHalf", false, 0.5f, 3.25f, 3.5f},
                                           SnapCase{"Half_SevenTenthsGiveHalf", false, 0.5f, 3.74f, 3.5f},
                                           SnapCase{"Half_ThreeQuartersGiveNextWhole", false, 0.5f, 3.75f, 4},
                                           SnapCase{"Tenth_HalfAwayFromZero", false, 0.1f, 3.25f, 3.3f},
                                           SnapCase{"Tenth_Nearest", false, 0.1f, 3.24f, 3.2f},
                                           SnapCase{"Preview_HalfAtQuarterShowsWhole", true, 0.5f, 3.25f, 3},
                                           SnapCase{"Preview_HalfAboveQuarter", true, 0.5f, 3.26f, 3.5f},
                                           SnapCase{"Preview_HalfAtThreeQuartersShowsNext", true, 0.5f, 3.75f, 4},
                                           SnapCase{"Preview_WholeHalfToEven", true, 1, 2.5f, 2},
                                           SnapCase{"Preview_Tenth", true, 0.1f, 1.25f, 1.3f}),
                         [](const auto& info) { return info.param.name; });

// Width and height differ so that swapped axis limits would show: 12.3 must end on 10 and 9.6 on
// 8.
TEST(Placement, ClampsOntoTheField)
{
    Store store;
    store.GridWidth = 10;
    store.GridHeight = 8;
    struct Row {
        float x, y, snap, ex, ey;
    };
    const Row rows[] = {
        {12.3f, 9.6f, 1, 10, 8}, // right of and below the field: on its edges
        {-0.6f, -2.2f, 1, 0, 0}, // left of and above: on 0
        {9.9f, 7.74f, 0.5f, 10, 7.5f},
        {4.04f, 3.06f, 0.1f, 4, 3.1f},
    };
    for (const Row& r : rows) {
        store.SnapStep = r.snap;
        // SnapAndClamp changes its arguments in place, so it works on copies and the row's own
        // input can label a failure.
        float x = r.x, y = r.y;
        SnapAndClamp(store, x, y);
        EXPECT_FLOAT_EQ(x, r.ex) << r.x;
        EXPECT_FLOAT_EQ(y, r.ey) << r.y;
    }
}

} // namespace
