#pragma once

#include <cstdint>
#include <span>

#include <QColor>
#include <QPoint>

#include "core/store.h"
#include "draw/grid_drawing.h"
#include "draw/surface.h"

// Area outlines on the grid picture. Filled outlines are grey; outline borders
// are grey (style 1) or black (the others). Style 2 is not filled.
inline constexpr QRgb OutlineGreyColour = qRgb(128, 128, 128);
inline constexpr QRgb OutlineBlackColour = qRgb(0, 0, 0);
inline constexpr int OutlineBorderWidth = 2;

QRgb OutlineBorderColour(int style);
// Styles 0 and 1 are filled; 2 is an outline only; a higher tool number draws like 0.
bool OutlineFilled(int style);

// The correction factors of the outline pixels for the grid being drawn:
// 2 ÷ (GridWidth × CellPixels) across and 2 ÷ (GridHeight × CellPixels) down,
// CellPixels of the view (0 for an empty grid). Derived wherever an outline is
// drawn, never kept, so that every picture of a layout, on whatever path it
// was opened or drawn, puts its outlines on the same pixels.
struct OutlineShrink {
    float X = 0;
    float Y = 0;
};
OutlineShrink OutlineShrinkOf(const Layout& store, const GridView& view);

// The picture pixel of one vertex coordinate (the one conversion used by
// closing an outline and by DrawOutlines):
//   q = round(coordinate × CellPixels + MarginCells × CellPixels),
//   q = round(q − q × shrink),
// rounding halves to even, shrink = the factor across or down (OutlineShrinkOf).
// A pixel beyond the 16-bit range raises ErrOverflow.
std::int16_t OutlinePixel(float coordinate, std::int16_t cellPixels, float marginCells, float shrink);
QPoint OutlineVertexPixel(const Layout& store, const GridView& view, const PointS& vertex);

// Draws one closed outline through its vertices (the closing vertex left
// out) with the surface's polygon call in picture pixels: border 2 pixels
// wide, solid, in the style's colour, grey fill for the filled styles. Drawn
// on the layer drawing goes to; the fill style is transparent afterwards.
void DrawOutlinePolygon(const Layout& store, const GridView& view, Surface& surface, std::span<const PointS> vertices,
                        int style);

// Redraws every stored polygon and the open outline into the persistent
// image. The open outline's segments are grey while `openOutlineTool`, the
// current area tool, is 1 (Polygon), black otherwise. Leaves persistent
// drawing on, lines 1 pixel wide and dotted.
void DrawOutlines(const Layout& store, const GridView& view, Surface& surface, int openOutlineTool = 0);
