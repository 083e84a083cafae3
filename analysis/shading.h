#pragma once

// Densogram shading: the shade is a linear function of the value, scaled to the
// largest value of the picture. 255 is white, 0 the full colour.

// k = 255 / max, or 0 when max is 0.
float ShadeFactor(float max);
// 255 - v × k rounded half-to-even; a negative result becomes 0. A negative v
// gives more than 255 (the paper densogram leaves such points undrawn).
int ShadeValue(float v, float k);
// The screen rule: values below 0 (outside points) count as 0 first.
int ScreenShade(float v, float k);

struct ShadeRgb {
    int red = 255;
    int green = 255;
    int blue = 255;
};
// Screen: red = green = shade, blue = 255. Paper: all three the shade.
ShadeRgb ScreenColour(int shade);
ShadeRgb PaperColour(int shade);
