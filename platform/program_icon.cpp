/*
 * Paints the icon in code on a transparent square pixmap and gathers several sizes of it into one
 * QIcon. The shapes are laid over one another from back to front, so the order of the drawing
 * calls decides what covers what.
 */
#include "platform/program_icon.h"

#include <QPainter>
#include <QPainterPath>

QPixmap ProgramIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates and pen widths are in a 32 by 32 grid. At size 64 the scale is 2,
    // so a pen of width 1 covers two pixels.
    p.scale(size / 32.0, size / 32.0);

    // The field.
    QLinearGradient field(0, 0, 0, 32);
    field.setColorAt(0, QColor(0x6f, 0xb8, 0x4a));
    field.setColorAt(1, QColor(0x3d, 0x86, 0x2c));
    p.setPen(QPen(QColor(0x2a, 0x5e, 0x1e), 1));
    p.setBrush(field);
    // The inset of half a unit keeps the outline, one unit wide, inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);

    // The water thrown over a quarter circle, in three rings.
    const QPointF head(6.5, 25.5);
    for (int ring = 0; ring < 3; ++ring) {
        const double r = 8.0 + ring * 6.5;
        p.setPen(QPen(QColor(0xd8, 0xee, 0xff, 235 - ring * 40), 2.2 - ring * 0.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this runs from 5 to 85 degrees. The radii are 8, 14.5 and 21.
        p.drawArc(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 5 * 16, 80 * 16);
    }
    // Drops along the throw.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xfa, 0xff));
    for (const QPointF drop : {QPointF(14, 15.5), QPointF(19.5, 11), QPointF(24.5, 7.5), QPointF(22.5, 17)})
        p.drawEllipse(drop, 1.1, 1.1);

    // The sprinkler head.
    p.setPen(QPen(QColor(0x1b, 0x2a, 0x3a), 1));
    p.setBrush(QColor(0x2f, 0x6f, 0xc4));
    p.drawEllipse(head, 3.6, 3.6);
    p.setBrush(QColor(0xe8, 0xf0, 0xf8));
    p.drawEllipse(head, 1.3, 1.3);
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}
