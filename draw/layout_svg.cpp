/*
 * Writes a layout as one SVG document at a round scale, with a named group for each layer.
 * LayoutSvg picks the scale and page size, has every layer drawing painted into an SVG of its own
 * through the shared Page, then cuts out the bodies and joins them under the first one's head.
 * Page::At turns field coordinates into generator pixels, and lengths go through mmPerUnit and Px,
 * so all layers line up.
 */
#include "draw/layout_svg.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include "core/errors.h"
#include "exchange/dxf_export.h"
#include "files/atomic_file.h"

namespace {

constexpr double kMarginMm = 10;
constexpr double kLargestMm = 250;
constexpr double kPixelsPerMm = 10; // the generator's resolution: 254 dots an inch

// A length on the page in millimetres as the generator's pixels.
double Px(double mm)
{
    return mm * kPixelsPerMm;
}

// Borrows the layout, which must outlive it. LayoutSvg fills in the sizes before a layer is drawn.
struct Page {
    const ExchangeLayout& layout;
    double mmPerUnit = 1;
    double widthMm = 0;
    double heightMm = 0;

    QPointF At(const ExchangePoint& p) const
    {
        // At 1:100 in metres a unit is 10 mm, so the point (3, 2) lands at pixel (400, 300). y is
        // not flipped: it grows downwards on the page too.
        return {(kMarginMm + p.X * mmPerUnit) * kPixelsPerMm, (kMarginMm + p.Y * mmPerUnit) * kPixelsPerMm};
    }
};

void DrawField(QPainter& p, const Page& page)
{
    p.setPen(QPen(Qt::black, Px(0.35)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(page.At({0, 0}), page.At({page.layout.Width(), page.layout.Height()})));
}

void DrawAreas(QPainter& p, const Page& page)
{
    p.setPen(QPen(QColor(160, 0, 0), Px(0.25)));
    p.setBrush(QColor(200, 200, 200));
    for (const auto& polygon : page.layout.Polygons) {
        QPolygonF points;
        for (const ExchangePoint& v : polygon)
            points << page.At(v);
        p.drawPolygon(points);
    }
}

void DrawHeads(QPainter& p, const Page& page)
{
    // Half a division, as for the markers of the grid picture: 5 mm on the page for a 1 m division
    // at 1:100.
    const double r = Px(0.5 * page.layout.UnitLength * page.mmPerUnit);
    p.setPen(QPen(QColor(0, 0, 200), Px(0.25)));
    p.setBrush(QColor(0, 160, 0));
    for (const ExchangeHead& head : page.layout.Heads) {
        const QPointF c = page.At(head.At);
        p.drawEllipse(c, r, r);
        // A tick towards the head's 0° direction, turned clockwise by its rotation.
        const double a = head.Rotation * M_PI / 180.0;
        // Twice the marker's radius, so half of the tick shows outside the disc. With y growing
        // downwards, a positive angle turns clockwise.
        p.drawLine(c, c + QPointF(2 * r * std::cos(a), 2 * r * std::sin(a)));
    }
}

void DrawCoverage(QPainter& p, const Page& page)
{
    p.setPen(QPen(QColor(0, 120, 200), Px(0.2)));
    p.setBrush(Qt::NoBrush);
    for (const ExchangeHead& head : page.layout.Heads) {
        const QPointF c = page.At(head.At);
        const double r = Px(head.Radius * page.mmPerUnit);
        switch (head.Slot) {
        case Slot::QuarterCircle:
        case Slot::HalfCircle:
        case Slot::PartCircle: {
            if (r <= 0)
                break;
            // An arc through 0° ends below its start: from 300 to 30 the difference is -270, and
            // one turn more gives 90. Equal angles make a full turn. Rotation is not added here,
            // so the start and end angles must already include it.
            double sweep = head.EndDegrees - head.StartDegrees;
            while (sweep <= 0)
                sweep += 360;
            // The path starts at the centre, so arcTo first draws the radius to the start of the
            // arc and closing the path draws the other one.
            QPainterPath path(c);
            path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), head.StartDegrees, std::min(sweep, 360.0));
            path.closeSubpath();
            p.drawPath(path);
            break;
        }
        case Slot::FullCircle:
            if (r > 0)
                p.drawEllipse(c, r, r);
            break;
        case Slot::HalfStrip:
        case Slot::FullStrip: {
            QPolygonF points;
            for (const ExchangePoint& corner : head.Strip)
                points << page.At(corner);
            p.drawPolygon(points);
            break;
        }
        }
    }
}

