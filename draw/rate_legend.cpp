/*
 * Builds the legend of the rate picture and draws it for the screen, enlarged, or on paper.
 * RateLegendOf gathers the largest stored rate and the labelled marks; the drawing functions scale
 * both shades and ticks by that largest rate, so a tick meets the shade of its value. The two
 * canvas versions share DrawLegend, which measures the texts, fixes the geometry and then draws a
 * vertical ramp. The paper version lays its ramp out horizontally, with 0 at the left, and takes
 * the shades from the caller's function. ResultsImage sets a finished legend beside the picture.
 */
#include "draw/rate_legend.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "analysis/shading.h"
#include "core/numtext.h"
#include "draw/grid_drawing.h"
#include "draw/results_picture.h"

namespace {

constexpr QRgb kLegendBack = qRgb(255, 255, 255);
constexpr QRgb kLegendInk = qRgb(0, 0, 0);
// The results picture's margin in pixels: the ramp's top lies level with
// the field's first row.
constexpr int kMarginPixels = DensogramMarginPoints * DensogramPointPixels - 1;

// Brings a displayed rate to the whole-number scale of the stored rates, so that marks can be
// compared with Top. With a scale of 10, a rate of 12.34 becomes 123.
int GridValue(float rate, float scale)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(rate) * scale));
}

// The largest stored rate on the field, edges included, and never below 0. An empty array gives 0,
// which the drawing functions treat as a ramp without a range.
int LargestShown(const Store& store)
{
    const Array2D<std::int16_t>& rate = store.Rates;
    if (rate.Empty())
        return 0;
    int top = 0;
    // The smaller of grid size and array bound keeps the indexes valid when the two differ.
    const int width = std::min<int>(store.GridWidth, rate.FirstHigh());
    const int height = std::min<int>(store.GridHeight, rate.SecondHigh());
    for (int i = 0; i <= width; ++i)
        for (int j = 0; j <= height; ++j)
            top = std::max<int>(top, rate(i, j));
    return top;
}

} // namespace

RateLegend RateLegendOf(const Store& store, const AnalysisFigures& figures, std::optional<float> schedCoeff)
{
    RateLegend legend;
    legend.Unit = TrimLeft(store.Units.RateUnit.Str());
    legend.Top = LargestShown(store);
    const std::string format = store.Units.RateFormat.Str();
    const float scale = store.Units.RateScale;
    // The marks are added from the largest down to the foot. DrawLegend spreads its labels in this
    // order and DrawPaperRateLegend reverses it, so a new mark must go in at its place by value.
    auto mark = [&](const char* name, float rate) {
        legend.Marks.push_back(
            LegendMark{std::string(name) + " " + TrimLeft(FormatMask(rate, format)), GridValue(rate, scale)});
    };
    mark("Max", figures.MaxRate);
    mark("Mean", figures.MeanRate);
    mark("Min", figures.MinRate);
    // The foot of the ramp, unless the minimum already names it.
    if (legend.Marks.back().Value != 0)
        legend.Marks.push_back(LegendMark{TrimLeft(FormatMask(0, format)), 0});
    if (schedCoeff)
        legend.SC = "SC " + TrimLeft(FormatMask(*schedCoeff, "##0.0"));
    return legend;
}

// Maps a value linearly to a pixel row, with 0 at the foot and `top` at the head. On a ramp from
// row 11 to 111 with a top of 50, value 20 lies at 111 - 20 * 100 / 50 = 71. Without a positive
// top every value lies at the foot, which also avoids dividing by zero.
int LegendRow(const LegendGeometry& g, int top, int value)
{
    if (top <= 0)
        return g.RampBottom;
    const double span = g.RampBottom - g.RampTop;
    const double row = g.RampBottom - static_cast<double>(value) * span / top;
    // A mark comes from the figures and `top` from the stored rates, so a mark may lie beyond the
    // ramp; it is then held at the end.
    return static_cast<int>(
        std::clamp(RoundHalfEven(row), static_cast<double>(g.RampTop), static_cast<double>(g.RampBottom)));
}

