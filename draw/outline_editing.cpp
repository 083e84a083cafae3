#include "draw/outline_editing.h"

#include <cstddef>
#include <vector>

#include "core/host.h"
#include "core/numtext.h"
#include "core/polygon_list.h"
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

// Appends the closed outline to the polygon list and ends the open outline.
void ClosePolygon(Store& store, const std::vector<PointS>& vertices, int style)
{
    // The closing vertex repeats an earlier one and is not drawn.
    const int v = static_cast<int>(vertices.size()) - 1;
    const std::int16_t polygons = ToInt16(store.PolygonCount + 1.0);

    store.OutlineOpen = false;
    // The header goes into the spare element; a new spare ends the list.
    if (store.PolygonList.empty())
        store.PolygonList.push_back(PointS{});
    store.PolygonList.back() = PointS{static_cast<float>(v), static_cast<float>(style)};
    store.PolygonList.insert(store.PolygonList.end(), vertices.begin(), vertices.end());
    store.PolygonList.push_back(PointS{});
    store.PolygonCount = polygons;
    store.OutlinePoints.clear();
    store.CurrentPolygon.clear();
}

// Removes the last polygon: the list is cut at its header, which becomes the spare element.
void RemoveLastPolygon(Store& store)
{
    const int remaining = store.PolygonCount - 1;
    // The header of the last polygon follows the ones that stay; a damaged
    // list is cut after its sound polygons.
    std::size_t index = PolygonListView(store.PolygonList, remaining).SoundEnd();
    if (index >= store.PolygonList.size()) // a list without its spare element keeps its end
        index = store.PolygonList.empty() ? 0 : store.PolygonList.size() - 1;
    store.PolygonList.resize(index + 1);
    store.PolygonList.back() = PointS{};
    store.PolygonCount = static_cast<std::int16_t>(remaining);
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
        if (store.PolygonCount > 0 && store.OutlinePoints.empty())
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
    store.PolygonCount = 0;
    store.PolygonList.assign(1, PointS{});
}
