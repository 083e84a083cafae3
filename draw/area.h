#pragma once

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"

// The irrigated area of a layout, read back from its drawn grid picture: every
// point (-1..GridWidth+1 × -1..GridHeight+1) is -1 but the four corner points
// of every division whose centre (i + 0.5, j + 0.5) shows FieldColour white,
// which are 0. Filled outlines and outline borders over a centre leave that
// division outside. The canvas holds the grid picture with the grid scale
// (ApplyGridScale), as DrawGridBase and DrawOutlines leave it; a centre
// outside the picture counts as outside. The area step reads a raster: only
// the screen canvas offers it.
Array2D<std::int16_t> AreaFromPicture(const Layout& layout, const Canvas& canvas);

// The same into the layout of the store (AppRate, reallocated with the store's
// results for the grid: ResetAppRate).
void DetermineAreaFromPicture(Store& store, const Canvas& canvas);

// The picture the area is read from, drawn without a window exactly as the
// window draws it in `view`: the picture sized for the grid, the grid base and
// the outlines, persistent drawing switched off afterwards. velmora-cli and
// the window thus find the same area.
void RenderAreaPicture(const Layout& layout, const GridView& view, Canvas& canvas);

// The irrigated area as a function of the layout and its point size: the area
// picture rendered offscreen in the layout's own view (GridViewOf) and read
// back, as Draw Sprinklers reads the window's.
Array2D<std::int16_t> IrrigatedAreaOf(const Layout& layout);
