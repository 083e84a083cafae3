#pragma once

#include <cstdint>

#include <QColor>
#include <QPoint>

#include "core/store.h"
#include "draw/canvas.h"

// Area outlines on the grid picture. Filled outlines are grey; outline borders
// are grey (style 1) or black (the others). Style 2 is not filled.
inline constexpr QRgb OutlineGreyColour = qRgb(128, 128, 128);
inline constexpr QRgb OutlineBlackColour = qRgb(0, 0, 0);
inline constexpr int OutlineBorderWidth = 2;

QRgb OutlineBorderColour(int style);
// Styles 0 and 1 are filled; 2 is an outline only; a higher tool number draws like 0.
bool OutlineFilled(int style);

// The picture pixel of one vertex coordinate (the one conversion used by
// closing an outline and by DrawOutlines):
//   q = round(coordinate × CellPixels + MarginCells × CellPixels),
//   q = round(q − q × shrink),
// rounding halves to even, shrink = PolygonShrinkX across, PolygonShrinkY down.
// A pixel beyond the 16-bit range raises ErrOverflow.
std::int16_t OutlinePixel(float coordinate, std::int16_t cellPixels, float marginCells, float shrink);
QPoint OutlineVertexPixel(const Store& store, const PointS& vertex);

// PolygonShrinkX = 2 ÷ (GridWidth × CellPixels) and PolygonShrinkY likewise,
// as the grid-size dialog sets them (0 for an empty grid).
void SetPolygonShrink(Store& store);

// Draws one closed outline through `count` vertices (the closing vertex left
// out) with the canvas's polygon call in picture pixels: border 2 pixels wide,
// solid, in the style's colour, grey fill for the filled styles. Drawn on the
// layer drawing goes to; the fill style is transparent afterwards.
void DrawOutlinePolygon(const Store& store, Canvas& canvas, const PointS* vertices, int count, int style);

// Redraws every stored polygon and the open outline into the persistent image
// and re-derives CurrentPolygon from the open outline's points. A polygon
// header that claims more vertices than the list holds ends the walk.
// The open outline's segments are grey while `openOutlineTool`, the current
// area tool, is 1 (Polygon), black otherwise.
// Leaves persistent drawing on, lines 1 pixel wide and dotted.
void DrawOutlines(Store& store, Canvas& canvas, int openOutlineTool = 0);