void DrawText(QPainter& p, const Page& page)
{
    // The kind beside its head (up and to the right of the marker), 0.8 of a
    // division high but never below 2.5 mm (points of 0.3528 mm).
    QFont font("DejaVu Sans");
    const double division = page.layout.UnitLength * page.mmPerUnit;
    // The size is capped at 5 mm as well: a 10 mm division asks for 8 mm and gets 5 (about 14.2
    // points), a 2 mm division is raised to 2.5 (about 7.1 points).
    font.setPointSizeF(std::clamp(0.8 * division, 2.5, 5.0) / 0.3528);
    p.setFont(font);
    p.setPen(Qt::black);
    for (const ExchangeHead& head : page.layout.Heads) {
        const QPointF c = page.At(head.At);
        p.drawText(c + QPointF(Px(0.5 * division), -Px(0.5 * division)), QString::number(head.Kind));
    }
    QFont note("DejaVu Sans");
    note.setPointSizeF(8);
    p.setFont(note);
    // Each arg call fills the lowest number still open, so the calls follow the numbering, and the
    // last one fills both %4 places with the unit.
    const QString scale = QString("Scale 1:%1; the field %2 %4 × %3 %4")
                              .arg(SvgScaleOf(page.layout))
                              .arg(page.layout.Width())
                              .arg(page.layout.Height())
                              .arg(QString::fromStdString(page.layout.LengthUnit));
    p.drawText(QPointF(Px(kMarginMm), Px(page.heightMm - kMarginMm / 2)), scale);
}

using LayerDrawing = void (*)(QPainter&, const Page&);

QByteArray DrawnLayer(const Page& page, LayerDrawing draw, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(static_cast<int>(kPixelsPerMm * 25.4));
    // Rounded up so that a fraction of a pixel at the edge is not cut off. The view box has the
    // same numbers, which makes one SVG unit a tenth of a millimetre.
    const QSize size(static_cast<int>(std::ceil(page.widthMm * kPixelsPerMm)),
                     static_cast<int>(std::ceil(page.heightMm * kPixelsPerMm)));
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    generator.setDescription("Velmora layout");
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, page);
    // The generator writes out the document when painting ends, so the bytes are complete after
    // this call and not before.
    painter.end();
    return bytes;
}

} // namespace

int SvgScaleOf(const ExchangeLayout& layout)
{
    const double metresPerUnit = layout.Metric ? 1.0 : 0.3048;
    const double longest = std::max(layout.Width(), layout.Height()) * metresPerUnit * 1000; // mm in the field
    // Takes the first scale that brings the longer side to 250 mm or less: 40 m would be 800 mm at
    // 1:50 and 400 at 1:100, and fits with 200 at 1:200. A field over 1250 m gets 1:10000, where
    // the limit is no longer checked.
    for (int scale : {50, 100, 200, 250, 500, 1000, 2000, 5000})
        if (longest / scale <= kLargestMm)
            return scale;
    return 10000;
}

std::string LayoutSvg(const ExchangeLayout& layout)
{
    const double metresPerUnit = layout.Metric ? 1.0 : 0.3048;
    Page page{layout};
    page.mmPerUnit = metresPerUnit * 1000 / SvgScaleOf(layout);
    page.widthMm = layout.Width() * page.mmPerUnit + 2 * kMarginMm;
    // The third margin is room below the field for the scale note, whose baseline lies 5 mm above
    // the page's bottom edge.
    page.heightMm = layout.Height() * page.mmPerUnit + 3 * kMarginMm;

    // Each layer is drawn on its own and its drawing becomes a named group
    // of one document: the generator gives no group a name of its own.
    const LayerDrawing layers[] = {DrawField, DrawAreas, DrawHeads, DrawCoverage, DrawText};
    const QString title = layout.Name.empty() ? QString("Layout") : QString::fromStdString(layout.Name);
    QByteArray document;
    for (int i = 0; i < 5; ++i) {
        const QByteArray drawn = DrawnLayer(page, layers[i], title);
        // Only the first layer's definitions are kept. Plain colours need none, but a gradient in
        // a later layer would lose its definition.
        const int bodyStart = drawn.indexOf("</defs>");
        const int bodyEnd = drawn.lastIndexOf("</svg>");
        if (bodyStart < 0 || bodyEnd < bodyStart)
            throw VelmoraError(ErrIllegalFunctionCall, "the drawing could not be made");
        // sizeof counts the closing zero of the text, hence the 1 taken off.
        const int from = bodyStart + static_cast<int>(sizeof "</defs>") - 1;
        if (i == 0)
            document = drawn.left(from) + "\n";
        document += QByteArray("<g id=\"") + kCadLayers[i] + "\">" + drawn.mid(from, bodyEnd - from) + "</g>\n";
    }
    document += "</svg>\n";
    return document.toStdString();
}

void WriteLayoutSvg(const ExchangeLayout& layout, const std::string& path)
{
    // The whole text is built before the file is touched, so an error while drawing leaves an
    // existing file as it was.
    WriteFileAtomic(path, LayoutSvg(layout));
}
