/*
 * Carries out the drawing statements with a QPainter. Most calls turn user coordinates into device
 * pixels with ToDevice, build a pen from the current width and style, paint, and then report the
 * touched rectangle through Painted; polygons and pixel boxes arrive in device pixels already.
 * Calls that stroke set their own pen first, so they do not depend on what an earlier call left in
 * the painter. The measuring methods use the same font and device as DrawText, so measured and
 * drawn text agree.
 */
#include "draw/painter_surface.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "core/store.h"

namespace {

// Radians of the program (PiValue) to degrees for the painter.
double ToDegrees(double radians)
{
    return radians * 180.0 / static_cast<double>(PiValue);
}

// The corners may come in any order, and both belong to the result: (5, 2) and (3, 8) give left 3,
// top 2, width 3 and height 7.
QRect Inclusive(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPen MakePen(QRgb colour, int width, DrawStyle style)
{
    QPen pen(QColor::fromRgb(colour));
    pen.setWidth(width);
    // A cosmetic pen keeps its width in device pixels whatever transformation the painter has.
    pen.setCosmetic(true);
    if (style == DrawStyle::Dotted) {
        // One pixel on, one off; flat caps so that the dots keep their length.
        pen.setStyle(Qt::CustomDashLine);
        // Qt counts dash lengths in pen widths, so a pen 2 pixels wide gets dots and gaps of 2
        // pixels.
        pen.setDashPattern({1.0, 1.0});
        pen.setCapStyle(Qt::FlatCap);
    } else if (width > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        // Square caps light both end points of a one-pixel line.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    return pen;
}

} // namespace

void PainterSurface::PreparePainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2, QRgb colour)
{
    const QPoint a = ToDevice(x1, y1);
    const QPoint b = ToDevice(x2, y2);
    QPainter& p = Painter();
    p.setPen(MakePen(colour, LineWidth(), GetDrawStyle()));
    p.setBrush(Qt::NoBrush);
    // Two different positions can round to the same pixel. A point marks it without depending on
    // how a line of no length is stroked.
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
    // The stroke reaches beyond the line between the end points, so the reported rectangle is
    // widened by a full pen width on each side.
    const int w = LineWidth();
    Painted(Inclusive(a, b).adjusted(-w, -w, w, w));
}

void PainterSurface::DrawBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    const QRect r = Inclusive(ToDevice(x1, y1), ToDevice(x2, y2));
    QPainter& p = Painter();
    // The fill comes first and includes the edge pixels, so the border lies on top and the gaps of
    // a dotted border show the fill colour.
    if (GetFillStyle() == FillStyle::Solid)
        p.fillRect(r, QColor::fromRgb(FillColour()));
    p.setPen(MakePen(colour, LineWidth(), GetDrawStyle()));
    p.setBrush(Qt::NoBrush);
    // A rectangle of width w - 1 strokes the pixels from its left to its right corner.
    p.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    const int w = LineWidth();
    Painted(r.adjusted(-w, -w, w, w));
}

void PainterSurface::DrawFilledBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    const QRect r = Inclusive(ToDevice(x1, y1), ToDevice(x2, y2));
    Painter().fillRect(r, QColor::fromRgb(colour));
    Painted(r);
}

void PainterSurface::DrawFilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour)
{
    const QRect r = Inclusive(QPoint(x1, y1), QPoint(x2, y2));
    Painter().fillRect(r, QColor::fromRgb(Opaque(colour)));
    Painted(r);
}

void PainterSurface::DrawCircle(double x, double y, double radius, QRgb colour)
{
    // The radius is converted with the horizontal scale alone and used both ways, so the figure
    // stays round even where the vertical scale differs.
    const QPoint c = ToDevice(x, y);
    // Whole pixels, as the device draws them: the aliased outline of a
    // fractional radius comes out lopsided.
    const double r = std::nearbyint(std::min(std::abs(ToPixelWidth(radius)), kDeviceLimit));
    QPainter& p = Painter();
    p.setPen(MakePen(colour, LineWidth(), GetDrawStyle()));
    if (GetFillStyle() == FillStyle::Solid)
        p.setBrush(QColor::fromRgb(FillColour()));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c), r, r);
    // With a radius of 10 and a line width of 1, ri is 12 and the reported square is 25 pixels
    // wide, centred on c.
    const int ri = static_cast<int>(std::ceil(r)) + LineWidth() + 1;
    Painted(QRect(c.x() - ri, c.y() - ri, 2 * ri + 1, 2 * ri + 1));
}

