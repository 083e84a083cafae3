#include "layoutwin/tool_pictures.h"

#include <array>
#include <cmath>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include "core/host.h"

namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDark(0x00, 0x00, 0x00);
const QColor kHeadBlue(0, 0, 128);
const QColor kMarkerGreen(0, 128, 0);
const QColor kAreaGrey(128, 128, 128);

// The raised or sunk frame of a button face: a light and a dark edge, with a
// shadow line inside the dark one while raised.
void DrawBevel(QPainter& p, int w, int h, bool pressed)
{
    p.fillRect(0, 0, w, h, kFace);
    const QColor topLeft = pressed ? kShadow : kLight;
    const QColor bottomRight = pressed ? kLight : kDark;
    p.setPen(topLeft);
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(bottomRight);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    if (!pressed) {
        p.setPen(kShadow);
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
    } else {
        p.setPen(kDark);
        p.drawLine(1, 1, w - 3, 1);
        p.drawLine(1, 1, 1, h - 3);
    }
}

QPolygonF AreaShape()
{
    return QPolygonF({QPointF(5, 15), QPointF(8, 5), QPointF(15, 4), QPointF(18, 10), QPointF(13, 16)});
}

void DrawHeadCentre(QPainter& p, QPointF c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kMarkerGreen);
    p.drawEllipse(c, 1.6, 1.6);
}

// A pie sector from `start` degrees over `span` degrees, counter-clockwise on the screen.
void DrawSector(QPainter& p, QPointF c, double r, int start, int span)
{
    p.setPen(QPen(kHeadBlue, 1));
    p.setBrush(QColor(0xB8, 0xC8, 0xF0));
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    if (span >= 360)
        p.drawEllipse(box);
    else
        p.drawPie(box, start * 16, span * 16);
    DrawHeadCentre(p, c);
}

void DrawStrip(QPainter& p, QRectF strip, QPointF head)
{
    p.setPen(QPen(kHeadBlue, 1));
    p.setBrush(QColor(0xB8, 0xC8, 0xF0));
    p.drawRect(strip);
    DrawHeadCentre(p, head);
}

void DrawEraser(QPainter& p)
{
    p.save();
    p.translate(11.5, 10.5);
    p.rotate(-35);
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(0xF0, 0x9C, 0xB0));
    p.drawRect(QRectF(-7.5, -3.5, 9, 7));
    p.setBrush(QColor(0xF8, 0xF8, 0xF8));
    p.drawRect(QRectF(1.5, -3.5, 5, 7));
    p.restore();
}

void DrawPointer(QPainter& p)
{
    const QPolygonF arrow({QPointF(8, 3), QPointF(8, 16), QPointF(11, 13), QPointF(13.5, 18.5), QPointF(15.5, 17.5),
                           QPointF(13, 12), QPointF(17, 12)});
    p.setPen(QPen(kDark, 1));
    p.setBrush(kLight);
    p.drawPolygon(arrow);
}

