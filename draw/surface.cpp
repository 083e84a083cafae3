/*
 * Keeps the drawing state that derived surfaces share and passes drawing calls on to their
 * device-specific hooks. A call such as Line gives the hook its user coordinates and an opaque
 * colour, then moves the current position, so DrawLine still sees the old position. Text works
 * from the current position instead: PrintAt sets it first, and Print advances it by the width
 * DrawText returns. The mapping functions read the device size and the scale in force, and pass
 * values through unchanged in pixel scale.
 */
#include "draw/surface.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/store.h"

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The lowest byte is red, the reverse of QRgb's order: 0x204080 gives red 0x80, green 0x40, blue
// 0x20. Bits above the third byte are dropped and the result is opaque.
QRgb StoredColour(std::uint32_t bgr)
{
    return qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

QFont PictureFont(std::string_view name, float points, bool bold)
{
    const std::string key = Lower(name);
    QFont font;
    // The key is lower-cased, so these names match in any case; an empty name also gets the small
    // sans.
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
    // Points at 96 pixels per inch, the resolution every picture is designed at.
    const double pixels = std::nearbyint(static_cast<double>(points) * 96.0 / 72.0);
    // The cap is applied before the cast so that a huge size cannot overflow int, and the floor of
    // 1 is there because Qt refuses a pixel size of 0 or less.
    font.setPixelSize(std::max(1, static_cast<int>(std::min(pixels, 1000.0))));
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

Surface::Surface(int deviceWidth, int deviceHeight)
{
    // No font is chosen here: DeviceFont is pure virtual and cannot be called during base
    // construction, so font_ stays Qt's default until SetFont.
    SetDeviceSize(deviceWidth, deviceHeight);
}

Surface::~Surface() = default;

void Surface::SetDeviceSize(int width, int height)
{
    // At least one pixel each way, because ToUserX and ToUserY divide by these sizes.
    deviceWidth_ = std::max(1, width);
    deviceHeight_ = std::max(1, height);
}

// ---- Scale -----------------------------------------------------------------

void Surface::SetScale(float left, float top, float right, float bottom)
{
    // Equal edges would make the mapping divide by zero. Reversed edges pass, since they only turn
    // the axis. Both assignments come after the test, so a refused scale changes nothing.
    if (!(right != left) || !(bottom != top) || !std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        throw VelmoraError(ErrInvalidPropertyValue, "picture scale");
    scale_ = UserScale{left, top, right, bottom};
    pixelScale_ = false;
}

UserScale Surface::Scale() const
{
    if (pixelScale_)
        return UserScale{0, 0, static_cast<float>(deviceWidth_), static_cast<float>(deviceHeight_)};
    return scale_;
}

double Surface::ToPixelX(double x) const
{
    if (pixelScale_)
        return x;
    // Right is widened to double first, so the subtraction is not rounded to single precision.
    // With Left -1, Right 49 and 500 pixels, x = 4 gives 5 × 500 / 50 = 50.
    return (x - scale_.Left) * deviceWidth_ / (static_cast<double>(scale_.Right) - scale_.Left);
}

double Surface::ToPixelY(double y) const
{
    if (pixelScale_)
        return y;
    return (y - scale_.Top) * deviceHeight_ / (static_cast<double>(scale_.Bottom) - scale_.Top);
}

double Surface::ToUserX(double px) const
{
    if (pixelScale_)
        return px;
    return scale_.Left + px * (static_cast<double>(scale_.Right) - scale_.Left) / deviceWidth_;
}

double Surface::ToUserY(double py) const
{
    if (pixelScale_)
        return py;
    return scale_.Top + py * (static_cast<double>(scale_.Bottom) - scale_.Top) / deviceHeight_;
}

int DeviceRound(double v)
{
    // NaN is not below 0, so it ends at the positive limit.
    if (!std::isfinite(v))
        return v < 0 ? -static_cast<int>(kDeviceLimit) : static_cast<int>(kDeviceLimit);
    // Clamping comes first because casting a double outside int range is undefined. In the default
    // rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    v = std::clamp(v, -kDeviceLimit, kDeviceLimit);
    return static_cast<int>(std::nearbyint(v));
}

QPoint Surface::ToDevice(double x, double y) const
{
    return QPoint(DeviceRound(ToPixelX(x)), DeviceRound(ToPixelY(y)));
}

double Surface::ToPixelWidth(double w) const
{
    if (pixelScale_)
        return w;
    // A length has no origin, so Left is not subtracted; on a turned axis the result is negative
    // for a positive width.
    return w * deviceWidth_ / (static_cast<double>(scale_.Right) - scale_.Left);
}

double Surface::ToUserWidth(double px) const
{
    if (pixelScale_)
        return px;
    return px * (static_cast<double>(scale_.Right) - scale_.Left) / deviceWidth_;
}

double Surface::ToUserHeight(double py) const
{
    if (pixelScale_)
        return py;
    return py * (static_cast<double>(scale_.Bottom) - scale_.Top) / deviceHeight_;
}

// ---- Drawing -----------------------------------------------------------------

void Surface::SetFont(std::string_view fontName, float points, bool bold)
{
    font_ = DeviceFont(fontName, points, bold);
}

void Surface::Line(double x1, double y1, double x2, double y2, QRgb colour)
{
    DrawLine(x1, y1, x2, y2, Opaque(colour));
    SetCurrentPosition(x2, y2);
}

void Surface::Box(double x1, double y1, double x2, double y2, QRgb colour)
{
    DrawBox(x1, y1, x2, y2, Opaque(colour));
    SetCurrentPosition(x2, y2);
}

void Surface::FilledBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    DrawFilledBox(x1, y1, x2, y2, Opaque(colour));
    SetCurrentPosition(x2, y2);
}

void Surface::Circle(double x, double y, double radius, QRgb colour)
{
    DrawCircle(x, y, radius, Opaque(colour));
    SetCurrentPosition(x, y);
}

void Surface::Arc(double x, double y, double radius, double start, double end)
{
    DrawArc(x, y, radius, start, end);
    SetCurrentPosition(x, y);
}

void Surface::Pie(double x, double y, double radius, double start, double end)
{
    // Arc with both ends negative; an angle of 0 is given as the full turn,
    // which is the same direction.
    const double full = 2.0 * static_cast<double>(PiValue);
    // An angle of 0 would stay zero when negated, and Arc could not see it as negative. Pie from 0
    // to pi/2 therefore calls Arc with -2 pi and -pi/2.
    const double s = std::abs(start) == 0 ? full : std::abs(start);
    const double e = std::abs(end) == 0 ? full : std::abs(end);
    Arc(x, y, radius, -s, -e);
}

void Surface::Print(const QString& text)
{
    // When Right < Left the user width is negative, so the position still moves rightwards on the
    // device. currentY_ stays, even after text with line breaks.
    currentX_ += ToUserWidth(DrawText(text));
}

void Surface::PrintAt(double x, double y, const QString& text)
{
    SetCurrentPosition(x, y);
    Print(text);
}

double Surface::TextHeight(const QString& text) const
{
    // Empty text counts as one line, and a trailing line break adds another: "a\n" is two lines
    // high.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return ToUserHeight(FontPixelHeight() * lines);
}

void Surface::NewPage()
{
    StartNewPage();
    SetCurrentPosition(0, 0);
}
