#include "draw/placement.h"

#include <cmath>

#include "core/numtext.h"

namespace {

// Tenths of a division, rounded half away from zero. Working in whole tenths
// keeps 3.2 at exactly two tenths above 3, which a float fraction would not.
double Tenths(float v)
{
    return std::round(static_cast<double>(v) * 10.0);
}

} // namespace

float SnapPosition(float snapStep, float v)
{
    if (snapStep == 1.0f)
        return static_cast<float>(RoundHalfEven(v));
    if (snapStep == 0.1f)
        return static_cast<float>(Tenths(v) / 10.0);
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
        return static_cast<float>(Tenths(v) / 10.0);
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
