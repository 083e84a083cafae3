#pragma once

#include <string>

#include "core/store.h"
#include "draw/canvas.h"

// The results view of the grid picture: the densogram at 6 pixels per point
// with a 5-point margin, grey margin strips over it, the outlines and a green
// marker for every head.

inline constexpr int DensogramPointPixels = 6;
inline constexpr int DensogramMarginPoints = 5;

// The screen densogram, in pixels: every grid point 0..GridWidth × 0..GridHeight
// a square of its shade of blue (white for 0 and outside points, pure blue for
// the largest AppRate), overlapping its neighbours so no gaps show. The scale
// in force is restored afterwards.
void DrawDensogram(Store& store, Canvas& canvas);

// The result geometry: SavedCellPixels = CellPixels (the editing point size,
// which the layout file keeps), CellPixels = 6, MarginCells = 5, the picture
// (GridWidth + 10) × 6 by (GridHeight + 10) × 6 pixels (the canvas its drawing
// area inside the border, GridDrawingSize) in the grid scale, persistent
// drawing on and the picture cleared to white.
void PrepareResultsPicture(Store& store, Canvas& canvas);
// Densogram, the four grey margin strips, the outlines and the head markers
// into the persistent image; afterwards fill colour white, transparent fill,
// persistent drawing off.
void DrawResultsLayers(Store& store, Canvas& canvas);
// Both, in order: the whole results picture of an analysed layout.
void DrawResultsPicture(Store& store, Canvas& canvas);

// The driest SC window outlined in red, 2 pixels wide, on whichever layer is
// being drawn (the caller chooses persistent or temporary); the canvas is in
// the grid scale. Line width back to 1 afterwards.
void DrawSCRectangle(const Store& store, Canvas& canvas);

// Writes the persistent image as a PNG file, atomically (WriteFileAtomic):
// a failed write leaves an existing file as it was. An image that cannot be
// encoded raises ErrDeviceIO.
void SavePng(const Canvas& canvas, const std::string& path);