namespace {

// One text of the legend: where its top-left lies in the legend's pixels.
struct LegendText {
    int Left = 0;
    int Top = 0;
    std::string Text;
};

// The legend's shapes into `canvas` and its texts, drawn (`drawTexts`) or
// only gathered into `texts` for a drawing at another size.
LegendGeometry DrawLegend(const Store& store, const RateLegend& legend, Canvas& canvas, bool drawTexts,
                          std::vector<LegendText>& texts)
{
    // The font is chosen before anything is measured, as the whole layout follows from the text
    // sizes.
    canvas.SetFont("MS Sans Serif", 8);
    const int textHeight = static_cast<int>(std::ceil(canvas.TextHeight(QStringLiteral("0"))));

    LegendGeometry g;
    g.RampTop = kMarginPixels;
    const int fieldRows = std::max<int>(store.GridHeight, 0) * DensogramPointPixels;
    // A small or empty field still gets a ramp of the minimum length, which leaves room for the
    // labels.
    g.RampBottom = g.RampTop + std::max(fieldRows, MinimumRampPixels);
    g.Height = g.RampBottom + kMarginPixels;

    int textWidth = 0;
    auto widen = [&](const std::string& text) {
        canvas.SetPixelScale();
        textWidth = std::max(textWidth, static_cast<int>(std::ceil(canvas.TextWidth(QString::fromStdString(text)))));
    };
    for (const LegendMark& m : legend.Marks)
        widen(m.Text);
    if (legend.SC)
        widen(*legend.SC);
    g.Width = LegendLabelLeft + textWidth + 6;
    canvas.SetPixelScale();
    const int unitWidth = static_cast<int>(std::ceil(canvas.TextWidth(QString::fromStdString(legend.Unit))));
    // The unit stands above the ramp and starts further left than the labels, so whichever of the
    // two reaches further right decides the width.
    g.Width = std::max(g.Width, LegendRampLeft + unitWidth + 6);

    // Each label centred on its tick, then pushed apart from the top down and
    // back up from the foot, so that none overlaps the next.
    for (const LegendMark& m : legend.Marks) {
        // Tick rows keep the true position of the value; only the label tops are moved afterwards.
        g.TickRows.push_back(LegendRow(g, legend.Top, m.Value));
        g.LabelTops.push_back(g.TickRows.back() - textHeight / 2);
    }
    // A line of text and a gap between labels, so that close marks (a
    // minimum near 0 on a small field) do not run into each other.
    const int n = static_cast<int>(g.LabelTops.size());
    const int pitch = textHeight + LegendLabelGap;
    // With a pitch of 15, label tops 10, 18 and 100 become 10, 25 and 100.
    for (int k = 1; k < n; ++k)
        g.LabelTops[k] = std::max(g.LabelTops[k], g.LabelTops[k - 1] + pitch);
    // The last label may reach half a margin below the ramp. Lifting it can bring it too close to
    // the one above, which the upward pass then corrects: with a limit of 90 and a pitch of 15,
    // tops 80 and 100 become 75 and 90.
    if (n > 0)
        g.LabelTops[n - 1] = std::min(g.LabelTops[n - 1], g.RampBottom + kMarginPixels / 2 - textHeight);
    for (int k = n - 2; k >= 0; --k)
        g.LabelTops[k] = std::min(g.LabelTops[k], g.LabelTops[k + 1] - pitch);

    // The canvas gets its size only now, because the width depends on the measured texts.
    canvas.Resize(g.Width, g.Height);
    canvas.SetPixelScale();
    canvas.SetPersistent(true);
    canvas.SetBackColour(kLegendBack);
    canvas.ClearImage();
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetLineWidth(1);
    // With a solid fill, the frame drawn after the ramp would cover the shades.
    canvas.SetFillStyle(FillStyle::Transparent);

    // The ramp, one shade a row, by the densogram's own rule.
    const float k = ShadeFactor(static_cast<float>(legend.Top));
    const double span = g.RampBottom - g.RampTop;
    for (int row = g.RampTop; row <= g.RampBottom; ++row) {
        // The inverse of LegendRow: on a ramp from 11 to 111 with a top of 50, row 71 has the
        // value 50 * 40 / 100 = 20.
        const double value = legend.Top * (g.RampBottom - row) / span;
        const ShadeRgb c = ScreenColour(ScreenShade(static_cast<float>(value), k));
        canvas.FilledPixelBox(LegendRampLeft, row, LegendRampRight, row, qRgb(c.red, c.green, c.blue));
    }
    canvas.SetColour(kLegendInk);
    // One pixel outside the ramp on each side, so that the frame hides no shade.
    canvas.Box(LegendRampLeft - 1, g.RampTop - 1, LegendRampRight + 1, g.RampBottom + 1);

    // Each text is recorded with the same position it is printed at, in unzoomed pixels; the
    // enlarged legend multiplies these.
    auto print = [&](int left, int top, const std::string& text) {
        texts.push_back(LegendText{left, top, text});
        if (drawTexts)
            canvas.PrintAt(left, top, QString::fromStdString(text));
    };
    print(LegendRampLeft, 3, legend.Unit);
    for (int m = 0; m < n; ++m) {
        const int row = g.TickRows[static_cast<std::size_t>(m)];
        canvas.Line(LegendRampRight + 1, row, LegendRampRight + 4, row);
        print(LegendLabelLeft, g.LabelTops[static_cast<std::size_t>(m)],
              legend.Marks[static_cast<std::size_t>(m)].Text);
    }
    if (legend.SC) {
        // The box is 4 pixels lower than a line of text and the text starts 2 pixels above it, so
        // both have the same middle.
        const int top = g.RampBottom + 9;
        canvas.SetLineWidth(2);
        canvas.Box(LegendRampLeft, top, LegendRampRight, top + textHeight - 4, SCRectangleColour);
        canvas.SetLineWidth(1);
        print(LegendLabelLeft, top - 2, *legend.SC);
    }
    canvas.SetPersistent(false);
    return g;
}

} // namespace

