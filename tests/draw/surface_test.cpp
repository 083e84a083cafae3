#include "draw/surface.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/page_surface.h"
#include "draw/recording_surface.h"
#include "draw/results_picture.h"
#include "test_support.h"

namespace {

// A 20 × 10 field at 10 pixels with one filled polygon and an open outline of two points.
Store OutlinedStore()
{
    Store store;
    store.GridWidth = 20;
    store.GridHeight = 10;
    store.CellPixels = 10;
    store.Polygons = {Polygon{{PointS{2, 2}, PointS{8, 2}, PointS{8, 7}}, PointS{2, 2}, 1}};
    store.OutlinePoints = {{12, 3, false}, {15, 8, true}};
    return store;
}

} // namespace

// The outlines on a recording: each polygon in device pixels with the factors
// of the view it is drawn in, and the open outline's segments in user units,
// each call with the state it was drawn in.
TEST(RecordingSurface, OutlinesAreRecordedInTheViewTheyAreDrawnIn)
{
    const Store store = OutlinedStore();
    for (const GridView view : {GridViewOf(store), ResultsGridView}) {
        const QSize size = GridDrawingSize(store, view);
        RecordingSurface surface(size.width(), size.height());
        DrawOutlines(store, view, surface);

        const std::vector<DrawCall> polygons = surface.CallsOf(DrawCall::Kind::Polygon);
        ASSERT_EQ(polygons.size(), 1u) << view.CellPixels;
        const DrawCall& polygon = polygons[0];
        const std::vector<QPoint> pixels = {OutlineVertexPixel(store, view, PointS{2, 2}),
                                            OutlineVertexPixel(store, view, PointS{8, 2}),
                                            OutlineVertexPixel(store, view, PointS{8, 7})};
        EXPECT_EQ(polygon.Points, pixels) << view.CellPixels;
        EXPECT_EQ(polygon.Colour, OutlineGreyColour);
        EXPECT_EQ(polygon.Fill, FillStyle::Solid);
        EXPECT_EQ(polygon.FillColour, OutlineGreyColour);
        EXPECT_EQ(polygon.LineWidth, 2);
        EXPECT_TRUE(polygon.Persistent);
        EXPECT_EQ(polygon.Scale, GridScale(store, view));

        const std::vector<DrawCall> lines = surface.CallsOf(DrawCall::Kind::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].At, (std::vector<double>{12, 3, 15, 8}));
        EXPECT_EQ(lines[0].Colour, OutlineBlackColour);
        EXPECT_EQ(lines[0].Style, DrawStyle::Solid);
    }
    // At 6 pixels the factor across is 2 / 120: (8 × 6 + 30) − 1.3 → 77.
    EXPECT_EQ(OutlineVertexPixel(store, ResultsGridView, PointS{8, 2}).x(), 77);
}

// The current position as the drawing statements move it, the same on
// every kind of surface; text is measured as on the screen canvas.
TEST(RecordingSurface, CurrentPositionTextAndPages)
{
    RecordingSurface surface(200, 100);
    Canvas canvas(200, 100);
    surface.SetScale(0, 0, 20, 10);
    canvas.SetScale(0, 0, 20, 10);
    surface.SetFont("Small Fonts", 5.25f);
    canvas.SetFont("Small Fonts", 5.25f);
    const double width = surface.TextWidth("12");
    EXPECT_GT(width, 0);
    EXPECT_DOUBLE_EQ(width, canvas.TextWidth("12"));
    EXPECT_DOUBLE_EQ(surface.TextHeight("0\n0"), canvas.TextHeight("0\n0"));

    struct Row {
        const char* what;
        std::function<void(Surface&)> draw;
        double x, y;
    } rows[] = {
        {"line", [](Surface& s) { s.Line(1, 2, 3, 4); }, 3, 4},
        {"box", [](Surface& s) { s.Box(5, 6, 2, 1); }, 2, 1},
        {"filled box", [](Surface& s) { s.FilledBox(1, 1, 7, 8, 0); }, 7, 8},
        {"circle", [](Surface& s) { s.Circle(4, 5, 2); }, 4, 5},
        {"pie", [](Surface& s) { s.Pie(6, 3, 2, 0, 1); }, 6, 3},
        {"text", [](Surface& s) { s.PrintAt(2, 3, "12"); }, 2 + width, 3},
        {"pixel box leaves it", [](Surface& s) { s.FilledPixelBox(0, 0, 5, 5, 0); }, 9, 9},
        {"new page", [](Surface& s) { s.NewPage(); }, 0, 0},
    };
    for (const Row& r : rows) {
        for (Surface* s : {static_cast<Surface*>(&surface), static_cast<Surface*>(&canvas)}) {
            s->SetCurrentPosition(9, 9);
            r.draw(*s);
            EXPECT_DOUBLE_EQ(s->CurrentX(), r.x) << r.what;
            EXPECT_DOUBLE_EQ(s->CurrentY(), r.y) << r.what;
        }
    }

    // A pie from the angle 0 is recorded as the arc with both radius lines.
    const std::vector<DrawCall> arcs = surface.CallsOf(DrawCall::Kind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(arcs[0].At[3], -2.0 * static_cast<double>(PiValue));
    EXPECT_DOUBLE_EQ(arcs[0].At[4], -1);
    const std::vector<DrawCall> texts = surface.CallsOf(DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "12");
    EXPECT_EQ(texts[0].At, (std::vector<double>{2, 3}));
    EXPECT_EQ(surface.CallsOf(DrawCall::Kind::NewPage).size(), 1u);
    EXPECT_EQ(DrawCallName(surface.Calls().back().What), "NewPage");
}

namespace {

// A PDF page of 4 × 3 inches without margins, 600 pixels to the inch, written into memory.
struct PdfPage {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QPdfWriter writer{&buffer};

    PdfPage()
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setResolution(600);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(4, 3), QPageSize::Inch), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }
};

bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

TEST(PageSurface, PageUnitsAreTwipsOfTheDevice)
{
    PdfPage pdf;
    PageSurface page(pdf.writer);
    EXPECT_EQ(page.ResolutionX(), 600);
    EXPECT_EQ(page.DeviceWidth(), 2400);
    EXPECT_DOUBLE_EQ(page.PageWidthTwips(), 4 * 1440);
    EXPECT_DOUBLE_EQ(page.PageHeightTwips(), 3 * 1440);
    EXPECT_FALSE(page.IsPixelScale());
    EXPECT_DOUBLE_EQ(page.ToPixelX(1440), 600);
    EXPECT_DOUBLE_EQ(page.ToPixelY(720), 300);
    // Text is measured in real points: a 12-point line is about a sixth of an inch.
    page.SetFont("MS Sans Serif", 12);
    EXPECT_NEAR(page.TextHeight("0"), 240, 80);
    page.SetPixelScale();
    EXPECT_DOUBLE_EQ(page.ToPixelX(1440), 1440);
    page.EndDocument();
    EXPECT_TRUE(pdf.bytes.startsWith("%PDF"));
}

// Two pages through the drawing functions, rendered back: the grid base fills
// the first page, a black square an inch from the corner sits on the second.
TEST(PageSurface, DrawsPagesThatRenderBack)
{
    if (!HaveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    TempDir dir;
    PdfPage pdf;
    {
        PageSurface page(pdf.writer);
        Store store;
        store.GridWidth = 8;
        store.GridHeight = 5;
        store.CellPixels = 10;
        DrawGridBase(store, GridViewOf(store), page);
        page.NewPage();
        page.SetPageUnits();
        page.FilledBox(1440, 1440, 2880, 2880, qRgb(0, 0, 0));
        page.EndDocument();
    }
    const std::string pdfPath = dir.Write("pages.pdf", pdf.bytes.toStdString());
    const std::string png = dir.File("page");
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png " + pdfPath + " " + png).c_str()), 0);

    // 72 pixels to the inch: the first page shows the grey margin at its
    // corner, the white field at the centre of division (4, 2) and the grid
    // line x = 4 beside it.
    const QImage first(QString::fromStdString(png + "-1.png"));
    const QImage second(QString::fromStdString(png + "-2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(first.size(), QSize(288, 216));
    EXPECT_EQ(QColor(first.pixel(2, 2)).rgb(), MarginColour);
    EXPECT_EQ(QColor(first.pixel(154, 108)).rgb() & 0xFFFFFF, FieldColour & 0xFFFFFF);
    EXPECT_EQ(QColor(first.pixel(144, 108)).rgb() & 0xFFFFFF, GridLineColour & 0xFFFFFF);
    EXPECT_EQ(QColor(second.pixel(108, 108)).rgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(QColor(second.pixel(36, 36)).rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(QColor(second.pixel(180, 108)).rgb() & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PageSurface, AFileThatCannotBeWrittenIsADeviceError)
{
    TempDir dir;
    QPdfWriter writer(QString::fromStdString(dir.File("no such directory/report.pdf")));
    EXPECT_EQ(ErrorOf([&] { PageSurface page(writer); }), ErrDeviceIO);
}
