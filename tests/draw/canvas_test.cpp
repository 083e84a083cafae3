#include "draw/canvas.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/store.h"

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

QRgb At(const Canvas& canvas, int x, int y)
{
    return canvas.PixelAt(x, y).value_or(0);
}

QRgb CompositeAt(const Canvas& canvas, int x, int y)
{
    return canvas.Composite().pixel(x, y) | 0xFF000000u;
}

} // namespace

TEST(Canvas, ClearErasesTheTemporaryLayerButKeepsThePersistentImage)
{
    Canvas canvas(20, 20);
    canvas.SetPersistent(true);
    canvas.FilledBox(2, 2, 10, 10, kRed);
    canvas.SetPersistent(false);
    canvas.FilledBox(5, 5, 15, 15, kBlue);

    // The window sees the temporary drawing on top; the image underneath,
    // which the area step reads, never holds it.
    EXPECT_EQ(CompositeAt(canvas, 6, 6), kBlue);
    EXPECT_EQ(CompositeAt(canvas, 12, 12), kBlue);
    EXPECT_EQ(At(canvas, 6, 6), kRed);
    EXPECT_EQ(At(canvas, 12, 12), kWhite);

    canvas.Clear();
    EXPECT_EQ(CompositeAt(canvas, 6, 6), kRed);
    EXPECT_EQ(CompositeAt(canvas, 12, 12), kWhite);
    EXPECT_EQ(At(canvas, 6, 6), kRed);

    // Clearing the image itself is a separate, explicit step.
    canvas.SetBackColour(kBlack);
    canvas.ClearImage();
    EXPECT_EQ(At(canvas, 6, 6), kBlack);
}

TEST(Canvas, UserScaleMapsEdgesOntoThePictureAndBack)
{
    // The grid picture of a 10 × 10 field at 10 pixels: -3..13 over 160 pixels.
    Canvas canvas(160, 160);
    canvas.SetScale(-3, -3, 13, 13);

    struct Row {
        double x;
        double pixel;
    } rows[] = {{-3, 0}, {0, 30}, {0.5, 35}, {10, 130}, {13, 160}};
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(canvas.ToPixelX(r.x), r.pixel) << r.x;
        EXPECT_DOUBLE_EQ(canvas.ToPixelY(r.x), r.pixel) << r.x;
        EXPECT_NEAR(canvas.ToUserX(r.pixel), r.x, 1e-9);
    }
    EXPECT_EQ(canvas.ToDevice(0.5, 10), QPoint(35, 130));

    // The right edge lies just past the last column: a box reaching it covers
    // the last column, a line on it is clipped, and reading there finds nothing.
    canvas.SetPersistent(true);
    canvas.FilledBox(12, -3, 13, 13, kRed);
    EXPECT_EQ(At(canvas, 159, 80), kRed);
    canvas.Line(13, -3, 13, 13, kBlue);
    EXPECT_EQ(At(canvas, 159, 80), kRed);
    EXPECT_FALSE(canvas.ColourAt(13, 5).has_value());
    EXPECT_FALSE(canvas.ColourAt(12.96, 5).has_value()); // pixel 159.6 is nearest to 160
    EXPECT_EQ(canvas.ColourAt(12.94, 5).value_or(0), kRed);
    EXPECT_FALSE(canvas.ColourAt(-3.06, 5).has_value());

    // Reading takes the pixel a dot drawn at the point would light.
    canvas.FilledBox(0, 0, 0, 0, kBlue); // the single pixel (30, 30)
    EXPECT_EQ(canvas.ColourAt(0.04, -0.04).value_or(0), kBlue);
    EXPECT_EQ(canvas.ColourAt(-0.05, 0).value_or(0), kBlue); // 29.5: halves to even
    EXPECT_EQ(canvas.ColourAt(-0.06, 0).value_or(0), kWhite);
    EXPECT_EQ(canvas.ColourAt(0.05, 0).value_or(0), kBlue); // 30.5
    EXPECT_EQ(canvas.ColourAt(0.06, 0).value_or(0), kWhite);

    // Pixel scale: one unit a pixel.
    canvas.SetPixelScale();
    EXPECT_EQ(canvas.Scale(), (UserScale{0, 0, 160, 160}));
    EXPECT_DOUBLE_EQ(canvas.ToPixelX(42), 42);
}

