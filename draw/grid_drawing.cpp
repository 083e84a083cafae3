/*
 * Turns a layout into the grid picture: its pixel size, its scale, the numbered grid and the
 * heads. A GridView gives the pixels per division and the margin; picture size, canvas size and
 * scale all follow from it and the layout's grid. DrawGridBase and DrawHeads both set that scale
 * on the surface, so positions go in as grid divisions, while lengths in the layout's unit are
 * divided by UnitLength first. DrawGridBase paints over the whole scale, so DrawHeads has to run
 * after it.
 */
#include "draw/grid_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/slot_geometry.h"

// ---- Geometry -------------------------------------------------------------------

float GridMarginCells(int cellPixels)
{
    if (cellPixels == 0)
        throw VelmoraError(ErrDivisionByZero, "point size");
    if (cellPixels < 0)
        throw VelmoraError(ErrInvalidPropertyValue, "point size");
    // At 12 pixels a division the margin is 2.5 divisions, and 2.5 × 12 gives the 30 pixels back.
    return 30.0f / static_cast<float>(cellPixels);
}

GridView GridViewOf(const Layout& store)
{
    return GridView{store.CellPixels, GridMarginCells(store.CellPixels)};
}

QSize GridPictureSize(const Layout& store, const GridView& view)
{
    const float p = static_cast<float>(view.CellPixels);
    const float m = view.MarginCells;
    // ToInt16 carries the 16-bit limit: at 12 pixels a division 2725 divisions still fit (2725 ×
    // 12 + 60 = 32760), one more makes 32772 and raises the overflow.
    const std::int16_t width = ToInt16((static_cast<float>(store.GridWidth) + 2 * m) * p);
    const std::int16_t height = ToInt16((static_cast<float>(store.GridHeight) + 2 * m) * p);
    // A view filled in by hand with 0 pixels a division has not been through the check in
    // GridMarginCells; its product is 0 and ends here.
    if (width < 1 || height < 1)
        throw VelmoraError(ErrInvalidPropertyValue, "picture size");
    return QSize(width, height);
}

QSize GridDrawingSize(const Layout& store, const GridView& view)
{
    const QSize picture = GridPictureSize(store, view);
    const int inset = 2 * PictureBorderPixels;
    // A 50-division grid at 10 pixels gives a 560-pixel picture and a 558-pixel canvas. A picture
    // of 1 or 2 pixels would leave nothing inside the border, so the canvas stops at 1.
    return QSize(std::max(1, picture.width() - inset), std::max(1, picture.height() - inset));
}

void SizeGridPicture(const Layout& store, const GridView& view, Canvas& canvas)
{
    const QSize size = GridDrawingSize(store, view); // checked before anything changes
    canvas.Resize(size.width(), size.height());
}

UserScale GridScale(const Layout& store, const GridView& view)
{
    const float m = view.MarginCells;
    return UserScale{-m, -m, static_cast<float>(store.GridWidth) + m, static_cast<float>(store.GridHeight) + m};
}

void ApplyGridScale(const Layout& store, const GridView& view, Surface& surface)
{
    surface.SetScale(GridScale(store, view));
}

// ---- Grid base --------------------------------------------------------------------

namespace {

// The digit `fromEnd` places before the end of the system text of n (0 the
// units digit), as a one-character text.
QString DigitOf(const std::string& text, std::size_t fromEnd)
{
    // Too short a number gives an empty text: in "123" place 0 is "3" and place 2 is "1", in "45"
    // place 2 is empty.
    if (text.size() <= fromEnd)
        return QString();
    return QString(QChar::fromLatin1(text[text.size() - 1 - fromEnd]));
}

} // namespace

void DrawGridBase(const Layout& store, const GridView& view, Surface& surface)
{
    surface.SetPersistent(true);
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetFillStyle(FillStyle::Transparent);
    surface.SetLineWidth(1);
    surface.SetColour(AxisTextColour);
    ApplyGridScale(store, view, surface);

    const float m = view.MarginCells;
    const float gw = store.GridWidth;
    const float gh = store.GridHeight;
    // The margin box covers the field as well, so the field is painted after it, and the lines and
    // numbers after both.
    surface.FilledBox(-m, -m, gw + m, gh + m, MarginColour);
    surface.FilledBox(0, 0, gw, gh, FieldColour);

    surface.SetFont("Small Fonts", 5.25f);
    const QString zero = QStringLiteral("0");
    // Half a digit's size in divisions. It depends on the font and the scale, so both are set
    // before measuring.
    const double w = surface.TextWidth(zero) / 2;
    const double h = surface.TextHeight(zero) / 2;

    // Column numbers: three rows above the field and three below, hundreds at
    // the top of each group, so both read downwards in normal order.
    surface.PrintAt(-w, -2 * h, zero);
    surface.PrintAt(-w, gh + 4 * h, zero);
    // Column 120 puts 0 at -2h, 2 at -4h and 1 at -6h above the field, and 1, 2, 0 at gh, gh + 2h
    // and gh + 4h below it. Columns that are no multiple of 10 show their units digit alone.
    for (int i = 1; i <= store.GridWidth; ++i) {
        surface.Line(i, 0, i, gh, GridLineColour);
        const std::string text = NumberToText(i);
        const double x = i - w;
        const QString units = DigitOf(text, 0);
        surface.PrintAt(x, -2 * h, units);
        surface.PrintAt(x, gh + 4 * h, units);
        if (i % 10 == 0) {
            const QString tens = DigitOf(text, 1);
            surface.PrintAt(x, -4 * h, tens);
            surface.PrintAt(x, gh + 2 * h, tens);
            if (i >= 100) {
                const QString hundreds = DigitOf(text, 2);
                surface.PrintAt(x, -6 * h, hundreds);
                surface.PrintAt(x, gh, hundreds);
            }
        }
    }

    // Row numbers: three columns left of the field and three right of it,
    // read from left to right in normal order.
    surface.PrintAt(-4 * w, -h, zero);
    surface.PrintAt(gw + 4 * w, -h, zero);
    // Row 120 has 1, 2, 0 at -8w, -6w and -4w, which ends one digit width short of the field; on
    // the right the hundreds start at the field's edge.
    for (int j = 1; j <= store.GridHeight; ++j) {
        surface.Line(0, j, gw, j, GridLineColour);
        const std::string text = NumberToText(j);
        const double y = j - h;
        const QString units = DigitOf(text, 0);
        surface.PrintAt(-4 * w, y, units);
        surface.PrintAt(gw + 4 * w, y, units);
        if (j % 10 == 0) {
            const QString tens = DigitOf(text, 1);
            surface.PrintAt(-6 * w, y, tens);
            surface.PrintAt(gw + 2 * w, y, tens);
            if (j >= 100) {
                const QString hundreds = DigitOf(text, 2);
                surface.PrintAt(-8 * w, y, hundreds);
                surface.PrintAt(gw, y, hundreds);
            }
        }
    }

    // Both loops begin at 1, so the field's left and top edges get their line here.
    surface.Box(0, 0, gw, gh, GridLineColour);
}

