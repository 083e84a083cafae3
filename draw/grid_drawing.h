#pragma once

#include <QColor>
#include <QSize>

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/surface.h"

// The colours of the grid picture.
inline constexpr QRgb WindowBackColour = qRgb(0x40, 0x40, 0x40); // behind the picture, &H404040
inline constexpr QRgb MarginColour = qRgb(128, 128, 128);        // the grey margin
inline constexpr QRgb FieldColour = qRgb(255, 255, 255);         // the field; the area step looks for it
inline constexpr QRgb GridLineColour = qRgb(0xC0, 0xC0, 0xC0);   // grid lines and field border, &HC0C0C0
inline constexpr QRgb AxisTextColour = qRgb(0, 0, 0);
inline constexpr QRgb HeadSymbolColour = qRgb(0, 0, 128);
inline constexpr QRgb HeadMarkerColour = qRgb(0, 128, 0);
inline constexpr QRgb SCRectangleColour = qRgb(128, 0, 0);

// ---- Geometry of the grid picture ---------------------------------------------

// How the grid picture is drawn: pixels per grid division and the margin
// around the field in divisions. The window's picture takes it from the
// store's point size (GridViewOf); the results picture has its own
// (ResultsGridView). Drawing reads it and never writes it back.
struct GridView {
    std::int16_t CellPixels = 10;
    float MarginCells = 3;
    bool operator==(const GridView&) const = default;
};

// The margin in divisions, 30 / CellPixels: always 30 pixels on every side.
// A point size of 0 raises ErrDivisionByZero, a negative one
// ErrInvalidPropertyValue.
float GridMarginCells(int cellPixels);
// The view at the store's CellPixels, with its margin (GridMarginCells).
GridView GridViewOf(const Layout& store);

// The picture size in pixels for the store's grid: (GridWidth + 2m) × p by
// (GridHeight + 2m) × p, p = CellPixels, m = MarginCells of the view. A size
// beyond the 16-bit range raises ErrOverflow, one below a pixel
// ErrInvalidPropertyValue.
QSize GridPictureSize(const Layout& store, const GridView& view);

// The picture has a 1-pixel border on every side; the canvas is the drawing
// area inside it, 2 pixels narrower and lower than the picture, and the grid
// scale maps onto that area. This is the difference that the outline shrink
// factors make up (OutlineShrinkOf): the outlines, drawn as pixel polygons,
// then lie on the grid lines drawn through the scale to within a pixel across
// the whole field (without it they would sit up to 2 pixels short of them
// towards the right and bottom, enough at 6 pixels a division for a border to
// reach the centre of the division beside it).
inline constexpr int PictureBorderPixels = 1;
QSize GridDrawingSize(const Layout& store, const GridView& view);

// Sizes the canvas to the drawing area of the grid's picture in this view.
// The window hides the picture, shows the hourglass and sets the minimum of
// the vertical scroll bar to -(MarginCells + 1) around this.
void SizeGridPicture(const Layout& store, const GridView& view, Canvas& canvas);
// The field scale: (-m, -m) at the top-left corner of the drawing area,
// (GridWidth + m, GridHeight + m) at its bottom-right, in grid divisions.
UserScale GridScale(const Layout& store, const GridView& view);
void ApplyGridScale(const Layout& store, const GridView& view, Surface& surface);

// ---- Drawing -------------------------------------------------------------------

// Redraws the persistent image: grey margin, white field, light grey grid
// lines, numbered axes (font "Small Fonts" 5.25) and the field border.
// Leaves persistent drawing on for the caller to switch off.
void DrawGridBase(const Layout& store, const GridView& view, Surface& surface);

// What a head symbol is drawn from: a placed head, or a palette slot for the preview.
struct HeadShape {
    ::Slot Slot = ::Slot::QuarterCircle;
    float Rotation = 0;   // degrees, clockwise on the screen
    float StartAngle = 0; // radians (arc slots) or the near extent across (strips)
    float EndAngle = 0;   // radians (arc slots) or the near extent down (strips)
    float FarX = 0;
    float FarY = 0;
    float Radius = 0; // throw radius in the length unit
};
HeadShape ShapeOfHead(const PlacedHead& head);
// The slot's shape turned by its SlotTurn.
HeadShape ShapeOfSlot(const SlotInfo& info, Slot slot);

// The head symbol at (x, y) in the surface's current colour, line width and
// draw style, on the layer drawing goes to: a pie sector for the arc slots, a
// circle for the full circle (both only when the radius is not 0), the
// turned rectangle for the strips. No centre marker. The surface carries the
// grid scale.
void DrawHeadSymbol(Surface& surface, const HeadShape& shape, float unitLength, float x, float y);
// The centre marker of a placed head: a solid green disc of radius 0.5
// division, solid and 1 pixel wide whatever the surface was set to (its
// settings are kept).
void DrawHeadMarker(Surface& surface, float x, float y);
// Redraws every placed head into the persistent image: symbol in blue, solid,
// 1 pixel wide, then its centre marker. Leaves persistent drawing on and the
// lines dotted.
void DrawHeads(const Layout& store, const GridView& view, Surface& surface);