TEST(Canvas, ScaleWithoutExtentIsRefused)
{
    Canvas canvas(10, 10);
    canvas.SetScale(0, 0, 5, 5);
    try {
        canvas.SetScale(1, 0, 1, 5);
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrInvalidPropertyValue);
    }
    EXPECT_EQ(canvas.Scale(), (UserScale{0, 0, 5, 5}));
}

TEST(Canvas, LinesAndBoxesIncludeBothEnds)
{
    Canvas canvas(20, 20);
    canvas.SetPersistent(true);
    canvas.Line(2, 3, 8, 3, kBlack);
    EXPECT_EQ(At(canvas, 1, 3), kWhite);
    EXPECT_EQ(At(canvas, 2, 3), kBlack);
    EXPECT_EQ(At(canvas, 8, 3), kBlack);
    EXPECT_EQ(At(canvas, 9, 3), kWhite);
    EXPECT_DOUBLE_EQ(canvas.CurrentX(), 8);

    // Box outline on both corners, filled inside when the fill is solid.
    canvas.SetFillStyle(FillStyle::Solid);
    canvas.SetFillColour(kRed);
    canvas.Box(10, 10, 15, 15, kBlue);
    EXPECT_EQ(At(canvas, 10, 10), kBlue);
    EXPECT_EQ(At(canvas, 15, 15), kBlue);
    EXPECT_EQ(At(canvas, 16, 15), kWhite);
    EXPECT_EQ(At(canvas, 12, 12), kRed);

    // Dotted: every other pixel.
    canvas.SetDrawStyle(DrawStyle::Dotted);
    canvas.Line(0, 18, 9, 18, kBlack);
    int dark = 0;
    for (int x = 0; x <= 9; ++x)
        dark += At(canvas, x, 18) == kBlack;
    EXPECT_EQ(dark, 5);
    EXPECT_NE(At(canvas, 0, 18), At(canvas, 1, 18));
}

// A pie sector from `start` to `end` degrees (counter-clockwise on the
// screen), filled, around (20, 20) with radius 10: which compass points hold it.
struct PieRow {
    const char* name;
    double start;
    double end;
    bool right, up, left, down;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const PieRow& row, std::ostream* os)
{
    *os << row.name;
}

class CanvasPie : public ::testing::TestWithParam<PieRow> {};

TEST_P(CanvasPie, CoversTheQuadrantsBetweenItsAngles)
{
    const PieRow& row = GetParam();
    Canvas canvas(41, 41);
    canvas.SetPersistent(true);
    canvas.SetFillStyle(FillStyle::Solid);
    canvas.SetFillColour(kRed);
    canvas.SetColour(kBlue);
    const double toRad = PiValue / 180.0;
    canvas.Pie(20, 20, 10, row.start * toRad, row.end * toRad);

    // Points half-way out along the bisectors of the four quadrant pairs.
    auto filled = [&](int x, int y) { return At(canvas, x, y) != kWhite; };
    EXPECT_EQ(filled(26, 17) || filled(26, 23), row.right) << "right";
    EXPECT_EQ(filled(17, 14) || filled(23, 14), row.up) << "up";
    EXPECT_EQ(filled(14, 17) || filled(14, 23), row.left) << "left";
    EXPECT_EQ(filled(17, 26) || filled(23, 26), row.down) << "down";
}

