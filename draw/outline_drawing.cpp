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
    const std::int16_t q = ToInt16(coordinate * p + marginCells * p);
    const float qf = static_cast<float>(q);
    return ToInt16(qf - qf * shrink);
}

QPoint OutlineVertexPixel(const Store& store, const PointS& vertex)
{
    return QPoint(OutlinePixel(vertex.X, store.CellPixels, store.MarginCells, store.PolygonShrinkX),
                  OutlinePixel(vertex.Y, store.CellPixels, store.MarginCells, store.PolygonShrinkY));
}

void SetPolygonShrink(Store& store)
{
    const float across = static_cast<float>(store.GridWidth) * static_cast<float>(store.CellPixels);
    const float down = static_cast<float>(store.GridHeight) * static_cast<float>(store.CellPixels);
    store.PolygonShrinkX = across != 0 ? 2.0f / across : 0.0f;
    store.PolygonShrinkY = down != 0 ? 2.0f / down : 0.0f;
}

void DrawOutlinePolygon(const Store& store, Canvas& canvas, const PointS* vertices, int count, int style)
{
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k)
        points.push_back(OutlineVertexPixel(store, vertices[k]));

    canvas.SetColour(OutlineBorderColour(style));
    canvas.SetLineWidth(OutlineBorderWidth);
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetFillColour(OutlineGreyColour);
    canvas.SetFillStyle(OutlineFilled(style) ? FillStyle::Solid : FillStyle::Transparent);
    canvas.Polygon(points);
    canvas.SetFillStyle(FillStyle::Transparent);
}

void DrawOutlines(Store& store, Canvas& canvas, int openOutlineTool)
{
    canvas.SetPersistent(true);
    canvas.SetFillColour(OutlineGreyColour);
    ApplyGridScale(store, canvas);

    // Walk the polygon list: a header (vertex count, style), the vertices, the
    // closing vertex; the next header follows m + 2 elements on.
    const std::vector<PointS>& list = store.PolygonList;
    std::size_t header = 0;
    for (int n = 0; n < store.PolygonCount; ++n) {
        if (header >= list.size())
            break;
        const double m = RoundHalfEven(list[header].X);
        if (!(m >= 0) || m >= static_cast<double>(list.size()) ||
            header + static_cast<std::size_t>(m) + 1 >= list.size())
            break; // a damaged list: draw what is sound, never read past it
        const int count = static_cast<int>(m);
        // Styles other than 1 and 2 draw like style 0.
        const double s = RoundHalfEven(list[header].Y);
        const int style = s == 1 ? 1 : s == 2 ? 2 : 0;
        DrawOutlinePolygon(store, canvas, &list[header + 1], count, style);
        header += static_cast<std::size_t>(count) + 2;
    }

    // The open outline, segment by segment.
    const int outlineCount = std::clamp<int>(store.OutlineCount, 0, static_cast<int>(store.OutlinePoints.size()) - 1);
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetLineWidth(OutlineBorderWidth);
    const QRgb segment = openOutlineTool == 1 ? OutlineGreyColour : OutlineBlackColour;
    for (int k = 2; k <= outlineCount; ++k) {
        const OutlinePoint& to = store.OutlinePoints[static_cast<std::size_t>(k)];
        if (!to.Continued)
            continue;
        const OutlinePoint& from = store.OutlinePoints[static_cast<std::size_t>(k) - 1];
        canvas.Line(from.X, from.Y, to.X, to.Y, segment);
    }

    // CurrentPolygon holds the open outline's points 0..OutlineCount - 1.
    store.CurrentPolygon.resize(static_cast<std::size_t>(outlineCount));
    for (int k = 0; k < outlineCount; ++k) {
        const OutlinePoint& pt = store.OutlinePoints[static_cast<std::size_t>(k) + 1];
        store.CurrentPolygon[static_cast<std::size_t>(k)] = PointS{pt.X, pt.Y};
    }

    canvas.SetLineWidth(1);
    canvas.SetDrawStyle(DrawStyle::Dotted);
}
