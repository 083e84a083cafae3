/*
 * Stands in for a real drawing device by turning each drawing call into a DrawCall entry. The
 * overrides pass their coordinates and colour to Record, which adds the surface's current state
 * and appends the entry, so the list keeps the order of drawing. Text is still measured with real
 * font metrics, because layout code depends on the widths.
 */
#include "draw/recording_surface.h"

#include <QFontMetrics>

std::string DrawCallName(DrawCall::Kind kind)
{
    switch (kind) {
    case DrawCall::Kind::Line:
        return "Line";
    case DrawCall::Kind::Box:
        return "Box";
    case DrawCall::Kind::FilledBox:
        return "FilledBox";
    case DrawCall::Kind::Circle:
        return "Circle";
    case DrawCall::Kind::Arc:
        return "Arc";
    case DrawCall::Kind::Text:
        return "Text";
    case DrawCall::Kind::Polygon:
        return "Polygon";
    case DrawCall::Kind::FilledPixelBox:
        return "FilledPixelBox";
    case DrawCall::Kind::NewPage:
        return "NewPage";
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new kind is left out above.
    return "?";
}

RecordingSurface::RecordingSurface(int width, int height) : Surface(width, height)
{
    // In this constructor's body virtual calls already reach the overrides of this class, which
    // they would not from the base constructor.
    SetFont("MS Sans Serif", 8.25f);
}

std::vector<DrawCall> RecordingSurface::CallsOf(DrawCall::Kind kind) const
{
    // The result holds copies, so it stays usable after ClearCalls or further drawing.
    std::vector<DrawCall> out;
    for (const DrawCall& call : calls_)
        if (call.What == kind)
            out.push_back(call);
    return out;
}

DrawCall& RecordingSurface::Record(DrawCall::Kind kind, std::vector<double> at, QRgb colour)
{
    DrawCall call;
    call.What = kind;
    call.At = std::move(at);
    call.Colour = colour;
    call.FillColour = FillColour();
    call.Fill = GetFillStyle();
    call.Style = GetDrawStyle();
    call.LineWidth = LineWidth();
    call.Persistent = Persistent();
    call.Scale = Scale();
    call.Font = Font();
    calls_.push_back(std::move(call));
    // The reference points into the vector and may dangle after the next Record, so callers fill
    // in Text or Points at once.
    return calls_.back();
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2, QRgb colour)
{
    Record(DrawCall::Kind::Line, {x1, y1, x2, y2}, colour);
}

void RecordingSurface::DrawBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    Record(DrawCall::Kind::Box, {x1, y1, x2, y2}, colour);
}

void RecordingSurface::DrawFilledBox(double x1, double y1, double x2, double y2, QRgb colour)
{
    Record(DrawCall::Kind::FilledBox, {x1, y1, x2, y2}, colour);
}

void RecordingSurface::DrawCircle(double x, double y, double radius, QRgb colour)
{
    Record(DrawCall::Kind::Circle, {x, y, radius}, colour);
}

void RecordingSurface::DrawArc(double x, double y, double radius, double start, double end)
{
    // An arc is given no colour of its own, so the current one is recorded.
    Record(DrawCall::Kind::Arc, {x, y, radius, start, end}, Colour());
}

double RecordingSurface::DrawText(const QString& text)
{
    Record(DrawCall::Kind::Text, {CurrentX(), CurrentY()}, Colour()).Text = text;
    return TextPixelWidth(text);
}

void RecordingSurface::DrawPolygon(const std::vector<QPoint>& points)
{
    Record(DrawCall::Kind::Polygon, {}, Colour()).Points = points;
}

void RecordingSurface::DrawFilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour)
{
    // The casts are needed because a braced list does not accept int variables as doubles. The
    // colour passes through Opaque, so compare recorded values with that result.
    Record(DrawCall::Kind::FilledPixelBox,
           {static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2), static_cast<double>(y2)},
           Opaque(colour));
}

void RecordingSurface::StartNewPage()
{
    // The entry has no coordinates; its place in the list marks where one page ends and the next
    // begins.
    Record(DrawCall::Kind::NewPage, {}, Colour());
}

QFont RecordingSurface::DeviceFont(std::string_view fontName, float points, bool bold) const
{
    return PictureFont(fontName, points, bold);
}

double RecordingSurface::TextPixelWidth(const QString& text) const
{
    return QFontMetrics(Font()).horizontalAdvance(text);
}

double RecordingSurface::FontPixelHeight() const
{
    return QFontMetrics(Font()).height();
}