void PainterSurface::DrawArc(double x, double y, double radius, double start, double end)
{
    // The sign of an angle is a request for a radius line at that end, and the angle itself is the
    // magnitude. The signs must be read before they are removed. An angle of 0 cannot ask for a
    // line.
    const bool startLine = start < 0;
    const bool endLine = end < 0;
    start = std::abs(start);
    end = std::abs(end);

    const QPoint c = ToDevice(x, y);
    // Whole pixels, as the device draws them: the aliased outline of a
    // fractional radius comes out lopsided.
    const double r = std::nearbyint(std::min(std::abs(ToPixelWidth(radius)), kDeviceLimit));
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const double a0 = ToDegrees(start);
    // The arc runs anticlockwise from start to end. From 270 to 90 degrees the difference is -180,
    // which becomes 180 after one turn is added; equal angles give 360, a whole circle.
    double span = ToDegrees(end) - a0;
    while (span <= 0)
        span += 360.0;
    span = std::min(span, 360.0); // never more than the whole circle

    // The arc by the painter, the radius lines between whole pixels: a path
    // through both would put a vertical line a pixel off when the cosine of
    // its angle comes out a hair below 0.
    const int a16 = static_cast<int>(std::nearbyint(a0 * 16));
    // The painter takes angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    const int span16 = static_cast<int>(std::nearbyint(span * 16));
    auto endOf = [&](double degrees) {
        const double rad = degrees * M_PI / 180.0;
        // Device y grows downwards, so the sine is subtracted: at 90 degrees with a radius of 10
        // the end lies 10 pixels above the centre.
        return QPoint(c.x() + DeviceRound(r * std::cos(rad)), c.y() - DeviceRound(r * std::sin(rad)));
    };

    QPainter& p = Painter();
    // Only an arc with both radius lines encloses a sector that can be filled. The pie is painted
    // without a pen and before the strokes, so that the arc and the radius lines drawn below stay
    // visible.
    if (startLine && endLine && GetFillStyle() == FillStyle::Solid) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(FillColour()));
        p.drawPie(box, a16, span16);
    }
    p.setPen(MakePen(Colour(), LineWidth(), GetDrawStyle()));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box, a16, span16);
    if (startLine)
        p.drawLine(c, endOf(a0));
    if (endLine)
        p.drawLine(c, endOf(a0 + span));
    const int ri = static_cast<int>(std::ceil(r)) + LineWidth() + 1;
    Painted(QRect(c.x() - ri, c.y() - ri, 2 * ri + 1, 2 * ri + 1));
}

double PainterSurface::DrawText(const QString& text)
{
    const QPoint at = ToDevice(CurrentX(), CurrentY());
    QPainter& p = Painter();
    p.setFont(Font());
    p.setPen(QColor::fromRgb(Colour()));
    // The current position is the top of the text, but the painter places text by its baseline, so
    // the ascent is added: top 40 with ascent 11 draws at 51. A metrics device gives fractional
    // measures at its own resolution; without one, whole screen pixels are used.
    if (const QPaintDevice* device = MetricsDevice()) {
        const QFontMetricsF metrics(Font(), device);
        p.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
        const double advance = metrics.horizontalAdvance(text);
        Painted(QRect(at.x() - 1, at.y(), static_cast<int>(std::ceil(advance)) + 2,
                      static_cast<int>(std::ceil(metrics.height()))));
        // The advance is returned in device pixels, not in units of the user scale.
        return advance;
    }
    const QFontMetrics metrics(Font());
    p.drawText(QPoint(at.x(), at.y() + metrics.ascent()), text);
    const int advance = metrics.horizontalAdvance(text);
    Painted(QRect(at.x() - 1, at.y(), advance + 2, metrics.height()));
    return advance;
}

double PainterSurface::TextPixelWidth(const QString& text) const
{
    // The choice of metrics must match the one in DrawText, or text placed by its measured width
    // would be off from what is drawn.
    if (const QPaintDevice* device = MetricsDevice())
        return QFontMetricsF(Font(), device).horizontalAdvance(text);
    return QFontMetrics(Font()).horizontalAdvance(text);
}

double PainterSurface::FontPixelHeight() const
{
    if (const QPaintDevice* device = MetricsDevice())
        return QFontMetricsF(Font(), device).height();
    return QFontMetrics(Font()).height();
}

void PainterSurface::DrawPolygon(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    // The points do not pass through ToDevice, so each coordinate is limited to the device range
    // here.
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const QPoint& pt : points)
        polygon << QPoint(std::clamp(pt.x(), -static_cast<int>(kDeviceLimit), static_cast<int>(kDeviceLimit)),
                          std::clamp(pt.y(), -static_cast<int>(kDeviceLimit), static_cast<int>(kDeviceLimit)));
    QPainter& p = Painter();
    p.setPen(MakePen(Colour(), LineWidth(), GetDrawStyle()));
    if (GetFillStyle() == FillStyle::Solid)
        p.setBrush(QColor::fromRgb(FillColour()));
    else
        p.setBrush(Qt::NoBrush);
    // A single vertex is drawn as a point. From two on, the painter joins the last vertex to the
    // first itself, and with the odd-even rule an area that a self-crossing outline encloses twice
    // stays unfilled.
    if (polygon.size() == 1)
        p.drawPoint(polygon.front());
    else
        p.drawPolygon(polygon, Qt::OddEvenFill);
    const int w = LineWidth();
    Painted(polygon.boundingRect().adjusted(-w, -w, w, w));
}
