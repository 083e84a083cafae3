/*
 * Finds the irrigated points by drawing the layout and sampling the picture: RenderAreaPicture
 * draws and AreaFromPicture reads back. The drawing order matters, since outlines must cover the
 * white base before any colour is read.
 */
#include "draw/area.h"

#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"

Array2D<std::int16_t> AreaFromPicture(const Layout& layout, const Canvas& canvas)
{
    Array2D<std::int16_t> rate(-1, layout.GridWidth + 1, -1, layout.GridHeight + 1, std::int16_t{-1});
    for (int j = 0; j < layout.GridHeight; ++j) {
        const float y = static_cast<float>(j) + 0.5f;
        for (int i = 0; i < layout.GridWidth; ++i) {
            const std::optional<QRgb> colour = canvas.ColourAt(static_cast<float>(i) + 0.5f, y);
            if (colour && *colour == FieldColour) {
                // Points are only ever raised to 0, so one white division is enough to keep a
                // shared corner inside. Division (2, 3) alone marks (2, 3), (2, 4), (3, 3) and (3,
                // 4).
                rate(i, j) = 0;
                rate(i, j + 1) = 0;
                rate(i + 1, j) = 0;
                rate(i + 1, j + 1) = 0;
            }
        }
    }
    return rate;
}

void DetermineAreaFromPicture(Store& store, const Canvas& canvas)
{
    ResetAppRate(store);
    store.AppRate = AreaFromPicture(store.LayoutValue(), canvas);
}

void RenderAreaPicture(const Layout& layout, const GridView& view, Canvas& canvas)
{
    SizeGridPicture(layout, view, canvas);
    DrawGridBase(layout, view, canvas);
    DrawOutlines(layout, view, canvas);
    canvas.SetPersistent(false);
}

Array2D<std::int16_t> IrrigatedAreaOf(const Layout& layout)
{
    Canvas picture;
    RenderAreaPicture(layout, GridViewOf(layout), picture);
    return AreaFromPicture(layout, picture);
}
