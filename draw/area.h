#pragma once

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"

// The irrigated area, read back from the drawn grid picture: every AppRate
// point (-1..GridWidth+1 × -1..GridHeight+1, reallocated for the grid) becomes
// -1, then the four corner points of every division whose centre
// (i + 0.5, j + 0.5) shows FieldColour white become 0. Filled outlines and
// outline borders over a centre leave that division outside.
// The canvas holds the grid picture with the grid scale (ApplyGridScale), as
// DrawGridBase and DrawOutlines leave it; a centre outside the picture counts
// as outside. The area step reads a raster: only the screen canvas offers it.
void DetermineAreaFromPicture(Store& store, const Canvas& canvas);

// The picture the area is read from, drawn without a window exactly as the
// window draws it in `view`: the picture sized for the grid, the grid base and
// the outlines, persistent drawing switched off afterwards. velmora-cli and
// the window thus find the same area.
void RenderAreaPicture(const Store& store, const GridView& view, Canvas& canvas);