LegendGeometry DrawRateLegend(const Store& store, const RateLegend& legend, Canvas& canvas)
{
    std::vector<LegendText> texts;
    return DrawLegend(store, legend, canvas, true, texts);
}

// The canvas becomes `zoom` times as large, but the returned geometry stays in the pixels of the
// unzoomed legend. A zoom of 1 or less draws the plain legend.
LegendGeometry DrawZoomedRateLegend(const Store& store, const RateLegend& legend, Canvas& canvas, int zoom)
{
    if (zoom <= 1)
        return DrawRateLegend(store, legend, canvas);
    // The shapes as the legend has them, each pixel zoom × zoom ...
    Canvas shapes;
    std::vector<LegendText> texts;
    const LegendGeometry g = DrawLegend(store, legend, shapes, false, texts);
    const QImage& image = shapes.Image();
    canvas.Resize(g.Width * zoom, g.Height * zoom);
    canvas.SetPixelScale();
    canvas.SetPersistent(true);
    canvas.SetBackColour(kLegendBack);
    canvas.ClearImage();
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scan line as QRgb requires an image with 32 bits per pixel.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            // Neighbouring pixels of one colour are drawn as a single box. Box ends are inclusive,
            // hence the - 1: at zoom 3, pixels 4 and 5 of a row cover 12 to 17.
            int end = x + 1;
            while (end < image.width() && row[end] == row[x])
                ++end;
            // The comparison leaves out alpha. Background pixels are skipped because the canvas
            // has just been cleared to that colour.
            if (qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) != kLegendBack)
                canvas.FilledPixelBox(x * zoom, y * zoom, end * zoom - 1, (y + 1) * zoom - 1, row[x]);
            x = end;
        }
    }
    // ... and the texts drawn at the zoomed size, at the places they have
    // there: the font's pixel height times the zoom.
    canvas.SetFont("MS Sans Serif", 8.25f * static_cast<float>(zoom));
    canvas.SetColour(kLegendInk);
    for (const LegendText& t : texts)
        canvas.PrintAt(t.Left * zoom, t.Top * zoom, QString::fromStdString(t.Text));
    canvas.SetPersistent(false);
    return g;
}

