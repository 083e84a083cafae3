#include "editing/grid_caption.h"

#include "core/numtext.h"

std::string GridSizeCaption(const Store& store)
{
    const std::string unit = store.Units.LengthSymbol.Str();
    const float scale = store.UnitLength * store.Units.DisplayScale;
    const float width = static_cast<float>(store.GridWidth) * scale;
    const float height = static_cast<float>(store.GridHeight) * scale;
    return "&Grid Size: " + FormatMask(width, "###0.0") + unit + " x " + FormatMask(height, "###0.0") + unit +
           ", 1 Unit = " + FormatMask(scale, "0.0") + unit;
}
