/*
 * Shades an analysed layout's rates into a picture and encodes pictures as PNG. Later layers paint
 * over earlier ones: shaded squares in pixel scale, then margin strips, outlines and head markers
 * in grid scale. The canvas must be sized, scaled and cleared before the layers go on. The SC
 * window is a separate call, outside that sequence.
 */
#include "draw/results_picture.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "analysis/shading.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "files/atomic_file.h"

void DrawDensogram(const Store& store, Surface& surface)
{
    const Array2D<std::int16_t>& rate = store.Rates;
    // Both loops include their upper bound, so it is held to the last index the array has as well
    // as to the grid.
    const int width = std::min<int>(store.GridWidth, rate.FirstHigh());
    const int height = std::min<int>(store.GridHeight, rate.SecondHigh());
    if (rate.Empty() || width < 0 || height < 0)
        return; // no grid: nothing to shade

    float max = 0;
    for (int i = 0; i <= width; ++i)
        for (int j = 0; j <= height; ++j)
            max = std::max(max, static_cast<float>(rate(i, j)));
    const float k = ShadeFactor(max);

    const bool wasPixels = surface.IsPixelScale();
    const UserScale scale = surface.Scale();
    surface.SetPixelScale();
    constexpr int p = DensogramPointPixels;
    // With 6 pixels a point this is 30 - 1 - 3 = 26. Point 0 covers pixels 26 to 34, centred on
    // 30, and point 1 starts at 32, overpainting the last three columns.
    constexpr int origin = DensogramMarginPoints * p - 1 - p / 2;
    for (int i = 0; i <= width; ++i) {
        const int x1 = origin + i * p;
        for (int j = 0; j <= height; ++j) {
            const int y1 = origin + j * p;
            const ShadeRgb c = ScreenColour(ScreenShade(static_cast<float>(rate(i, j)), k));
            surface.FilledPixelBox(x1, y1, x1 + p + 2, y1 + p + 2, qRgb(c.red, c.green, c.blue));
        }
    }
    // Only a user scale needs putting back; a surface that came in pixel scale is still in it.
    if (!wasPixels)
        surface.SetScale(scale);
}

void PrepareResultsPicture(const Store& store, Canvas& canvas)
{
    SizeGridPicture(store, ResultsGridView, canvas);
    ApplyGridScale(store, ResultsGridView, canvas);
    canvas.SetPersistent(true);
    canvas.SetBackColour(FieldColour);
    canvas.ClearImage();
}

void DrawResultsLayers(const Store& store, Surface& surface)
{
    surface.SetPersistent(true);
    DrawDensogram(store, surface);

    // The margin strips cover the squares that reach beyond the field.
    ApplyGridScale(store, ResultsGridView, surface);
    surface.SetDrawStyle(DrawStyle::Solid);
    const float m = ResultsGridView.MarginCells;
    const float gw = store.GridWidth;
    const float gh = store.GridHeight;
    surface.FilledBox(-m, -m, 0, gh + m, MarginColour);
    surface.FilledBox(-m, -m, gw + m, 0, MarginColour);
    surface.FilledBox(gw, -m, gw + m, gh + m, MarginColour);
    surface.FilledBox(-m, gh, gw + m, gh + m, MarginColour);

    // Drawn after the strips, which would otherwise hide whatever lies on the field's edge.
    DrawOutlines(store, ResultsGridView, surface);

    for (const PlacedHead& head : store.Heads)
        DrawHeadMarker(surface, head.X, head.Y);

    surface.SetFillColour(FieldColour);
    surface.SetFillStyle(FillStyle::Transparent);
    surface.SetPersistent(false);
}

void DrawResultsPicture(const Store& store, Canvas& canvas)
{
    PrepareResultsPicture(store, canvas);
    DrawResultsLayers(store, canvas);
}

void SavePng(const Canvas& canvas, const std::string& path)
{
    SavePng(canvas.Image(), path);
}

void SavePng(const QImage& image, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Encoding goes to memory first, so a failure here throws before the file at path is touched.
    if (!writer.write(image))
        throw VelmoraError(ErrDeviceIO, path);
    buffer.close();
    WriteFileAtomic(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void DrawSCRectangle(const Store& store, Surface& surface)
{
    surface.SetLineWidth(2);
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetFillStyle(FillStyle::Transparent);
    // The window is stored as corner and size, while Box takes two corners: left 4 and width 3
    // give a right edge of 7.
    surface.Box(store.SCWindowLeft, store.SCWindowTop, store.SCWindowLeft + store.SCWindowWidth,
                store.SCWindowTop + store.SCWindowHeight, SCRectangleColour);
    surface.SetLineWidth(1);
}