// Draws in the surface's current units, starting at (left, top), and returns the height used, from
// the bar's top to the foot of the labels. The unit is printed to the right of the bar, so the
// caller must leave room beyond `width`.
double DrawPaperRateLegend(Surface& surface, const RateLegend& legend, const std::function<int(int)>& shadeOf,
                           double left, double top, double width)
{
    const double barHeight = 150;
    const double tick = 60;
    const double textHeight = surface.TextHeight(QStringLiteral("0"));
    constexpr int kSteps = 120;
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetLineWidth(1);
    surface.SetFillStyle(FillStyle::Transparent);
    for (int step = 0; step < kSteps; ++step) {
        // Each strip takes the value at its middle: with a Top of 240 the first stands for 1 and
        // the last for 239.
        const double value = static_cast<double>(legend.Top) * (step + 0.5) / kSteps;
        const int shade = std::clamp(shadeOf(static_cast<int>(std::nearbyint(value))), 0, 255);
        // Both edges are computed from the step number, not added up, so neighbouring strips share
        // an edge and no rounding error builds up.
        const double x1 = left + width * step / kSteps;
        const double x2 = left + width * (step + 1) / kSteps;
        surface.FilledBox(x1, top, x2, top + barHeight, qRgb(shade, shade, shade));
    }
    surface.Box(left, top, left + width, top + barHeight, kLegendInk);

    // Ticks at the marks; labels centred under them, then pushed apart from
    // the left and back from the right end.
    std::vector<double> at;
    std::vector<double> labelLeft;
    std::vector<double> labelWidth;
    for (const LegendMark& m : legend.Marks) {
        // With left 100, width 1200 and a Top of 50, value 20 lies at 100 + 480 = 580. Without a
        // Top all marks lie at the left end.
        const double x = legend.Top > 0 ? left + width * m.Value / legend.Top : left;
        at.push_back(x);
        const double w = surface.TextWidth(QString::fromStdString(m.Text));
        labelWidth.push_back(w);
        labelLeft.push_back(x - w / 2);
    }
    // Marks run from the largest to 0; laid out from the left they go the other way.
    const int n = static_cast<int>(at.size());
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        order[static_cast<std::size_t>(k)] = n - 1 - k;
    const double gap = surface.TextWidth(QStringLiteral("  "));
    // From left to right: the first label may not start before the bar, and each later one keeps
    // the gap to the label before it.
    for (int k = 0; k < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        if (k == 0) {
            labelLeft[i] = std::max(labelLeft[i], left);
            continue;
        }
        const std::size_t before = static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)]);
        labelLeft[i] = std::max(labelLeft[i], labelLeft[before] + labelWidth[before] + gap);
    }
    for (int k = n - 1; k >= 0; --k) {
        const std::size_t i = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        // From right to left: the last label ends with the bar, the others a gap before their
        // right neighbour. If the bar ends at 1300 and the last label is 200 wide, it starts at
        // 1100 at most; a neighbour 150 wide with a gap of 40 then starts at 910 at most.
        const double limit = k == n - 1 ? left + width - labelWidth[i]
                                        : labelLeft[static_cast<std::size_t>(order[static_cast<std::size_t>(k + 1)])] -
                                              gap - labelWidth[i];
        labelLeft[i] = std::min(labelLeft[i], limit);
    }
    surface.SetColour(kLegendInk);
    for (int k = 0; k < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        // The tick stays at the exact value even where its label was moved aside.
        surface.Line(at[i], top + barHeight, at[i], top + barHeight + tick);
        surface.PrintAt(labelLeft[i], top + barHeight + tick, QString::fromStdString(legend.Marks[i].Text));
    }
    const QString unit = QString::fromStdString(legend.Unit);
    surface.PrintAt(left + width + gap, top + (barHeight - textHeight) / 2, unit);
    return barHeight + tick + textHeight;
}

QImage ResultsImage(const QImage& picture, const QImage& legend)
{
    // Both images are aligned at the top, which keeps the ramp level with the field's rows; below
    // the shorter one the background shows.
    QImage joined(picture.width() + legend.width(), std::max(picture.height(), legend.height()), QImage::Format_RGB32);
    joined.fill(kLegendBack);
    QPainter painter(&joined);
    painter.drawImage(0, 0, picture);
    painter.drawImage(picture.width(), 0, legend);
    // Painting ends before the image is handed back, so no active painter still refers to it.
    painter.end();
    return joined;
}
