#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "core/store.h"
#include "draw/analysis_job.h"
#include "draw/canvas.h"

// The legend beside the results picture: the shade ramp from 0 at the bottom
// to the densogram's largest value at the top, with the minimum, mean and
// maximum of the irrigated points marked on it in the rate unit, and the SC
// when its window is drawn in the picture. The window shows it beside the
// densogram; Copy and velmora-cli analyze --densogram-png join the two into
// one picture (ResultsImage), so both give the same pixels.

struct LegendMark {
    std::string Text; // "Mean 0.525"
    int Value = 0;    // grid units (Rates)
};

struct RateLegend {
    std::string Unit; // "In/Hr"
    // The value shaded pure blue: the largest Rates of the picture, over
    // every point 0..GridWidth × 0..GridHeight as the densogram takes it.
    int Top = 0;
    // Max, Mean, Min of the irrigated points, and 0 at the foot of the ramp.
    std::vector<LegendMark> Marks;
    // "SC 1.4" when the driest window is outlined in the picture.
    std::optional<std::string> SC;
};

// The legend of an analysed field with these figures, and the SC when its
// window is drawn.
RateLegend RateLegendOf(const Store& store, const AnalysisFigures& figures, std::optional<float> schedCoeff);

// The legend's geometry on the screen, in pixels: the ramp runs from RampTop
// (the value Top) down to RampBottom (0), beside the field's rows in the
// results picture, but never shorter than MinimumRampPixels.
inline constexpr int LegendRampLeft = 8;
inline constexpr int LegendRampRight = 20;
inline constexpr int LegendLabelLeft = 27;
inline constexpr int MinimumRampPixels = 72;
// Pixels left free between one label and the next.
inline constexpr int LegendLabelGap = 3;
struct LegendGeometry {
    int Width = 0;
    int Height = 0;
    int RampTop = 0;
    int RampBottom = 0;
    // The row of each mark's tick (the pixel its value falls on) and the top
    // of its label, moved apart where labels would overlap.
    std::vector<int> TickRows;
    std::vector<int> LabelTops;
};
// The ramp's row for a value, rounded half to even.
int LegendRow(const LegendGeometry& g, int top, int value);

// Draws the legend for the results picture of `store` into `canvas`, which it
// sizes; gives the geometry it drew. Font "MS Sans Serif" 8, black on white.
LegendGeometry DrawRateLegend(const Store& store, const RateLegend& legend, Canvas& canvas);
// The same legend for a picture shown `zoom` times as large: `canvas` is
// sized zoom × the legend, its shapes each pixel zoom × zoom as the zoomed
// picture beside it, its texts drawn in a font zoom times as high, so that
// they stay sharp. Gives the geometry of the legend at its own size.
LegendGeometry DrawZoomedRateLegend(const Store& store, const RateLegend& legend, Canvas& canvas, int zoom);

// The grey legend of a printed densogram, drawn below it in page units: the
// ramp from 0 at the left to the legend's Top at the right, `width` long, in
// the paper's greys (`shadeOf` gives the grey of a value, 255 white), with a
// tick and a label under it for each mark and the unit at the right end;
// the labels are moved apart where they would overlap. The surface's font
// is used as it is. Gives the height drawn.
double DrawPaperRateLegend(Surface& surface, const RateLegend& legend, const std::function<int(int)>& shadeOf,
                           double left, double top, double width);

// The results picture and its legend side by side, the legend at the right;
// where one is lower than the other the rest is white.
QImage ResultsImage(const QImage& picture, const QImage& legend);
