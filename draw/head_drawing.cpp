/*
 * Both functions apply the grid scale and the drawing attributes first and then hand the shape to
 * DrawHeadSymbol, one on the persistent layer and one on a cleared temporary layer. Each puts the
 * surface's colour back at the end, while the fill stays transparent.
 */
#include "draw/head_drawing.h"

void DrawPlacedHead(const Store& store, const GridView& view, Surface& surface, const PlacedHead& head)
{
    const QRgb colour = surface.Colour();
    surface.SetPersistent(true);
    ApplyGridScale(store, view, surface);
    surface.SetFillStyle(FillStyle::Transparent);
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetLineWidth(1);
    surface.SetColour(HeadSymbolColour);
    DrawHeadSymbol(surface, ShapeOfHead(head), store.UnitLength, head.X, head.Y);
    DrawHeadMarker(surface, head.X, head.Y);
    surface.SetColour(colour);
    surface.SetDrawStyle(DrawStyle::Dotted);
    surface.SetPersistent(false);
}

void DrawHeadPreview(const Store& store, const GridView& view, Canvas& canvas, Slot slot, float x, float y, QRgb colour)
{
    canvas.Clear();
    canvas.SetPersistent(false);
    ApplyGridScale(store, view, canvas);
    const QRgb before = canvas.Colour();
    canvas.SetColour(colour);
    canvas.SetDrawStyle(DrawStyle::Dotted);
    canvas.SetLineWidth(1);
    canvas.SetFillStyle(FillStyle::Transparent);
    // With a margin of 1 and a grid 20 cells wide, the horizontal line runs from -1 to 21.
    const float m = view.MarginCells;
    canvas.Line(x, -m, x, store.GridHeight + m);
    canvas.Line(-m, y, store.GridWidth + m, y);
    DrawHeadSymbol(canvas, ShapeOfSlot(store.Slots[SlotIndex(slot)], slot), store.UnitLength, x, y);
    canvas.SetColour(before);
}
