#include "draw/outline_editing.h"

#include <cstddef>
#include <vector>

#include "core/host.h"
#include "core/numtext.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"

namespace {

// The vertices of the outline being drawn: its points from the one that
// started it (continuation flag 0) to the last. Derived from OutlinePoints so
// that the closing test always compares with what is stored and drawn.
std::vector<PointS> OpenOutlineVertices(const Store& store)
{
    std::vector<PointS> vertices;
    const std::vector<OutlinePoint>& points = store.OutlinePoints;
    if (points.empty())
        return vertices;
    std::size_t first = points.size() - 1;
    while (first > 0 && points[first].Continued)
        --first;
    for (std::size_t k = first; k < points.size(); ++k)
        vertices.push_back(PointS{points[k].X, points[k].Y});
    return vertices;
}

// Back to what the mouse-move previews draw with: the temporary layer,
// dotted, 1 pixel wide.
void TemporaryDrawing(Canvas& canvas)
{
    canvas.SetPersistent(false);
    canvas.SetDrawStyle(DrawStyle::Dotted);
    canvas.SetLineWidth(1);
}

// Appends the closed outline to the polygons and ends the open outline.
// `vertices` ends with the closing vertex.
void ClosePolygon(Store& store, const std::vector<PointS>& vertices, int style)
{
    // The file counts the polygons in 16 bits: one more than that overflows.
    ToInt16(static_cast<double>(store.Polygons.size()) + 1.0);

    store.OutlineOpen = false;
    Polygon polygon;
    polygon.Vertices.assign(vertices.begin(), vertices.end() - 1);
    polygon.Closing = vertices.back();
    polygon.Style = static_cast<float>(style);
    store.Polygons.push_back(std::move(polygon));
    store.OutlinePoints.clear();
    store.CurrentPolygon.clear();
}

// Removes the last polygon; the list then ends with the spare element alone.
void RemoveLastPolygon(Store& store)
{
    store.Polygons.pop_back();
    store.PolygonListEnd.assign(1, PointS{});
}

} // namespace

OutlineStep AddOutlinePoint(Store& store, const GridView& view, Canvas& canvas, float x, float y, int tool)
{
    std::vector<PointS> vertices = store.OutlineOpen ? OpenOutlineVertices(store) : std::vector<PointS>{};
    if (store.OutlineOpen && vertices.empty())
        store.OutlineOpen = false; // an open flag without points starts afresh

    // The file counts the points in 16 bits: one more than that overflows.
    ToInt16(static_cast<double>(store.OutlinePoints.size()) + 1.0);
    store.OutlinePoints.push_back(OutlinePoint{x, y, store.OutlineOpen});

    if (!store.OutlineOpen) {
        store.OutlineOpen = true;
        store.CurrentPolygon = {PointS{x, y}};
        return OutlineStep::Started;
    }

    const PointS previous = vertices.back();
    const PointS point{x, y};
    vertices.push_back(point);
    store.CurrentPolygon = vertices;

    // Drawing into the persistent image repaints the picture: the rubber line goes.
    canvas.Clear();

    // Any earlier vertex closes the outline, the one just before included.
    bool closes = false;
    for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
        if (vertices[k] == point) {
            closes = true;
            break;
        }
    if (closes) {
        // The picture is drawn again from the polygon list, as opening the
        // layout draws it: the segments drawn while the outline was open go,
        // so the area read back depends on the layout alone and not on how
        // its outlines came onto the picture.
        ClosePolygon(store, vertices, tool);
        DrawGridBase(store, view, canvas);
        DrawOutlines(store, view, canvas, tool);
        canvas.SetFillColour(FieldColour);
    } else {
        ApplyGridScale(store, view, canvas);
        canvas.SetPersistent(true);
        canvas.SetDrawStyle(DrawStyle::Solid);
        canvas.SetLineWidth(OutlineBorderWidth);
        canvas.SetColour(tool == 1 ? OutlineGreyColour : OutlineBlackColour);
        canvas.Line(previous.X, previous.Y, x, y);
    }
    TemporaryDrawing(canvas);
    return closes ? OutlineStep::Closed : OutlineStep::Added;
}

void TakeBackOutline(Store& store, const GridView& view, Canvas& canvas, Host& host, int tool)
{
    {
        BusyGuard busy(host);
        canvas.Clear();
        DrawGridBase(store, view, canvas);
        if (!store.Polygons.empty() && store.OutlinePoints.empty())
            RemoveLastPolygon(store);
        if (!store.OutlinePoints.empty()) {
            if (!store.OutlinePoints.back().Continued)
                store.OutlineOpen = false;
            store.OutlinePoints.pop_back();
        }
        DrawOutlines(store, view, canvas, tool);
        store.CurrentPolygon = OpenOutlineVertices(store);
    }
    TemporaryDrawing(canvas);
}

void DrawRubberLine(const Store& store, Canvas& canvas, float x, float y, int tool)
{
    if (!store.OutlineOpen || tool > 2 || store.OutlinePoints.empty())
        return;
    const OutlinePoint& last = store.OutlinePoints.back();
    canvas.Clear();
    canvas.SetPersistent(false);
    canvas.SetDrawStyle(DrawStyle::Dotted);
    canvas.SetLineWidth(1);
    canvas.Line(last.X, last.Y, x, y);
}

void ClearOutlines(Store& store)
{
    store.OutlinePoints.clear();
    store.OutlineOpen = false;
    store.CurrentPolygon.clear();
    store.Polygons.clear();
    store.PolygonListEnd.assign(1, PointS{});
}
