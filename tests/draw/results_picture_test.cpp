#include "draw/results_picture.h"

#include <string>

#include <QImage>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "test_support.h"

namespace {

// An analysed 12 × 8 field at the editing point size 12.
Store AnalysedStore()
{
    Store store;
    store.GridWidth = 12;
    store.GridHeight = 8;
    store.CellPixels = store.SavedCellPixels = 12;
    ResetAppRate(store);
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 8; ++j)
            store.Rates(i, j) = 50;
    return store;
}

// The pixel at the centre of grid point (i, j) in the results picture.
QRgb PointColour(const Canvas& canvas, int i, int j)
{
    return canvas.PixelAt(30 + 6 * i, 30 + 6 * j).value_or(0);
}

} // namespace

TEST(Densogram, ShadesRunFromWhiteToPureBlue)
{
    Store store = AnalysedStore();
    store.Rates(2, 2) = 200; // the largest value
    store.Rates(4, 2) = 0;
    store.Rates(6, 2) = -1;  // outside counts as 0
    store.Rates(8, 2) = 100; // half: 255 − 127.5 → 128
    Canvas canvas;
    DrawResultsPicture(store, canvas);

    struct Row {
        int i;
        QRgb colour;
    } rows[] = {{2, qRgb(0, 0, 255)}, {4, qRgb(255, 255, 255)}, {6, qRgb(255, 255, 255)}, {8, qRgb(128, 128, 255)}};
    for (const Row& r : rows)
        EXPECT_EQ(PointColour(canvas, r.i, 2), r.colour) << r.i;

    // Squares overlap their neighbours: no gap between points of one colour.
    const QRgb quarter = PointColour(canvas, 10, 5);
    for (int x = 30 + 6 * 9; x <= 30 + 6 * 11; ++x)
        EXPECT_EQ(canvas.PixelAt(x, 30 + 6 * 5).value_or(0), quarter) << x;
}

TEST(Densogram, NoApplicationAnywhereIsWhite)
{
    Store store = AnalysedStore();
    for (int i = 0; i <= 12; ++i)
        for (int j = 0; j <= 8; ++j)
            store.Rates(i, j) = 0;
    Canvas canvas;
    DrawResultsPicture(store, canvas);
    EXPECT_EQ(PointColour(canvas, 6, 4), qRgb(255, 255, 255));
}

TEST(ResultsPicture, GeometryMarginsOutlinesAndMarkers)
{
    Store store = AnalysedStore();
    store.Polygons = {Polygon{{PointS{6, 1}, PointS{10, 1}, PointS{10, 5}, PointS{6, 5}}, PointS{6, 1}, 0}};
    store.Heads.resize(1);
    store.Heads[0].X = 2;
    store.Heads[0].Y = 6;
    store.Heads[0].Slot = Slot::FullCircle;
    store.Heads[0].Radius = 4;
    Canvas canvas;
    DrawResultsPicture(store, canvas);

    // The picture has its own view at 6 pixels; the editing point size in the
    // store, which the layout file keeps, is left alone.
    EXPECT_EQ(store.SavedCellPixels, 12);
    EXPECT_EQ(store.CellPixels, 12);
    EXPECT_EQ(GridPictureSize(store, ResultsGridView), QSize((12 + 10) * 6, (8 + 10) * 6));
    EXPECT_EQ(canvas.Width(), (12 + 10) * 6 - 2);
    EXPECT_EQ(canvas.Height(), (8 + 10) * 6 - 2);
    EXPECT_EQ(canvas.Scale(), (UserScale{-5, -5, 17, 13}));
    EXPECT_FALSE(canvas.Persistent());
    EXPECT_EQ(canvas.GetFillStyle(), FillStyle::Transparent);
    EXPECT_EQ(canvas.FillColour(), FieldColour);

    const QRgb shade = PointColour(canvas, 1, 1);
    EXPECT_EQ(shade, qRgb(0, 0, 255)); // every point at the maximum
    struct Row {
        const char* what;
        double x, y;
        QRgb colour;
    } rows[] = {
        {"margin left", -0.2, 4, MarginColour}, // covers the squares reaching out of the field
        {"margin top", 4, -0.2, MarginColour},     {"margin corner", -4.9, -4.9, MarginColour},
        {"margin right", 12.1, 4, MarginColour},   {"margin bottom", 4, 8.1, MarginColour},
        {"outline fill", 8, 3, OutlineGreyColour}, {"head marker", 2.1, 6.1, HeadMarkerColour},
        {"no coverage circle", 6, 6, shade},       {"field", 4, 3, shade},
    };
    for (const Row& r : rows)
        EXPECT_EQ(canvas.ColourAt(r.x, r.y).value_or(0), r.colour) << r.what;
}

TEST(SavePng, WritesThePersistentImageAndReadsBackTheSame)
{
    TempDir dir;
    Store store = AnalysedStore();
    store.Rates(3, 3) = 400;
    Canvas canvas;
    DrawResultsPicture(store, canvas);
    canvas.FilledBox(0, 0, 3, 3, qRgb(255, 0, 0)); // temporary: not part of the file

    const std::string path = dir.File("result.png");
    dir.Write("result.png", "old contents");
    SavePng(canvas, path);
    QImage read(QString::fromStdString(path));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), canvas.Image());

    // Written again from what was read: the same bytes.
    Canvas copy(read.width(), read.height());
    copy.SetPersistent(true);
    copy.SetPixelScale();
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x)
            copy.FilledPixelBox(x, y, x, y, read.pixel(x, y));
    SavePng(copy, dir.File("again.png"));
    EXPECT_EQ(dir.Read("again.png"), dir.Read("result.png"));

    try {
        SavePng(canvas, dir.File("no such directory/result.png"));
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrPathNotFound);
    }
}
