#pragma once

#include <string>

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"
#include "draw/surface.h"

// The results view of the grid picture: the densogram at 6 pixels per point
// with a 5-point margin, grey margin strips over it, the outlines and a green
// marker for every head.

inline constexpr int DensogramPointPixels = 6;
inline constexpr int DensogramMarginPoints = 5;
// The view of the results picture: 6 pixels a point, a 5-point margin.
inline constexpr GridView ResultsGridView{DensogramPointPixels, DensogramMarginPoints};

// The screen densogram, in pixels: every grid point 0..GridWidth × 0..GridHeight
// a square of its shade of blue (white for 0 and outside points, pure blue for
// the largest Rates), overlapping its neighbours so no gaps show. The scale
// in force is restored afterwards.
void DrawDensogram(const Store& store, Surface& surface);

// The results picture's geometry (ResultsGridView): the picture (GridWidth + 10)
// × 6 by (GridHeight + 10) × 6 pixels (the canvas its drawing area inside the
// border, GridDrawingSize) in the grid scale, persistent drawing on and the
// picture cleared to white. The store is not touched: the window keeps its
// editing point size for the layout file itself.
void PrepareResultsPicture(const Store& store, Canvas& canvas);
// Densogram, the four grey margin strips, the outlines and the head markers
// into the persistent image, in ResultsGridView; afterwards fill colour white,
// transparent fill, persistent drawing off.
void DrawResultsLayers(const Store& store, Surface& surface);
// Both, in order: the whole results picture of an analysed layout.
void DrawResultsPicture(const Store& store, Canvas& canvas);

// The driest SC window outlined in red, 2 pixels wide, on whichever layer is
// being drawn (the caller chooses persistent or temporary); the surface is in
// the grid scale. Line width back to 1 afterwards.
void DrawSCRectangle(const Store& store, Surface& surface);

// Writes the persistent image as a PNG file, atomically (WriteFileAtomic):
// a failed write leaves an existing file as it was. An image that cannot be
// encoded raises ErrDeviceIO.
void SavePng(const Canvas& canvas, const std::string& path);
// The same for any picture (the results picture joined to its legend).
void SavePng(const QImage& image, const std::string& path);
