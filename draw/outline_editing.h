#pragma once

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"

class Host;

// Editing the area outlines: adding points (mouse, "&Anchor", Insert),
// closing an outline on an earlier vertex into a polygon, and taking back the
// last point or polygon (right button, Delete). The window snaps and
// clamps the position first (editing/placement.h) and wires the events.

// What adding a point did.
enum class OutlineStep {
    Started, // the first point of a new outline; nothing drawn
    Added,   // a segment to the new point, drawn permanently
    Closed,  // the point repeated an earlier vertex: the outline became a polygon
};

// Adds the point (x, y) to the open outline, or starts one. The segment from
// the previous point is drawn permanently, solid and 2 pixels wide, grey for
// `tool` 1 and black otherwise. When (x, y) equals an earlier vertex of the
// open outline exactly, the polygon through the vertices before the new point
// is appended to Polygons in the style `tool` (the current area tool), with the
// new point as its closing vertex, and the
// persistent image is drawn again: grid base and outlines, as opening the
// layout draws them. Drawing returns to the temporary layer, dotted, 1 pixel.
// The canvas shows the grid picture in `view`; the grid scale is applied here.
OutlineStep AddOutlinePoint(Store& store, const GridView& view, Canvas& canvas, float x, float y, int tool);

// Takes back the last outline point, or the last polygon when no outline
// point is left, and redraws the grid base and the outlines. Nothing to take
// back changes nothing but the redraw. Drawing returns to the temporary layer.
// The open outline is redrawn in the colour of `tool`, the current area tool.
void TakeBackOutline(Store& store, const GridView& view, Canvas& canvas, Host& host, int tool);

// The rubber line of the open outline: the temporary layer is cleared and a
// dotted line drawn from the last outline point to (x, y). Nothing is drawn
// while no outline is open or `tool`, the current tool, is not an area tool.
void DrawRubberLine(const Store& store, Canvas& canvas, float x, float y, int tool);

// Empties the outlines: no points, no open outline, no polygons (the polygon
// list is the single spare element).
void ClearOutlines(Store& store);
