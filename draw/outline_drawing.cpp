/*
 * Draws the area outlines in two ways: closed polygons as one polygon call in picture pixels, the
 * open outline as separate lines in grid coordinates. A polygon vertex becomes a pixel through
 * OutlinePixel, with factors that OutlineShrinkOf takes from the grid size and the view's cell
 * size. DrawOutlines sets the grid scale first, then draws the polygons, and the open outline last
 * so that it lies on top.
 */
#include "draw/outline_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numtext.h"
#include "draw/grid_drawing.h"

QRgb OutlineBorderColour(int style)
{
    return style == 1 ? OutlineGreyColour : OutlineBlackColour;
}

bool OutlineFilled(int style)
{
    return style != 2;
}

std::int16_t OutlinePixel(float coordinate, std::int16_t cellPixels, float marginCells, float shrink)
{
    // Single precision throughout, as the stored vertices are singles.
    const float p = static_cast<float>(cellPixels);
    // The first rounding comes before the shrink, so the order matters. With 20-pixel cells, a
    // margin of 1 and a grid 20 wide, the shrink is 2 / 400 = 0.005; coordinate 10 gives 220, then
    // 220 - 1.1 = 218.9, so pixel 219.
    const std::int16_t q = ToInt16(coordinate * p + marginCells * p);
    const float qf = static_cast<float>(q);
    return ToInt16(qf - qf * shrink);
}

OutlineShrink OutlineShrinkOf(const Layout& store, const GridView& view)
{
    const float p = static_cast<float>(view.CellPixels);
    const float across = static_cast<float>(store.GridWidth) * p;
    const float down = static_cast<float>(store.GridHeight) * p;
    return OutlineShrink{across != 0 ? 2.0f / across : 0.0f, down != 0 ? 2.0f / down : 0.0f};
}

namespace {

QPoint VertexPixel(const GridView& view, const OutlineShrink& shrink, const PointS& vertex)
{
    return QPoint(OutlinePixel(vertex.X, view.CellPixels, view.MarginCells, shrink.X),
                  OutlinePixel(vertex.Y, view.CellPixels, view.MarginCells, shrink.Y));
}

} // namespace

QPoint OutlineVertexPixel(const Layout& store, const GridView& view, const PointS& vertex)
{
    return VertexPixel(view, OutlineShrinkOf(store, view), vertex);
}

void DrawOutlinePolygon(const Layout& store, const GridView& view, Surface& surface, std::span<const PointS> vertices,
                        int style)
{
    const OutlineShrink shrink = OutlineShrinkOf(store, view);
    std::vector<QPoint> points;
    points.reserve(vertices.size());
    for (const PointS& vertex : vertices)
        points.push_back(VertexPixel(view, shrink, vertex));

    surface.SetColour(OutlineBorderColour(style));
    surface.SetLineWidth(OutlineBorderWidth);
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetFillColour(OutlineGreyColour);
    surface.SetFillStyle(OutlineFilled(style) ? FillStyle::Solid : FillStyle::Transparent);
    surface.Polygon(points);
    surface.SetFillStyle(FillStyle::Transparent);
}

void DrawOutlines(const Layout& store, const GridView& view, Surface& surface, int openOutlineTool)
{
    surface.SetPersistent(true);
    surface.SetFillColour(OutlineGreyColour);
    // Needed by the Line calls below, which pass stored grid coordinates.
    ApplyGridScale(store, view, surface);

    for (const Polygon& polygon : store.Polygons)
        DrawOutlinePolygon(store, view, surface, polygon.Vertices, polygon.DrawnStyle());

    // The open outline, segment by segment.
    surface.SetDrawStyle(DrawStyle::Solid);
    // Set again here because the loop above sets nothing when there are no polygons.
    surface.SetLineWidth(OutlineBorderWidth);
    const QRgb segment = openOutlineTool == 1 ? OutlineGreyColour : OutlineBlackColour;
    // Starts at 1 because a segment needs the point before it. A point that is not Continued
    // begins an outline, so no line joins it to its predecessor.
    for (std::size_t k = 1; k < store.OutlinePoints.size(); ++k) {
        const OutlinePoint& to = store.OutlinePoints[k];
        if (!to.Continued)
            continue;
        const OutlinePoint& from = store.OutlinePoints[k - 1];
        surface.Line(from.X, from.Y, to.X, to.Y, segment);
    }

    surface.SetLineWidth(1);
    surface.SetDrawStyle(DrawStyle::Dotted);
}