INSTANTIATE_TEST_SUITE_P(Angles, CanvasPie,
                         ::testing::Values(PieRow{"LowerRightQuarter", 270, 360, true, false, false, true},
                                           PieRow{"LowerHalf", 180, 0, true, false, true, true},
                                           PieRow{"UpperLeftQuarter", 90, 180, false, true, true, false},
                                           PieRow{"EqualAnglesFullCircle", 45, 45, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, NegativeArcAngleDrawsTheRadiusLineToThatEndOnly)
{
    Canvas canvas(41, 41);
    canvas.SetPersistent(true);
    // From 0 (given as -2π: the radius line to the right) to 90° (no line up).
    canvas.Arc(20, 20, 10, -2 * PiValue, HalfPi);
    EXPECT_EQ(At(canvas, 25, 20), kBlack); // radius line to the right
    EXPECT_EQ(At(canvas, 20, 15), kWhite); // no radius line up
    EXPECT_EQ(At(canvas, 20, 10), kBlack); // the arc's end at the top
    EXPECT_EQ(At(canvas, 10, 20), kWhite); // the arc does not reach the left
}

TEST(Canvas, TextIsPlainPixelsAndMeasuredInUserUnits)
{
    Canvas canvas(100, 40);
    canvas.SetScale(0, 0, 10, 4); // 10 pixels a unit
    canvas.SetFont("Small Fonts", 5.25f);
    canvas.SetPersistent(true);
    canvas.PrintAt(1, 1, "0123456789");

    // Antialiasing off: only the text colour and the background appear.
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb c = At(canvas, x, y);
            ASSERT_TRUE(c == kBlack || c == kWhite) << x << "," << y;
            ink += c == kBlack;
        }
    EXPECT_GT(ink, 30);

    const QFontMetrics metrics(canvas.Font());
    EXPECT_DOUBLE_EQ(canvas.TextWidth("0"), metrics.horizontalAdvance("0") / 10.0);
    EXPECT_DOUBLE_EQ(canvas.TextHeight("0"), metrics.height() / 10.0);
    // The current position moves past the text.
    EXPECT_DOUBLE_EQ(canvas.CurrentX(), 1 + canvas.TextWidth("0123456789"));
}

TEST(Canvas, PictureFontNamesMapToInstalledFonts)
{
    struct Row {
        const char* name;
        float points;
        const char* family;
        bool bold;
        int pixels;
    } rows[] = {
        {"Small Fonts", 5.25f, "DejaVu Sans", false, 7}, {"MS Sans Serif", 8.25f, "DejaVu Sans", false, 11},
        {"Fixedsys", 9, "DejaVu Sans Mono", false, 12},  {"System", 10, "DejaVu Sans", true, 13},
        {"small fonts", 6, "DejaVu Sans", false, 8},
    };
    for (const Row& r : rows) {
        const QFont font = PictureFont(r.name, r.points);
        EXPECT_EQ(QFontInfo(font).family().toStdString(), r.family) << r.name;
        EXPECT_EQ(font.bold(), r.bold) << r.name;
        EXPECT_EQ(font.pixelSize(), r.pixels) << r.name;
        EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias) << r.name;
    }
}

TEST(Canvas, ResizeKeepsTheTopLeftAndReportsChanges)
{
    Canvas canvas(10, 10);
    std::vector<QRect> changes;
    canvas.SetChangeListener([&](const QRect& r) { changes.push_back(r); });
    canvas.SetPersistent(true);
    canvas.FilledBox(0, 0, 4, 4, kRed);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.back(), QRect(0, 0, 5, 5));

    canvas.Resize(20, 15);
    EXPECT_EQ(canvas.Width(), 20);
    EXPECT_EQ(canvas.Height(), 15);
    EXPECT_EQ(At(canvas, 4, 4), kRed);
    EXPECT_EQ(At(canvas, 15, 12), kWhite);
    EXPECT_EQ(changes.back(), QRect(0, 0, 20, 15));
    EXPECT_FALSE(canvas.PixelAt(20, 0).has_value());
}

TEST(Canvas, PolygonInDevicePixelsFillsWithTheFillColour)
{
    Canvas canvas(30, 30);
    canvas.SetScale(-100, -100, 100, 100); // ignored: the polygon is in pixels
    canvas.SetPersistent(true);
    canvas.SetColour(kBlack);
    canvas.SetLineWidth(2);
    canvas.SetFillColour(kRed);
    canvas.SetFillStyle(FillStyle::Solid);
    canvas.Polygon({QPoint(5, 5), QPoint(25, 5), QPoint(25, 25), QPoint(5, 25)});
    EXPECT_EQ(At(canvas, 15, 15), kRed);
    EXPECT_EQ(At(canvas, 15, 5), kBlack);
    EXPECT_EQ(At(canvas, 2, 15), kWhite);

    canvas.SetFillStyle(FillStyle::Transparent);
    canvas.SetFillColour(kBlue);
    canvas.Polygon({QPoint(10, 10), QPoint(20, 10), QPoint(20, 20), QPoint(10, 20)});
    EXPECT_EQ(At(canvas, 15, 15), kRed);
}

TEST(Canvas, StoredColourIsBlueGreenRed)
{
    EXPECT_EQ(StoredColour(0x404040), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(StoredColour(0x800000), qRgb(0, 0, 128)); // &H800000 is dark blue
    EXPECT_EQ(StoredColour(0x0000FF), qRgb(255, 0, 0));
}