void DrawToolImage(QPainter& p, int tool)
{
    switch (tool) {
    case 0: // Bordered Polygon: grey inside, black border
        p.setPen(QPen(kDark, 1.5));
        p.setBrush(kAreaGrey);
        p.drawPolygon(AreaShape());
        break;
    case 1: // Polygon: grey inside and border
        p.setPen(QPen(kAreaGrey, 1.5));
        p.setBrush(kAreaGrey);
        p.drawPolygon(AreaShape());
        break;
    case 2: // Non-Filled Polygon: border only
        p.setPen(QPen(kDark, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(AreaShape());
        break;
    case 3: // Quarter: the quadrant right of and below the head
        DrawSector(p, QPointF(5.5, 4.5), 12, 270, 90);
        break;
    case 4: // Half: the lower half
        DrawSector(p, QPointF(11.5, 4.5), 8, 180, 180);
        break;
    case 5: // Three Quarter: all but the quadrant above and right
        DrawSector(p, QPointF(11.5, 10.5), 7, 90, 270);
        break;
    case 6: // Full circle
        DrawSector(p, QPointF(11.5, 10.5), 7, 0, 360);
        break;
    case 7: // Half Strip: the head on the strip's upper edge
        DrawStrip(p, QRectF(4.5, 6.5, 14, 9), QPointF(11.5, 6.5));
        break;
    case 8: // Full Strip: the head in the strip's middle
        DrawStrip(p, QRectF(4.5, 5.5, 14, 10), QPointF(11.5, 10.5));
        break;
    case 9:
        DrawEraser(p);
        break;
    case 10:
        DrawPointer(p);
        break;
    default:
        break;
    }
}

} // namespace

QPixmap ToolPicture(int tool, bool pressed)
{
    QPixmap pixmap(kToolPictureWidth, kToolPictureHeight);
    QPainter p(&pixmap);
    DrawBevel(p, kToolPictureWidth, kToolPictureHeight, pressed);
    p.setRenderHint(QPainter::Antialiasing);
    // A pressed picture moves one pixel down and to the right, as a pressed button does.
    if (pressed)
        p.translate(1, 1);
    p.setClipRect(QRect(2, 2, kToolPictureWidth - 4, kToolPictureHeight - 4));
    DrawToolImage(p, tool);
    return pixmap;
}

QPixmap StartLogoPicture()
{
    QPixmap pixmap(kLogoWidth, kLogoHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The name plate.
    const QRectF plate(4.5, 6.5, kLogoWidth - 9, kLogoHeight - 13);
    QLinearGradient back(0, plate.top(), 0, plate.bottom());
    back.setColorAt(0, QColor(0x1d, 0x4f, 0x91));
    back.setColorAt(1, QColor(0x0c, 0x2a, 0x55));
    p.setPen(QPen(QColor(0x08, 0x1c, 0x3a), 1));
    p.setBrush(back);
    p.drawRoundedRect(plate, 10, 10);

    // A sprinkler throwing its water over a quarter circle, at the left.
    const QPointF head(48, 100);
    for (int ring = 0; ring < 4; ++ring) {
        const double r = 26 + ring * 17;
        p.setPen(QPen(QColor(0x9f, 0xd4, 0xff, 230 - ring * 45), 4 - ring * 0.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 8 * 16, 74 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe6, 0xf4, 0xff));
    for (const QPointF drop : {QPointF(80, 62), QPointF(96, 46), QPointF(112, 34), QPointF(104, 70), QPointF(124, 58),
                               QPointF(70, 44), QPointF(88, 28)})
        p.drawEllipse(drop, 2.4, 2.4);
    p.setPen(QPen(QColor(0x04, 0x12, 0x26), 1.5));
    p.setBrush(QColor(0x3f, 0x9b, 0x3a));
    p.drawEllipse(head, 9, 9);
    p.setBrush(QColor(0xe8, 0xf0, 0xf8));
    p.drawEllipse(head, 3.2, 3.2);

    // The name and what it is for.
    QFont name("DejaVu Serif", 10, QFont::Bold);
    name.setPixelSize(58);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(name);
    p.setPen(QColor(0x00, 0x0a, 0x1a, 160));
    p.drawText(QRectF(166, 12, 470, 70), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kAppTitle));
    p.setPen(QColor(0xff, 0xff, 0xff));
    p.drawText(QRectF(163, 9, 470, 70), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kAppTitle));

    QFont tagline("DejaVu Sans", 10);
    tagline.setPixelSize(16);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(tagline);
    p.setPen(QColor(0xb9, 0xd9, 0xf7));
    p.drawText(QRectF(166, 78, 460, 26), Qt::AlignLeft | Qt::AlignVCenter, "Sprinkler layouts and their uniformity");
    return pixmap;
}

QPixmap StartLayoutPicture()
{
    QPixmap pixmap(kLayoutPictureWidth, kLayoutPictureHeight);
    QPainter p(&pixmap);
    const int cell = 10;
    const int margin = 14;
    const int cols = (kLayoutPictureWidth - 2 * margin) / cell;
    const int rows = (kLayoutPictureHeight - 2 * margin) / cell;
    const QRect field(margin, margin, cols * cell, rows * cell);

    // Grey margin, white field, light grey grid lines: the grid picture.
    p.fillRect(pixmap.rect(), kAreaGrey);
    p.fillRect(field, Qt::white);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    for (int i = 0; i <= cols; ++i)
        p.drawLine(field.left() + i * cell, field.top(), field.left() + i * cell, field.bottom());
    for (int j = 0; j <= rows; ++j)
        p.drawLine(field.left(), field.top() + j * cell, field.right(), field.top() + j * cell);

    auto at = [&](double i, double j) { return QPointF(field.left() + i * cell, field.top() + j * cell); };

    // The house and the drive, drawn as areas that are not watered.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(kAreaGrey);
    p.drawPolygon(QPolygonF({at(14, 6), at(28, 6), at(28, 12), at(24, 12), at(24, 15), at(14, 15)}));
    p.setPen(QPen(kAreaGrey, 2));
    p.drawPolygon(QPolygonF({at(20, 15), at(23, 15), at(23, rows), at(20, rows)}));
    // A flower bed outlined only.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({at(4, 15), at(9, 13), at(11, 17), at(7, 20), at(3, 19)}));

    // Heads along the borders: quarters in the corners, halves on the edges, full circles inside.
    const double radius = 6;
    auto head = [&](double i, double j, int start, int span) {
        const QPointF c = at(i, j);
        const double r = radius * cell;
        p.setPen(QPen(kHeadBlue, 1));
        p.setBrush(QColor(0x40, 0x60, 0xd0, 26));
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        if (span >= 360)
            p.drawEllipse(box);
        else
            p.drawPie(box, start * 16, span * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kMarkerGreen);
        p.drawEllipse(c, 0.5 * cell, 0.5 * cell);
    };
    p.setClipRect(field);
    head(0, 0, 270, 90);
    head(cols, 0, 180, 90);
    head(cols, rows, 90, 90);
    head(0, rows, 0, 90);
    for (double i = 7; i < cols - 3; i += 7) {
        head(i, 0, 180, 180);
        head(i, rows, 0, 180);
    }
    head(0, rows / 2.0, 270, 180);
    head(cols, rows / 2.0, 90, 180);
    head(7, 7, 0, 360);
    head(34, 16, 0, 360);
    p.setClipping(false);

    // The frame of the picture.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kLayoutPictureWidth - 1, kLayoutPictureHeight - 1);
    return pixmap;
}
