#include "draw/grid_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/numtext.h"

// ---- Geometry -------------------------------------------------------------------

float GridMarginCells(int cellPixels)
{
    if (cellPixels == 0)
        throw VelmoraError(ErrDivisionByZero, "point size");
    if (cellPixels < 0)
        throw VelmoraError(ErrInvalidPropertyValue, "point size");
    return 30.0f / static_cast<float>(cellPixels);
}

namespace {

QSize PictureSize(const Store& store, float m)
{
    const float p = static_cast<float>(store.CellPixels);
    const std::int16_t width = ToInt16((static_cast<float>(store.GridWidth) + 2 * m) * p);
    const std::int16_t height = ToInt16((static_cast<float>(store.GridHeight) + 2 * m) * p);
    if (width < 1 || height < 1)
        throw VelmoraError(ErrInvalidPropertyValue, "picture size");
    return QSize(width, height);
}

} // namespace

QSize GridPictureSize(const Store& store)
{
    return PictureSize(store, store.MarginCells);
}

namespace {

QSize DrawingSize(QSize picture)
{
    const int inset = 2 * PictureBorderPixels;
    return QSize(std::max(1, picture.width() - inset), std::max(1, picture.height() - inset));
}

} // namespace

QSize GridDrawingSize(const Store& store)
{
    return DrawingSize(GridPictureSize(store));
}

void SizeGridPicture(Store& store, Canvas& canvas)
{
    const float margin = GridMarginCells(store.CellPixels);
    const QSize size = DrawingSize(PictureSize(store, margin)); // checked before anything changes
    store.MarginCells = margin;
    canvas.Resize(size.width(), size.height());
}

UserScale GridScale(const Store& store)
{
    const float m = store.MarginCells;
    return UserScale{-m, -m, static_cast<float>(store.GridWidth) + m, static_cast<float>(store.GridHeight) + m};
}

void ApplyGridScale(const Store& store, Canvas& canvas)
{
    canvas.SetScale(GridScale(store));
}

// ---- Grid base --------------------------------------------------------------------

namespace {

// The digit `fromEnd` places before the end of the system text of n (0 the
// units digit), as a one-character text.
QString DigitOf(const std::string& text, std::size_t fromEnd)
{
    if (text.size() <= fromEnd)
        return QString();
    return QString(QChar::fromLatin1(text[text.size() - 1 - fromEnd]));
}

} // namespace

void DrawGridBase(Store& store, Canvas& canvas)
{
    canvas.SetPersistent(true);
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetFillStyle(FillStyle::Transparent);
    canvas.SetLineWidth(1);
    canvas.SetColour(AxisTextColour);
    ApplyGridScale(store, canvas);

    const float m = store.MarginCells;
    const float gw = store.GridWidth;
    const float gh = store.GridHeight;
    canvas.FilledBox(-m, -m, gw + m, gh + m, MarginColour);
    canvas.FilledBox(0, 0, gw, gh, FieldColour);

    canvas.SetFont("Small Fonts", 5.25f);
    const QString zero = QStringLiteral("0");
    const double w = canvas.TextWidth(zero) / 2;
    const double h = canvas.TextHeight(zero) / 2;

    // Column numbers: three rows above the field and three below, hundreds at
    // the top of each group, so both read downwards in normal order.
    canvas.PrintAt(-w, -2 * h, zero);
    canvas.PrintAt(-w, gh + 4 * h, zero);
    for (int i = 1; i <= store.GridWidth; ++i) {
        canvas.Line(i, 0, i, gh, GridLineColour);
        const std::string text = NumberToText(i);
        const double x = i - w;
        const QString units = DigitOf(text, 0);
        canvas.PrintAt(x, -2 * h, units);
        canvas.PrintAt(x, gh + 4 * h, units);
        if (i % 10 == 0) {
            const QString tens = DigitOf(text, 1);
            canvas.PrintAt(x, -4 * h, tens);
            canvas.PrintAt(x, gh + 2 * h, tens);
            if (i >= 100) {
                const QString hundreds = DigitOf(text, 2);
                canvas.PrintAt(x, -6 * h, hundreds);
                canvas.PrintAt(x, gh, hundreds);
            }
        }
    }

    // Row numbers: three columns left of the field and three right of it,
    // read from left to right in normal order.
    canvas.PrintAt(-4 * w, -h, zero);
    canvas.PrintAt(gw + 4 * w, -h, zero);
    for (int j = 1; j <= store.GridHeight; ++j) {
        canvas.Line(0, j, gw, j, GridLineColour);
        const std::string text = NumberToText(j);
        const double y = j - h;
        const QString units = DigitOf(text, 0);
        canvas.PrintAt(-4 * w, y, units);
        canvas.PrintAt(gw + 4 * w, y, units);
        if (j % 10 == 0) {
            const QString tens = DigitOf(text, 1);
            canvas.PrintAt(-6 * w, y, tens);
            canvas.PrintAt(gw + 2 * w, y, tens);
            if (j >= 100) {
                const QString hundreds = DigitOf(text, 2);
                canvas.PrintAt(-8 * w, y, hundreds);
                canvas.PrintAt(gw, y, hundreds);
            }
        }
    }

    canvas.Box(0, 0, gw, gh, GridLineColour);
}

