/*
 * Checks the path from a Canvas to the screen and from mouse and keys back to signals, and the
 * copying of a picture to the clipboard. Drawings on the persistent and temporary layers are
 * compared with what the widget shows, then simulated presses must come back in the canvas's user
 * units. The canvas scale in force at the time of a press decides those units, so the tests set it
 * before clicking.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "draw/canvas.h"
#include "platform/canvas_widget.h"
#include "platform/clipboard.h"

namespace {

TEST(CanvasWidgetTest, ShowsTheCanvasAndGivesMousePositionsInUserUnits)
{
    Canvas canvas(100, 50);
    // 100 pixels over 10 units and 50 over 5 give the same 10 pixels a unit on both axes.
    canvas.SetScale(0, 0, 10, 5); // 10 pixels a unit
    CanvasWidget widget;
    widget.SetCanvas(&canvas);
    EXPECT_EQ(widget.size(), QSize(100, 50));
    widget.show();

    canvas.SetPersistent(true);
    canvas.FilledBox(1, 1, 3, 2, qRgb(128, 128, 128));
    canvas.SetPersistent(false);
    canvas.Line(0, 4, 9, 4, qRgb(0, 0, 255)); // temporary layer
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, canvas.Composite().convertToFormat(QImage::Format_RGB32));

    QSignalSpy pressed(&widget, &CanvasWidget::mousePressed);
    // Pixel 25, 17 divided by 10 pixels a unit gives the 2.5 and 1.7 expected in the signal's
    // third and fourth arguments.
    QTest::mouseClick(&widget, Qt::RightButton, Qt::NoModifier, QPoint(25, 17));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_NEAR(pressed[0][2].toDouble(), 2.5, 1e-6);
    EXPECT_NEAR(pressed[0][3].toDouble(), 1.7, 1e-6);

    QSignalSpy typed(&widget, &CanvasWidget::keyTyped);
    QSignalSpy down(&widget, &CanvasWidget::keyDown);
    QTest::keyClick(&widget, Qt::Key_Insert);
    QTest::keyClick(&widget, Qt::Key_R, Qt::ControlModifier);
    ASSERT_GE(down.count(), 2); // the Ctrl key itself may come down too
    EXPECT_EQ(down.first()[0].toInt(), int(Qt::Key_Insert));
    EXPECT_EQ(down.last()[0].toInt(), int(Qt::Key_R));
    EXPECT_EQ(down.last()[1].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    ASSERT_EQ(typed.count(), 1); // Insert types nothing; Ctrl+R types character 18
    EXPECT_EQ(typed[0][0].value<QChar>(), QChar(18));

    // A resized canvas resizes the widget.
    canvas.Resize(60, 40);
    // The widget follows the canvas by itself, with no second SetCanvas call.
    EXPECT_EQ(widget.size(), QSize(60, 40));
    widget.SetCanvas(nullptr);
}

// At every zoom each picture pixel is shown as k × k screen pixels, and a
// press anywhere in such a square gives the position of that picture pixel.
TEST(CanvasWidgetTest, ZoomShowsEachPixelAsASquareAndMapsPressesBack)
{
    Canvas canvas(30, 20);
    // Six units over 30 pixels and four over 20 both give 5. The origin at -1 also shows whether
    // the offset is applied when a press is mapped back.
    canvas.SetScale(-1, -1, 5, 3); // 5 pixels a unit
    canvas.SetPersistent(true);
    // Red follows x and green follows y, and neither passes 255, so no two of these pixels share a
    // colour and a shifted one is noticed.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            canvas.FilledPixelBox(x, y, x, y, qRgb(x * 8, y * 12, (x + y) % 2 ? 255 : 0));
    canvas.SetPersistent(false);
    // The line below is given in pixels. The user scale must be restored after it, because the
    // expected positions further down are computed with ToUserX and ToUserY.
    canvas.SetPixelScale();
    canvas.Line(3, 17, 20, 17, qRgb(255, 0, 0)); // temporary layer
    canvas.SetScale(-1, -1, 5, 3);
    const QImage composite = canvas.Composite().convertToFormat(QImage::Format_RGB32);

    CanvasWidget widget;
    widget.SetCanvas(&canvas);
    widget.show();
    for (int k = 1; k <= 5; ++k) {
        widget.SetZoom(k);
        ASSERT_EQ(widget.size(), QSize(30 * k, 20 * k)) << "zoom " << k;
        const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // FastTransformation repeats pixels without blending, so the comparison can be exact.
        EXPECT_EQ(shown, composite.scaled(30 * k, 20 * k, Qt::IgnoreAspectRatio, Qt::FastTransformation))
            << "zoom " << k;

        QSignalSpy pressed(&widget, &CanvasWidget::mousePressed);
        for (QPoint pixel : {QPoint(0, 0), QPoint(7, 4), QPoint(29, 19)}) {
            const QPointF want(canvas.ToUserX(pixel.x()), canvas.ToUserY(pixel.y()));
            // At zoom 3, pixel 7, 4 covers screen columns 21 to 23 and rows 12 to 14. All nine
            // points must give that pixel's user position, about 0.4, -0.2, and not fractions
            // within it.
            for (int dx = 0; dx < k; ++dx)
                for (int dy = 0; dy < k; ++dy) {
                    const QPoint at(pixel.x() * k + dx, pixel.y() * k + dy);
                    EXPECT_EQ(widget.UserPositionAt(at), want) << "zoom " << k << " at " << at.x() << ", " << at.y();
                }
            // The far corner of the square (QTest takes the point 0, 0 for the widget's centre).
            const QPoint corner(pixel.x() * k + k - 1, pixel.y() * k + k - 1);
            // This happens just for pixel 0, 0 at zoom 1; from zoom 2 on its far corner is at
            // least 1, 1.
            if (corner.isNull())
                continue;
            QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, corner);
            ASSERT_FALSE(pressed.isEmpty());
            EXPECT_DOUBLE_EQ(pressed.last()[2].toDouble(), want.x()) << "zoom " << k;
            EXPECT_DOUBLE_EQ(pressed.last()[3].toDouble(), want.y()) << "zoom " << k;
        }
    }
    widget.SetCanvas(nullptr);
}

TEST(ClipboardTest, PictureGoesToTheClipboardAsABitmap)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(5, 7, qRgb(0, 0, 255));
    CopyImageToClipboard(picture);
    // The clipboard may hand back another pixel format, so the picture is converted before its
    // colours are compared.
    const QImage pasted = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pasted.size(), picture.size());
    EXPECT_EQ(pasted.pixel(5, 7), qRgb(0, 0, 255));
    EXPECT_EQ(pasted.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
