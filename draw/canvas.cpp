#include "draw/canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "core/errors.h"
#include "core/store.h"

namespace {

// Device coordinates are kept well inside int range: a point far outside the
// picture is clipped anyway, and the painter must not overflow on it.
constexpr double kDeviceLimit = 1 << 20;

int DeviceRound(double v)
{
    if (!std::isfinite(v))
        return v < 0 ? -static_cast<int>(kDeviceLimit) : static_cast<int>(kDeviceLimit);
    v = std::clamp(v, -kDeviceLimit, kDeviceLimit);
    return static_cast<int>(std::nearbyint(v));
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Radians of the program (PiValue) to degrees for the painter.
double ToDegrees(double radians)
{
    return radians * 180.0 / static_cast<double>(PiValue);
}

QRect Inclusive(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

QRgb LegacyColour(std::uint32_t bgr)
{
    return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

QFont LegacyFont(std::string_view name, float points, bool bold)
{
    const std::string key = Lower(name);
    QFont font;
    if (key == "small fonts" || key == "ms sans serif" || key.empty()) {
        font.setFamily(QStringLiteral("DejaVu Sans"));
    } else if (key == "fixedsys") {
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    } else if (key == "system") {
        font.setFamily(QStringLiteral("DejaVu Sans"));
        bold = true;
    } else {
        font.setFamily(QString::fromStdString(std::string(name)));
    }
    // Points at 96 pixels per inch, as the old screens had them.
    const double pixels = std::nearbyint(static_cast<double>(points) * 96.0 / 72.0);
    font.setPixelSize(std::max(1, static_cast<int>(std::min(pixels, 1000.0))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The painters stay open between drawing calls (opening one per call costs
// more than the call); reading the image or changing its size ends them.
class Canvas::Painters {
  public:
    std::unique_ptr<QPainter> image;
    std::unique_ptr<QPainter> overlay;
};

Canvas::Canvas(int width, int height) : painters_(std::make_unique<Painters>())
{
    font_ = LegacyFont("MS Sans Serif", 8.25f);
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    image_ = QImage(width_, height_, QImage::Format_RGB32);
    image_.fill(backColour_);
    overlay_ = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
}

Canvas::~Canvas()
{
    EndPainting();
}

void Canvas::EndPainting() const
{
    painters_->image.reset();
    painters_->overlay.reset();
}

void Canvas::Changed(const QRect& rect)
{
    if (!listener_)
        return;
    const QRect visible = rect.intersected(QRect(0, 0, width_, height_));
    if (!visible.isEmpty())
        listener_(visible);
}

void Canvas::Resize(int width, int height)
{
    EndPainting();
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != width_ || height != height_) {
        QImage grown(width, height, QImage::Format_RGB32);
        grown.fill(backColour_);
        {
            QPainter p(&grown);
            p.drawImage(0, 0, image_);
        }
        image_ = grown;
        width_ = width;
        height_ = height;
    }
    overlay_ = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
    Changed(QRect(0, 0, width_, height_));
}

void Canvas::Clear()
{
    if (painters_->overlay)
        painters_->overlay.reset();
    overlay_.fill(Qt::transparent);
    currentX_ = 0;
    currentY_ = 0;
    Changed(QRect(0, 0, width_, height_));
}

void Canvas::ClearImage()
{
    EndPainting();
    image_.fill(backColour_);
    overlay_.fill(Qt::transparent);
    currentX_ = 0;
    currentY_ = 0;
    Changed(QRect(0, 0, width_, height_));
}

// ---- Scale -----------------------------------------------------------------

void Canvas::SetScale(float left, float top, float right, float bottom)
{
    if (!(right != left) || !(bottom != top) || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        throw VelmoraError(ErrInvalidPropertyValue, "picture scale");
    scale_ = UserScale{left, top, right, bottom};
    pixelScale_ = false;
}

void Canvas::SetPixelScale()
{
    pixelScale_ = true;
}

UserScale Canvas::Scale() const
{
    if (pixelScale_)
        return UserScale{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    return scale_;
}

double Canvas::ToPixelX(double x) const
{
    if (pixelScale_)
        return x;
    return (x - scale_.Left) * width_ / (static_cast<double>(scale_.Right) - scale_.Left);
}

double Canvas::ToPixelY(double y) const
{
    if (pixelScale_)
        return y;
    return (y - scale_.Top) * height_ / (static_cast<double>(scale_.Bottom) - scale_.Top);
}

double Canvas::ToUserX(double px) const
{
    if (pixelScale_)
        return px;
    return scale_.Left + px * (static_cast<double>(scale_.Right) - scale_.Left) / width_;
}

double Canvas::ToUserY(double py) const
{
    if (pixelScale_)
        return py;
    return scale_.Top + py * (static_cast<double>(scale_.Bottom) - scale_.Top) / height_;
}

QPoint Canvas::ToDevice(double x, double y) const
{
    return QPoint(DeviceRound(ToPixelX(x)), DeviceRound(ToPixelY(y)));
}

double Canvas::ToPixelWidth(double w) const
{
    if (pixelScale_)
        return w;
    return w * width_ / (static_cast<double>(scale_.Right) - scale_.Left);
}

double Canvas::ToUserWidth(double px) const
{
    if (pixelScale_)
        return px;
    return px * (static_cast<double>(scale_.Right) - scale_.Left) / width_;
}

double Canvas::ToUserHeight(double py) const
{
    if (pixelScale_)
        return py;
    return py * (static_cast<double>(scale_.Bottom) - scale_.Top) / height_;
}

// ---- Drawing state ------------------------------------------------------------

void Canvas::SetFont(std::string_view legacyName, float points, bool bold)
{
    font_ = LegacyFont(legacyName, points, bold);
}

// ---- Drawing ------------------------------------------------------------------

namespace {

QPen MakePen(QRgb colour, int width, DrawStyle style)
{
    QPen pen(QColor::fromRgb(colour));
    pen.setWidth(width);
    pen.setCosmetic(true);
    if (style == DrawStyle::Dotted) {
        // One pixel on, one off; flat caps so that the dots keep their length.
        pen.setStyle(Qt::CustomDashLine);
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

QPainter& Open(std::unique_ptr<QPainter>& slot, QImage& target)
{
    if (!slot) {
        slot = std::make_unique<QPainter>(&target);
        slot->setRenderHint(QPainter::Antialiasing, false);
        slot->setRenderHint(QPainter::TextAntialiasing, false);
        slot->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return *slot;
}

} // namespace

QPainter& Canvas::Painter()
{
    return persistent_ ? Open(painters_->image, image_) : Open(painters_->overlay, overlay_);
}

void Canvas::Line(double x1, double y1, double x2, double y2)
{
    Line(x1, y1, x2, y2, colour_);
}

void Canvas::Line(double x1, double y1, double x2, double y2, QRgb colour)
{
    const QPoint a = ToDevice(x1, y1);
    const QPoint b = ToDevice(x2, y2);
    QPainter& p = Painter();
    p.setPen(MakePen(Opaque(colour), lineWidth_, drawStyle_));
    p.setBrush(Qt::NoBrush);
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
    currentX_ = x2;
    currentY_ = y2;
    Changed(Inclusive(a, b).adjusted(-lineWidth_, -lineWidth_, lineWidth_, lineWidth_));
}

void Canvas::LineTo(double x, double y)
{
    Line(currentX_, currentY_, x, y, colour_);
}

void Canvas::Box(double x1, double y1, double x2, double y2)
{
    Box(x1, y1, x2, y2, colour_);
}

void Canvas::Box(double x1, double y1, double x2, double y2, QRgb colour)
{
    const QRect r = Inclusive(ToDevice(x1, y1), ToDevice(x2, y2));
    QPainter& p = Painter();
    if (fillStyle_ == FillStyle::Solid)
        p.fillRect(r, QColor::fromRgb(fillColour_));
    p.setPen(MakePen(Opaque(colour), lineWidth_, drawStyle_));
    p.setBrush(Qt::NoBrush);
    // A rectangle of width w - 1 strokes the pixels from its left to its right corner.
    p.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    currentX_ = x2;
    currentY_ = y2;
    Changed(r.adjusted(-lineWidth_, -lineWidth_, lineWidth_, lineWidth_));
}

void Canvas::FilledBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    const QRect r = Inclusive(ToDevice(x1, y1), ToDevice(x2, y2));
    QPainter& p = Painter();
    p.fillRect(r, QColor::fromRgb(Opaque(colour)));
    currentX_ = x2;
    currentY_ = y2;
    Changed(r);
}

void Canvas::FilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour)
{
    const QRect r = Inclusive(QPoint(x1, y1), QPoint(x2, y2));
    QPainter& p = Painter();
    p.fillRect(r, QColor::fromRgb(Opaque(colour)));
    Changed(r);
}

void Canvas::Circle(double x, double y, double radius)
{
    Circle(x, y, radius, colour_);
}

void Canvas::Circle(double x, double y, double radius, QRgb colour)
{
    const QPoint c = ToDevice(x, y);
    // Whole pixels, as the device draws them: the aliased outline of a
    // fractional radius comes out lopsided.
    const double r = std::nearbyint(std::min(std::abs(ToPixelWidth(radius)), kDeviceLimit));
    QPainter& p = Painter();
    p.setPen(MakePen(Opaque(colour), lineWidth_, drawStyle_));
    if (fillStyle_ == FillStyle::Solid)
        p.setBrush(QColor::fromRgb(fillColour_));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c), r, r);
    currentX_ = x;
    currentY_ = y;
    const int ri = static_cast<int>(std::ceil(r)) + lineWidth_ + 1;
    Changed(QRect(c.x() - ri, c.y() - ri, 2 * ri + 1, 2 * ri + 1));
}

void Canvas::Arc(double x, double y, double radius, double start, double end)
{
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
    double span = ToDegrees(end) - a0;
    while (span <= 0)
        span += 360.0;
    span = std::min(span, 360.0); // never more than the whole circle

    // The arc by the painter, the radius lines between whole pixels: a path
    // through both would put a vertical line a pixel off when the cosine of
    // its angle comes out a hair below 0.
    const int a16 = static_cast<int>(std::nearbyint(a0 * 16));
    const int span16 = static_cast<int>(std::nearbyint(span * 16));
    auto endOf = [&](double degrees) {
        const double rad = degrees * M_PI / 180.0;
        return QPoint(c.x() + DeviceRound(r * std::cos(rad)), c.y() - DeviceRound(r * std::sin(rad)));
    };

    QPainter& p = Painter();
    if (startLine && endLine && fillStyle_ == FillStyle::Solid) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(fillColour_));
        p.drawPie(box, a16, span16);
    }
    p.setPen(MakePen(colour_, lineWidth_, drawStyle_));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box, a16, span16);
    if (startLine)
        p.drawLine(c, endOf(a0));
    if (endLine)
        p.drawLine(c, endOf(a0 + span));
    currentX_ = x;
    currentY_ = y;
    const int ri = static_cast<int>(std::ceil(r)) + lineWidth_ + 1;
    Changed(QRect(c.x() - ri, c.y() - ri, 2 * ri + 1, 2 * ri + 1));
}

void Canvas::Pie(double x, double y, double radius, double start, double end)
{
    // Arc with both ends negative; an angle of 0 is given as the full turn,
    // which is the same direction.
    const double full = 2.0 * static_cast<double>(PiValue);
    const double s = std::abs(start) == 0 ? full : std::abs(start);
    const double e = std::abs(end) == 0 ? full : std::abs(end);
    Arc(x, y, radius, -s, -e);
}

void Canvas::Print(const QString& text)
{
    const QPoint at = ToDevice(currentX_, currentY_);
    const QFontMetrics metrics(font_);
    QPainter& p = Painter();
    p.setFont(font_);
    p.setPen(QColor::fromRgb(colour_));
    p.drawText(QPoint(at.x(), at.y() + metrics.ascent()), text);
    const int advance = metrics.horizontalAdvance(text);
    currentX_ += ToUserWidth(advance);
    Changed(QRect(at.x() - 1, at.y(), advance + 2, metrics.height()));
}

void Canvas::PrintAt(double x, double y, const QString& text)
{
    SetCurrentPosition(x, y);
    Print(text);
}

double Canvas::TextWidth(const QString& text) const
{
    return ToUserWidth(QFontMetrics(font_).horizontalAdvance(text));
}

double Canvas::TextHeight(const QString& text) const
{
    // Every line of a text is one font height high, as on the old platform.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return ToUserHeight(static_cast<double>(QFontMetrics(font_).height()) * lines);
}

void Canvas::Polygon(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const QPoint& pt : points)
        polygon << QPoint(std::clamp(pt.x(), -static_cast<int>(kDeviceLimit), static_cast<int>(kDeviceLimit)),
                          std::clamp(pt.y(), -static_cast<int>(kDeviceLimit), static_cast<int>(kDeviceLimit)));
    QPainter& p = Painter();
    p.setPen(MakePen(colour_, lineWidth_, drawStyle_));
    if (fillStyle_ == FillStyle::Solid)
        p.setBrush(QColor::fromRgb(fillColour_));
    else
        p.setBrush(Qt::NoBrush);
    if (polygon.size() == 1)
        p.drawPoint(polygon.front());
    else
        p.drawPolygon(polygon, Qt::OddEvenFill);
    Changed(polygon.boundingRect().adjusted(-lineWidth_, -lineWidth_, lineWidth_, lineWidth_));
}

// ---- Reading back ----------------------------------------------------------------

std::optional<QRgb> Canvas::PixelAt(int px, int py) const
{
    if (px < 0 || py < 0 || px >= width_ || py >= height_)
        return std::nullopt;
    if (painters_->image)
        painters_->image.reset();
    const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(py));
    return line[px] | 0xFF000000u;
}

std::optional<QRgb> Canvas::ColourAt(double x, double y) const
{
    const QPoint at = ToDevice(x, y);
    return PixelAt(at.x(), at.y());
}

const QImage& Canvas::Image() const
{
    if (painters_->image)
        painters_->image.reset();
    return image_;
}

const QImage& Canvas::Overlay() const
{
    if (painters_->overlay)
        painters_->overlay.reset();
    return overlay_;
}

QImage Canvas::Composite() const
{
    EndPainting();
    QImage out = image_.copy();
    QPainter p(&out);
    p.drawImage(0, 0, overlay_);
    return out;
}
