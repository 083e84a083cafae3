/*
 * Checks how outline coordinates become pixels and how finished and open outlines look on the
 * grid. Vertices of finished polygons are computed as whole pixels with a shrink factor, so the
 * tests first pin down that arithmetic and then use the same function to find a border pixel.
 * Drawing tests size the canvas, draw the base and then the outlines, in that order, because the
 * outlines must cover the grid lines beneath them.
 */
#include "draw/outline_drawing.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "draw/grid_drawing.h"

TEST(OutlinePixel, ScalesShiftsAndShrinksRoundingHalvesToEven)
{
    // The pixel is coordinate * cellPixels plus margin * cellPixels, rounded, then reduced by its
    // own product with shrink and rounded again. For the last row, 10 * 7 + 30 = 100 with nothing
    // to shrink.
    struct Row {
        float coordinate;
        std::int16_t cellPixels;
        float margin;
        float shrink;
        int pixel;
    } rows[] = {
        {0, 10, 3, 0, 30},          {5, 10, 3, 0, 80}, {0.25f, 10, 3, 0, 32}, // 32.5 → 32
        {0.35f, 10, 3, 0, 34},                                                // 33.5 → 34
        {5, 10, 3, 0.02f, 78},                                                // 80 − 1.6 = 78.4
        {2, 10, 3, 0.01f, 50},                                                // 50 − 0.5 = 49.5 → 50
        {3, 10, 3, 0.01f, 59},                                                // 60 − 0.6 = 59.4
        {10, 7, 30.0f / 7, 0, 100},
    };
    for (const Row& r : rows)
        EXPECT_EQ(OutlinePixel(r.coordinate, r.cellPixels, r.margin, r.shrink), r.pixel) << r.coordinate;

    try {
        // 5000 * 10 + 30 = 50030 is past the 16-bit limit of 32767. The result is dropped because
        // only the error matters.
        OutlinePixel(5000, 10, 3, 0);
        FAIL() << "no overflow";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrOverflow);
    }
}

// The factors follow the grid and the point size it is drawn at, whatever
// drew the store before: the results view at 6 pixels has its own.
TEST(OutlinePixel, ShrinkFactorsFollowTheGridBeingDrawn)
{
    Store store;
    store.GridWidth = 20;
    store.GridHeight = 10;
    store.CellPixels = 10;
    // Each axis has its own factor, 2 divided by the field's size in pixels: 2 / (20 * 10) across
    // and 2 / (10 * 10) down.
    const OutlineShrink editing = OutlineShrinkOf(store, GridViewOf(store));
    EXPECT_FLOAT_EQ(editing.X, 0.01f);
    EXPECT_FLOAT_EQ(editing.Y, 0.02f);
    EXPECT_EQ(OutlineVertexPixel(store, GridViewOf(store), PointS{20, 10}), QPoint(228, 127)); // 230 − 2.3, 130 − 2.6
    // The view's 6 pixels per division are used here, although the store still says 10. Its margin
    // of 5 divisions again makes 30 pixels.
    const OutlineShrink results = OutlineShrinkOf(store, GridView{6, 5});
    EXPECT_FLOAT_EQ(results.X, 2.0f / 120);
    EXPECT_FLOAT_EQ(results.Y, 2.0f / 60);
    EXPECT_EQ(OutlineVertexPixel(store, GridView{6, 5}, PointS{20, 10}), QPoint(148, 87)); // 150 − 2.5, 90 − 3
    // An empty field yields a factor of 0 in place of a division by zero.
    store.GridWidth = 0;
    EXPECT_EQ(OutlineShrinkOf(store, GridViewOf(store)).X, 0);
}

// One polygon of each style on a 20 × 10 field at 10 pixels.
TEST(Outlines, StylesDrawTheirBorderAndFill)
{
    struct Row {
        int style;
        QRgb border;
        QRgb inside;
    } rows[] = {
        {0, OutlineBlackColour, OutlineGreyColour},
        {1, OutlineGreyColour, OutlineGreyColour},
        {2, OutlineBlackColour, FieldColour},
        {4, OutlineBlackColour, OutlineGreyColour}, // a tool above 2 draws like style 0
    };
    for (const Row& r : rows) {
        Store store;
        store.GridWidth = 20;
        store.GridHeight = 10;
        store.CellPixels = 10;
        // The style is stored as a float after the vertices and a further point, here equal to the
        // first vertex.
        store.Polygons = {Polygon{
            {PointS{2, 2}, PointS{8, 2}, PointS{8, 6}, PointS{2, 6}}, PointS{2, 2}, static_cast<float>(r.style)}};
        Canvas canvas;
        SizeGridPicture(store, GridViewOf(store), canvas);
        DrawGridBase(store, GridViewOf(store), canvas);
        DrawOutlines(store, GridViewOf(store), canvas);

        // The border is looked up by computed pixel, not through the scale, because the two can
        // differ by a pixel. The corner is (50, 49), and 20 pixels to its right is still on the
        // top edge, which ends at 109.
        const QPoint corner = OutlineVertexPixel(store, GridViewOf(store), PointS{2, 2});
        EXPECT_EQ(canvas.PixelAt(corner.x() + 20, corner.y()).value_or(0), r.border) << r.style;
        // Probes at half divisions miss the grid lines, so an unfilled polygon shows plain field
        // colour. The next point, at x = 10.5, is beyond the right edge at 8.
        EXPECT_EQ(canvas.ColourAt(5.5, 4.5).value_or(0), r.inside) << r.style;
        EXPECT_EQ(canvas.ColourAt(10.5, 4.5).value_or(0), FieldColour) << r.style;
        EXPECT_TRUE(canvas.Persistent());
        // Whatever the style, the canvas is left with the same pen and fill settings, so one
        // outline's style does not carry over into later drawing.
        EXPECT_EQ(canvas.LineWidth(), 1);
        EXPECT_EQ(canvas.GetDrawStyle(), DrawStyle::Dotted);
        EXPECT_EQ(canvas.GetFillStyle(), FillStyle::Transparent);
    }
}

// The tool is passed as the last argument, since an open outline has no stored style as a polygon
// has.
TEST(Outlines, OpenOutlineSegmentsFollowTheTool)
{
    for (int tool : {0, 1, 2}) {
        Store store;
        store.GridWidth = 20;
        store.GridHeight = 10;
        store.CellPixels = 10;
        // Three points of an open outline: (2, 2) → (10, 2) → (10, 8).
        store.OutlinePoints = {{2, 2, false}, {10, 2, true}, {10, 8, true}};
        store.OutlineOpen = true;
        Canvas canvas;
        SizeGridPicture(store, GridViewOf(store), canvas);
        DrawGridBase(store, GridViewOf(store), canvas);
        DrawOutlines(store, GridViewOf(store), canvas, tool);

        const QRgb expected = tool == 1 ? OutlineGreyColour : OutlineBlackColour;
        // Both segments run along grid lines, so these two probes also show that the outline
        // covers them. The third point is off both segments and must stay field colour.
        EXPECT_EQ(canvas.ColourAt(6.5, 2).value_or(0), expected) << tool;
        EXPECT_EQ(canvas.ColourAt(10, 5.5).value_or(0), expected) << tool;
        EXPECT_EQ(canvas.ColourAt(6.5, 5.5).value_or(0), FieldColour) << tool;
    }
}
