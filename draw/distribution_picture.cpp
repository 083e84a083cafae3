/*
 * Draws the distribution of the rates as a histogram with a cumulative curve over it, and lists
 * the analysis figures as pairs of label and text. The drawing measures its texts first, derives
 * the plot rectangle from them, then paints guides, bars, low-quarter line, curve and axes in that
 * order, so later parts lie on top. The rectangle is returned to the caller. The rates must be
 * sorted ascending, because the curve searches them by bisection.
 */
#include "draw/distribution_picture.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"

namespace {

constexpr QRgb kBack = qRgb(255, 255, 255);
constexpr QRgb kInk = qRgb(0, 0, 0);
constexpr QRgb kGuide = qRgb(192, 192, 192);

QString Text(const std::string& text)
{
    return QString::fromLatin1(text.c_str());
}

} // namespace

DistributionGeometry DrawRateDistribution(const Store& store, const std::vector<std::int16_t>& ascending,
                                          Canvas& canvas, int width, int height, const DistributionFont& font)
{
    // With the smallest margins, 80 x 60 still leaves a plot 20 pixels wide and 30 high; wider or
    // taller texts take their room from that.
    canvas.Resize(std::max(width, 80), std::max(height, 60));
    canvas.SetPixelScale();
    canvas.SetPersistent(true);
    canvas.SetBackColour(kBack);
    canvas.ClearImage();
    // Set before any text is measured, because the margins below depend on this font.
    canvas.SetFont(font.Name, font.Points);
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetLineWidth(1);
    canvas.SetFillStyle(FillStyle::Transparent);

    const RateHistogram h = HistogramOf(ascending, DistributionClasses);
    // Bar heights are relative to the fullest class, which reaches PlotTop, while the curve is
    // relative to all points. Hence the count on the left axis and the percentages on the right.
    const int fullest = *std::max_element(h.Counts.begin(), h.Counts.end());
    const std::size_t n = ascending.size();
    const float scale = store.Units.RateScale;
    const std::string format = store.Units.RateFormat.Str();

    // The plot leaves room for its texts in the font they are drawn in: the
    // count at the left, the shares at the right, two lines below.
    const double textHeight = canvas.TextHeight(QStringLiteral("0"));
    const QString count = QString::number(fullest);
    const QString zero = Text(TrimLeft(FormatMask(0, format)));
    // The histogram works in the stored integer rates; dividing by RateScale turns its largest
    // into the unit shown.
    const QString largest = Text(TrimLeft(FormatMask(h.Largest / scale, format)));
    const auto widthOf = [&](const QString& text) { return static_cast<int>(std::ceil(canvas.TextWidth(text))); };
    DistributionGeometry g;
    // The count stands wholly left of the axis and needs its full width, but the zero is centred
    // under the axis end, so only half of it sticks out.
    g.PlotLeft = std::max({widthOf(count) + 6, widthOf(zero) / 2 + 2, 30});
    g.PlotRight = canvas.Width() - std::max({widthOf(QStringLiteral("100%")) + 6, widthOf(largest) / 2 + 2, 30});
    g.PlotTop = std::max(8, static_cast<int>(std::ceil(textHeight / 2)) + 2);
    g.PlotBottom = canvas.Height() - std::max(22, static_cast<int>(std::ceil(2 * textHeight)) + 6);
    const int plotWidth = g.PlotRight - g.PlotLeft;
    const int plotHeight = g.PlotBottom - g.PlotTop;

    // 25, 50 and 75% guides behind the bars.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        const int y = g.PlotBottom - plotHeight * quarter / 4;
        canvas.Line(g.PlotLeft, y, g.PlotRight, y, kGuide);
    }

    if (n > 0 && fullest > 0) {
        const int classes = static_cast<int>(h.Counts.size());
        for (int c = 0; c < classes; ++c) {
            const int count = h.Counts[static_cast<std::size_t>(c)];
            if (count == 0)
                continue;
            // Multiplying before dividing spreads the rounding over the bars, and each ends one
            // pixel before the next begins. With a width of 205 and 20 classes, class 0 covers
            // offsets 0 to 9 and class 3 covers 30 to 40.
            const int x1 = g.PlotLeft + plotWidth * c / classes;
            const int x2 = g.PlotLeft + plotWidth * (c + 1) / classes - 1;
            const int top =
                g.PlotBottom - static_cast<int>(std::lround(static_cast<double>(plotHeight) * count / fullest));
            // A class that begins inside the low quarter is drawn in its colour.
            const bool low = h.LowQuarterLimit >= 0 && c * h.ClassWidth <= h.LowQuarterLimit;
            // The minimum keeps a rare class visible: at height 200, a count of 1 against a
            // fullest of 500 rounds to 0 pixels but still gets a bar one pixel high.
            canvas.FilledPixelBox(x1, std::min(top, g.PlotBottom - 1), x2, g.PlotBottom - 1,
                                  low ? LowQuarterColour : HistogramColour);
        }
        // A negative limit means there is none to mark. When every rate is 0, Largest is 0 and the
        // line is skipped, which also avoids dividing by it.
        if (h.LowQuarterLimit >= 0 && h.Largest > 0) {
            const int x = g.PlotLeft +
                          static_cast<int>(std::lround(static_cast<double>(plotWidth) * h.LowQuarterLimit / h.Largest));
            canvas.SetDrawStyle(DrawStyle::Dotted);
            canvas.Line(x, g.PlotTop, x, g.PlotBottom, LowQuarterColour);
            canvas.SetDrawStyle(DrawStyle::Solid);
        }

        // The cumulative share: the points at or below the rate of each column.
        int lastY = g.PlotBottom;
        for (int x = g.PlotLeft; x <= g.PlotRight; ++x) {
            // Maps the column back to a rate. With Largest 50 and a width of 200, column 30 stands
            // for 7.5, and the floor makes it count the points up to 7. The last column gives
            // Largest itself.
            const double rate = h.Largest * static_cast<double>(x - g.PlotLeft) / plotWidth;
            const auto below = std::upper_bound(ascending.begin(), ascending.end(), static_cast<int>(std::floor(rate)));
            const double share = static_cast<double>(below - ascending.begin()) / static_cast<double>(n);
            const int y = g.PlotBottom - static_cast<int>(std::lround(plotHeight * share));
            // The first column has no left neighbour, so it draws a vertical stroke from the base
            // line up to the share of points at rate 0.
            canvas.Line(x == g.PlotLeft ? x : x - 1, lastY, x, y, CumulativeColour);
            lastY = y;
        }
    }

    // Axes and their texts.
    canvas.Line(g.PlotLeft, g.PlotTop, g.PlotLeft, g.PlotBottom, kInk);
    canvas.Line(g.PlotLeft, g.PlotBottom, g.PlotRight, g.PlotBottom, kInk);
    canvas.Line(g.PlotRight, g.PlotTop, g.PlotRight, g.PlotBottom, kInk);
    canvas.SetColour(kInk);
    canvas.PrintAt(g.PlotLeft - canvas.TextWidth(zero) / 2, g.PlotBottom + 2, zero);
    canvas.PrintAt(g.PlotRight - canvas.TextWidth(largest) / 2, g.PlotBottom + 2, largest);
    const QString unit = Text("rate, " + TrimLeft(store.Units.RateUnit.Str()));
    canvas.PrintAt((g.PlotLeft + g.PlotRight - canvas.TextWidth(unit)) / 2, g.PlotBottom + 4 + textHeight, unit);
    canvas.PrintAt(g.PlotLeft - 3 - canvas.TextWidth(count), g.PlotTop - textHeight / 2, count);
    canvas.PrintAt(g.PlotLeft - 3 - canvas.TextWidth(QStringLiteral("0")), g.PlotBottom - textHeight / 2,
                   QStringLiteral("0"));
    canvas.PrintAt(g.PlotRight + 3, g.PlotTop - textHeight / 2, QStringLiteral("100%"));
    canvas.PrintAt(g.PlotRight + 3, g.PlotBottom - textHeight / 2, QStringLiteral("0%"));
    // Drawing goes back to the temporary layer, so what is drawn later leaves the finished plot in
    // the persistent image intact.
    canvas.SetPersistent(false);
    return g;
}

