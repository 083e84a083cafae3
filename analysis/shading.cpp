/*
 * Turns grid values into densogram colours: a factor taken from the picture's maximum scales each
 * value to an integer shade, which the colour functions then clamp into channels.
 */
#include "analysis/shading.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"

float ShadeFactor(float max)
{
    // With a maximum of 0 the factor is 0, so every finite value shades to 255, white.
    return max != 0 ? 255.0f / max : 0.0f;
}

int ShadeValue(float v, float k)
{
    float shade = 255.0f - v * k;
    // NaN fails both comparisons below, so it must be caught before the integer conversion.
    if (std::isnan(shade))
        return 255;
    if (shade < 0)
        return 0;
    // Far above 255 (an outside point under a tiny maximum) is simply undrawn.
    if (shade > 1.0e9f)
        return 1000000000;
    // With max 510, k is 0.5, and v = 1 gives 254.5, which rounds to 254.
    return static_cast<int>(RoundHalfEven(shade));
}

int ScreenShade(float v, float k)
{
    return ShadeValue(std::max(v, 0.0f), k);
}

namespace {
int Channel(int shade)
{
    // Shades above 255, which ShadeValue gives for negative values, end up as full channels.
    return std::clamp(shade, 0, 255);
}
} // namespace

ShadeRgb ScreenColour(int shade)
{
    return ShadeRgb{Channel(shade), Channel(shade), 255};
}

ShadeRgb PaperColour(int shade)
{
    return ShadeRgb{Channel(shade), Channel(shade), Channel(shade)};
}
