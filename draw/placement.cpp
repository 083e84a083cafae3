#include "draw/placement.h"

#include <cmath>

#include "core/numtext.h"

namespace {

// Tenths of a division, rounded half away from zero. The product is a single,
// as the coordinate is: 0.35 (0.3499999940 as a single) times 10 is 3.5 and
// rounds up, where the exact binary value would round down. Working in whole
// tenths keeps 3.2 at exactly two tenths above 3, which a float fraction would not.
double Tenths(float v)
{
    const float tenths = v * 10.0f;
    return static_cast<double>(std::round(tenths));
}

} // namespace

float SnapPosition(float snapStep, float v)
{
    if (snapStep == 1.0f)
        return static_cast<float>(RoundHalfEven(v));
    if (snapStep == 0.1f)
        return static_cast<float>(Tenths(v)) / 10.0f;
    if (snapStep == 0.5f) {
        const double tenths = Tenths(v);
        const double whole = std::floor(tenths / 10.0);
        const double part = tenths - whole * 10.0; // 0..9 tenths
        if (part > 2.0 && part < 8.0)
            return static_cast<float>(whole + 0.5);
        return static_cast<float>(RoundHalfEven(tenths / 10.0));
    }
    return v;
}

float SnapPreview(float snapStep, float v)
{
    if (snapStep == 1.0f)
        return static_cast<float>(RoundHalfEven(v));
    if (snapStep == 0.1f)
        return static_cast<float>(Tenths(v)) / 10.0f;
    if (snapStep == 0.5f) {
        const float whole = std::floor(v);
        const float part = v - whole; // exact in single precision
        if (part > 0.25f && part < 0.75f)
            return whole + 0.5f;
        return static_cast<float>(RoundHalfEven(v));
    }
    return v;
}

void ClampToField(const Store& store, float& x, float& y)
{
    if (x > store.GridWidth)
        x = store.GridWidth;
    if (y > store.GridHeight)
        y = store.GridHeight;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
}

void SnapAndClamp(const Store& store, float& x, float& y)
{
    x = SnapPosition(store.SnapStep, x);
    y = SnapPosition(store.SnapStep, y);
    ClampToField(store, x, y);
}

void StartWithoutFillHistory(HeadEditing& editing)
{
    editing.LastWasFill = false;
    editing.LastFillCount = 0;
    editing.PickedHead = -1;
    editing.Dragging = false;
}

float SlotFillStep(const Store& store, int slot)
{
    if (slot < 0 || slot >= static_cast<int>(store.Slots.size()) || store.UnitLength == 0)
        return 0;
    return store.Slots[static_cast<std::size_t>(slot)].Radius / store.UnitLength;
}
