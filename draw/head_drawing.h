#pragma once

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"

// What the window draws while heads are placed: one new head into the
// persistent image, and the preview that follows the mouse on the temporary
// layer.

// The head as DrawHeads draws each one: its symbol in blue, solid, 1 pixel
// wide, and its centre marker, into the persistent image. Drawing then returns
// to the temporary layer, dotted.
void DrawPlacedHead(const Store& store, const GridView& view, Surface& surface, const PlacedHead& head);

// The preview at (x, y): the temporary layer is cleared, a full-height and a
// full-width line cross at the position (through the margins), and the symbol
// of `slot` (its shape and current turn) is drawn there, dotted, in `colour`.
// A strip slot draws its rectangle; an arc or circle slot only with a radius.
void DrawHeadPreview(const Store& store, const GridView& view, Canvas& canvas, Slot slot, float x, float y,
                     QRgb colour = qRgb(0, 0, 0));
