/*
 * Builds the grid-size captions from the store, either in the active length unit or in grid
 * divisions.
 */
#include "editing/grid_caption.h"

#include "core/numtext.h"

std::string GridSizeCaption(const Store& store)
{
    return GridSizeCaption(store, store.GridWidth, store.GridHeight);
}

std::string GridSizeCaption(const Store& store, int width, int height)
{
    const std::string unit = store.Units.LengthSymbol.Str();
    // Length of one division in the displayed unit: at 2.5, a width of 40 divisions is shown as
    // 100.
    const float scale = store.UnitLength * store.Units.DisplayScale;
    return "&Grid Size: " + FormatMask(static_cast<float>(width) * scale, "###0.0") + unit + " x " +
           FormatMask(static_cast<float>(height) * scale, "###0.0") + unit + ", 1 Unit = " + FormatMask(scale, "0.0") +
           unit;
}

// UnitLength is written as stored, without DisplayScale.
std::string GridUnitsCaption(const Store& store)
{
    return "&Grid Size: " + NumberToText(store.GridWidth) + " x " + NumberToText(store.GridHeight) +
           ", 1 Unit = " + NumberToText(store.UnitLength) + store.Units.LengthSymbol.Str();
}