// ---- Heads ---------------------------------------------------------------------------

HeadShape ShapeOfHead(const PlacedHead& head)
{
    return HeadShape{
        head.Slot,  static_cast<float>(head.Rotation), head.StartAngle, head.EndAngle, head.FarX, head.FarY,
        head.Radius};
}

HeadShape ShapeOfSlot(const SlotInfo& info, Slot slot)
{
    return HeadShape{slot, info.SlotTurn, info.StartAngle, info.EndAngle, info.FarX, info.FarY, info.Radius};
}

void DrawHeadSymbol(Surface& surface, const HeadShape& shape, float unitLength, float x, float y)
{
    switch (shape.Slot) {
    case Slot::QuarterCircle:
    case Slot::HalfCircle:
    case Slot::PartCircle: {
        if (shape.Radius == 0)
            return;
        // In divisions, as the scale expects: a throw of 30 with a unit length of 3 is a radius of
        // 10.
        const float r = shape.Radius / unitLength;
        const float start = DrawnDegrees<float>(shape.StartAngle, shape.Rotation);
        const float end = DrawnDegrees<float>(shape.EndAngle, shape.Rotation);
        surface.Pie(x, y, r, start * PiValue / 180.0f, end * PiValue / 180.0f);
        return;
    }
    case Slot::FullCircle:
        if (shape.Radius == 0)
            return;
        surface.Circle(x, y, shape.Radius / unitLength);
        return;
    case Slot::HalfStrip:
    case Slot::FullStrip: {
        // For strips StartAngle and EndAngle are lengths, so they get no angle conversion, and
        // Radius is not looked at.
        const float turn = shape.Rotation * PiValue / 180.0f;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        // Brings a corner to divisions, then turns it about the head. With y growing downwards the
        // turn is clockwise on the screen: at 90° a corner 2 to the right ends up 2 below.
        auto corner = [&](float dx, float dy) {
            dx /= unitLength;
            dy /= unitLength;
            return PointS{x + (dx * c - dy * s), y + (dx * s + dy * c)};
        };
        const PointS p1 = corner(shape.StartAngle, shape.EndAngle);
        const PointS p2 = corner(shape.StartAngle, shape.FarY);
        const PointS p3 = corner(shape.FarX, shape.EndAngle);
        const PointS p4 = corner(shape.FarX, shape.FarY);
        // p4 lies opposite p1, so the outline runs 1, 2, 4, 3; in number order it would cut across
        // the rectangle.
        surface.Line(p1.X, p1.Y, p2.X, p2.Y);
        surface.Line(p2.X, p2.Y, p4.X, p4.Y);
        surface.Line(p4.X, p4.Y, p3.X, p3.Y);
        surface.Line(p3.X, p3.Y, p1.X, p1.Y);
        return;
    }
    }
}

void DrawHeadMarker(Surface& surface, float x, float y)
{
    // Always a solid disc, whatever line style the caller left behind.
    const FillStyle style = surface.GetFillStyle();
    const QRgb fill = surface.FillColour();
    const DrawStyle lines = surface.GetDrawStyle();
    const int width = surface.LineWidth();
    surface.SetFillStyle(FillStyle::Solid);
    surface.SetFillColour(HeadMarkerColour);
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetLineWidth(1);
    surface.Circle(x, y, 0.5, HeadMarkerColour);
    // DrawHeads sets the transparent fill once, before its loop; without this step the symbols
    // after the first marker would come out filled.
    surface.SetFillStyle(style);
    surface.SetFillColour(fill);
    surface.SetDrawStyle(lines);
    surface.SetLineWidth(width);
}

void DrawHeads(const Layout& store, const GridView& view, Surface& surface)
{
    surface.SetPersistent(true);
    surface.SetFillStyle(FillStyle::Transparent);
    surface.SetDrawStyle(DrawStyle::Solid);
    surface.SetLineWidth(1);
    surface.SetFillColour(HeadMarkerColour);
    ApplyGridScale(store, view, surface);

    for (const PlacedHead& head : store.Heads) {
        surface.SetColour(HeadSymbolColour);
        DrawHeadSymbol(surface, ShapeOfHead(head), store.UnitLength, head.X, head.Y);
        DrawHeadMarker(surface, head.X, head.Y);
    }
    surface.SetDrawStyle(DrawStyle::Dotted);
}
