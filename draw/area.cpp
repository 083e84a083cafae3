/*
 * Draws the layout's base and outlines into a canvas, then turns the pixel colours back into
 * AppRate marks. The picture must be complete before it is read, since colour is the only test.
 */
#include "draw/area.h"

#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"

void DetermineAreaFromPicture(Store& store, const Canvas& canvas)
{
    ResetAppRate(store);
    Array2D<std::int16_t>& rate = store.AppRate;
    for (int j = 0; j < store.GridHeight; ++j) {
        const float y = static_cast<float>(j) + 0.5f;
        for (int i = 0; i < store.GridWidth; ++i) {
            const std::optional<QRgb> colour = canvas.ColourAt(static_cast<float>(i) + 0.5f, y);
            if (colour && *colour == FieldColour) {
                // Neighbouring divisions share corners, and a point set to 0 is never set back, so
                // one white division is enough to include it.
                rate(i, j) = 0;
                rate(i, j + 1) = 0;
                rate(i + 1, j) = 0;
                rate(i + 1, j + 1) = 0;
            }
        }
    }
}

void RenderAreaPicture(const Store& store, const GridView& view, Canvas& canvas)
{
    SizeGridPicture(store, view, canvas);
    DrawGridBase(store, view, canvas);
    DrawOutlines(store, view, canvas);
    canvas.SetPersistent(false);
}