// ---- Heads ---------------------------------------------------------------------------

HeadShape ShapeOfHead(const PlacedHead& head)
{
    return HeadShape{
        head.Slot,  static_cast<float>(head.Rotation), head.StartAngle, head.EndAngle, head.FarX, head.FarY,
        head.Radius};
}

HeadShape ShapeOfSlot(const SlotInfo& slot, int slotNo)
{
    return HeadShape{slotNo, slot.SlotTurn, slot.StartAngle, slot.EndAngle, slot.FarX, slot.FarY, slot.Radius};
}

namespace {

// An angle of the head record (radians) as a screen angle in degrees,
// turned clockwise by the rotation, in 0 ≤ a < 360.
float ScreenDegrees(float radians, float rotation)
{
    float a = std::fmod(-(radians * 180.0f / PiValue) - rotation, 360.0f);
    if (a < 0)
        a += 360.0f;
    if (a >= 360.0f)
        a -= 360.0f;
    return a;
}

} // namespace

void DrawHeadSymbol(Canvas& canvas, const HeadShape& shape, float unitLength, float x, float y)
{
    switch (shape.Slot) {
    case 0:
    case 1:
    case 2: {
        if (shape.Radius == 0)
            return;
        const float r = shape.Radius / unitLength;
        const float start = ScreenDegrees(shape.StartAngle, shape.Rotation);
        const float end = ScreenDegrees(shape.EndAngle, shape.Rotation);
        canvas.Pie(x, y, r, start * PiValue / 180.0f, end * PiValue / 180.0f);
        return;
    }
    case 3:
        if (shape.Radius == 0)
            return;
        canvas.Circle(x, y, shape.Radius / unitLength);
        return;
    case 4:
    case 5: {
        const float turn = shape.Rotation * PiValue / 180.0f;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        auto corner = [&](float dx, float dy) {
            dx /= unitLength;
            dy /= unitLength;
            return PointS{x + (dx * c - dy * s), y + (dx * s + dy * c)};
        };
        const PointS p1 = corner(shape.StartAngle, shape.EndAngle);
        const PointS p2 = corner(shape.StartAngle, shape.FarY);
        const PointS p3 = corner(shape.FarX, shape.EndAngle);
        const PointS p4 = corner(shape.FarX, shape.FarY);
        canvas.Line(p1.X, p1.Y, p2.X, p2.Y);
        canvas.Line(p2.X, p2.Y, p4.X, p4.Y);
        canvas.Line(p4.X, p4.Y, p3.X, p3.Y);
        canvas.Line(p3.X, p3.Y, p1.X, p1.Y);
        return;
    }
    default:
        return; // no such slot: nothing to draw
    }
}

void DrawHeadMarker(Canvas& canvas, float x, float y)
{
    // Always a solid disc, whatever line style the caller left behind.
    const FillStyle style = canvas.GetFillStyle();
    const QRgb fill = canvas.FillColour();
    const DrawStyle lines = canvas.GetDrawStyle();
    const int width = canvas.LineWidth();
    canvas.SetFillStyle(FillStyle::Solid);
    canvas.SetFillColour(HeadMarkerColour);
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetLineWidth(1);
    canvas.Circle(x, y, 0.5, HeadMarkerColour);
    canvas.SetFillStyle(style);
    canvas.SetFillColour(fill);
    canvas.SetDrawStyle(lines);
    canvas.SetLineWidth(width);
}

void DrawHeads(Store& store, Canvas& canvas)
{
    canvas.SetPersistent(true);
    canvas.SetFillStyle(FillStyle::Transparent);
    canvas.SetDrawStyle(DrawStyle::Solid);
    canvas.SetLineWidth(1);
    canvas.SetFillColour(HeadMarkerColour);
    ApplyGridScale(store, canvas);

    const int count = std::min<int>(store.HeadCount, static_cast<int>(store.Heads.size()) - 1);
    for (int k = 1; k <= count; ++k) {
        const PlacedHead& head = store.Heads[static_cast<std::size_t>(k)];
        canvas.SetColour(HeadSymbolColour);
        DrawHeadSymbol(canvas, ShapeOfHead(head), store.UnitLength, head.X, head.Y);
        DrawHeadMarker(canvas, head.X, head.Y);
    }
    canvas.SetDrawStyle(DrawStyle::Dotted);
}