std::vector<std::pair<std::string, std::string>> FiguresTable(const Store& store, const AnalysisFigures& f,
                                                              const SCState& sc)
{
    const std::string format = store.Units.RateFormat.Str();
    const std::string unit = " " + TrimLeft(store.Units.RateUnit.Str());
    // These figures are formatted as they stand, without the division by RateScale that the
    // histogram's largest rate needs.
    auto rate = [&](float value) { return TrimLeft(FormatMask(value, format)) + unit; };
    auto percent = [](float value) { return TrimLeft(FormatMask(value, "#0%")); };
    std::string scText = "not computed";
    // Three cases: an SC never asked for keeps "not computed", one that was found shows its value
    // and window, and one asked for without a fitting window names the size that was tried.
    if (sc.Asked && sc.Found) {
        const SCWindow& w = sc.Found->Window;
        scText = TrimLeft(FormatMask(sc.Found->SchedCoeff, "##0.0")) + " (window " + std::to_string(w.Height) + " x " +
                 std::to_string(w.Width) + " points at " + std::to_string(w.Left) + ", " + std::to_string(w.Top) + ")";
    } else if (sc.Asked) {
        scText = "n/a: no window of " + std::to_string(sc.Rows) + " x " + std::to_string(sc.Columns) +
                 " points inside the area";
    }
    return {
        {"Points", std::to_string(f.CountedPoints)},
        {"Mean", rate(f.MeanRate)},
        {"Min", rate(f.MinRate)},
        {"Max", rate(f.MaxRate)},
        {"DU low quarter", percent(f.DistUniformity)},
        {"DU low half", percent(f.DistUniformityLH)},
        {"CU", percent(f.ChristiansenCU)},
        {"SC", scText},
    };
}
