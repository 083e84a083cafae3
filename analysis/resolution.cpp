#include "analysis/resolution.h"

#include <cstdint>

#include "core/numtext.h"

namespace {

// Outside points (-1) count as 0 in a mean.
int Wet(std::int16_t v)
{
    return v < 0 ? 0 : v;
}

// The new point halfway between two old points.
std::int16_t EdgeMidpoint(std::int16_t a, std::int16_t b)
{
    return ToInt16((Wet(a) + Wet(b)) / 2.0);
}

// The new point at the centre of an old division, from the four edge midpoints around it.
std::int16_t DivisionCentre(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d)
{
    return ToInt16((Wet(a) + Wet(b) + Wet(c) + Wet(d)) / 4.0);
}

std::int16_t OldValue(const Array2D<std::int16_t>& grid, int x, int y)
{
    return grid.InBounds(x, y) ? grid(x, y) : std::int16_t{-1};
}

} // namespace

void DoubleResolution(Store& store)
{
    const int oldWidth = store.GridWidth;
    const int oldHeight = store.GridHeight;
    const int width = 2 * oldWidth;
    const int height = 2 * oldHeight;
    const Array2D<std::int16_t>& old = store.Rates;

    // The new grid keeps the ring of -1 around the field like every AppRate.
    Array2D<std::int16_t> n(-1, width + 1, -1, height + 1, std::int16_t{-1});
    for (int x = 0; x <= width; ++x)
        for (int y = 0; y <= height; ++y)
            n(x, y) = 0;
    for (int x = 0; x <= oldWidth; ++x)
        for (int y = 0; y <= oldHeight; ++y)
            n(2 * x, 2 * y) = OldValue(old, x, y);

    // Midpoints of the edges between old points, across and down.
    for (int y = 0; y <= height; y += 2) {
        for (int x = 1; x <= width + 1; x += 2) {
            if (x < width)
                n(x, y) = EdgeMidpoint(n(x - 1, y), n(x + 1, y));
            if (y < height)
                n(x - 1, y + 1) = EdgeMidpoint(n(x - 1, y), n(x - 1, y + 2));
        }
    }
    // Centres of the old divisions, from the four edge midpoints around them.
    for (int y = 1; y <= height - 1; y += 2)
        for (int x = 1; x <= width - 1; x += 2)
            n(x, y) = DivisionCentre(n(x - 1, y), n(x + 1, y), n(x, y - 1), n(x, y + 1));

    // Old outside points stay outside.
    for (int x = 0; x <= oldWidth; ++x)
        for (int y = 0; y <= oldHeight; ++y)
            if (OldValue(old, x, y) < 0)
                n(2 * x, 2 * y) = -1;

    store.GridWidth = static_cast<std::int16_t>(width);
    store.GridHeight = static_cast<std::int16_t>(height);
    store.Rates = std::move(n);
}

void LowerResolution(Store& store)
{
    if (store.RaisedResolution)
        for (int factor = store.ResolutionFactor; factor > 1; factor /= 2)
            HalveResolution(store);
    store.RaisedResolution = false;
    store.ResolutionFactor = 1;
}

void HalveResolution(Store& store)
{
    const int width = ToInt16(store.GridWidth / 2.0);
    const int height = ToInt16(store.GridHeight / 2.0);
    const Array2D<std::int16_t>& old = store.Rates;
    Array2D<std::int16_t> n(-1, width + 1, -1, height + 1, std::int16_t{-1});
    for (int x = 0; x <= width; ++x)
        for (int y = 0; y <= height; ++y)
            n(x, y) = OldValue(old, 2 * x, 2 * y);
    store.GridWidth = static_cast<std::int16_t>(width);
    store.GridHeight = static_cast<std::int16_t>(height);
    store.Rates = std::move(n);
}
