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
    EXPECT_EQ(widget.size(), QSize(60, 40));
    widget.SetCanvas(nullptr);
}

TEST(ClipboardTest, PictureGoesToTheClipboardAsABitmap)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(5, 7, qRgb(0, 0, 255));
    CopyImageToClipboard(picture);
    const QImage pasted = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pasted.size(), picture.size());
    EXPECT_EQ(pasted.pixel(5, 7), qRgb(0, 0, 255));
    EXPECT_EQ(pasted.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
