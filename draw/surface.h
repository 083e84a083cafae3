#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

// Device coordinates are kept well inside int range: a point far outside the
// picture is clipped anyway, and the painter must not overflow on it.
inline constexpr double kDeviceLimit = 1 << 20;
// A device coordinate rounded half to even and held to ±kDeviceLimit
// (infinite values included).
int DeviceRound(double v);

// The drawing statements every picture is drawn with, declared once: a user
// scale or device pixels, the current colour, fill colour and style, draw
// style and line width, a current position, lines, boxes, circles, arcs,
// text and pixel polygons, and pages. The grid base, the head symbols, the
// outlines and the results picture are drawn on a Surface, so the window (the
// screen canvas), velmora-cli, the printed reports (a page) and the tests (a
// recording) share one drawing of each.

// A colour given as the long value &HBBGGRR that the settings and layouts
// store (blue in the high byte): StoredColour(0x404040), StoredColour(0xC0C0C0).
QRgb StoredColour(std::uint32_t bgr);

// The one mapping of the font names the pictures ask for to installed fonts:
// "Small Fonts" and "MS Sans Serif" become a small sans (DejaVu Sans),
// "Fixedsys" a monospace (DejaVu Sans Mono), "System" a bold sans. Any other
// name is used as a family name as it stands. The size is in points at the
// picture's 96 pixels per inch, turned into a whole pixel size (5.25 points
// give 7 pixels), so that a picture looks the same on every screen.
QFont PictureFont(std::string_view name, float points, bool bold = false);

enum class FillStyle { Solid, Transparent };
enum class DrawStyle { Solid, Dotted };

// A user scale: the picture's left edge is Left, its right edge Right, its top
// edge Top and its bottom edge Bottom (Right < Left or Bottom < Top turn the axis).
struct UserScale {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    bool operator==(const UserScale&) const = default;
};

class Surface {
  public:
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // ---- Layers ----------------------------------------------------------
    // Persistent drawing on: drawing goes into the persistent image. Off: into
    // the temporary layer. A surface with one layer (a page, a recording)
    // keeps the flag and draws everything the same.
    void SetPersistent(bool on) { persistent_ = on; }
    bool Persistent() const { return persistent_; }

    // ---- Scale -----------------------------------------------------------
    // The device is DeviceWidth × DeviceHeight pixels (screen or printer
    // pixels). User scale: the device runs from (left, top) to (right,
    // bottom). A scale without width or height raises VelmoraError
    // ErrInvalidPropertyValue (380) and keeps the scale in force.
    void SetScale(float left, float top, float right, float bottom);
    void SetScale(const UserScale& scale) { SetScale(scale.Left, scale.Top, scale.Right, scale.Bottom); }
    // Pixel scale: (0, 0) to (DeviceWidth, DeviceHeight), one unit a pixel.
    void SetPixelScale() { pixelScale_ = true; }
    bool IsPixelScale() const { return pixelScale_; }
    // The scale in force (in pixel scale: 0, 0, DeviceWidth, DeviceHeight).
    UserScale Scale() const;
    int DeviceWidth() const { return deviceWidth_; }
    int DeviceHeight() const { return deviceHeight_; }

    // The mapping between user units and pixels, defined here once:
    //   pixel x = (x − Left) × DeviceWidth / (Right − Left),
    //   pixel y = (y − Top) × DeviceHeight / (Bottom − Top).
    // A point lands on the pixel nearest to it (ToDevice: rounded, halves to
    // even), for drawing and for reading back alike, so that the colour read at
    // a point is the colour a dot drawn there would have. Pixel column c thus
    // holds the points from c − 0.5 to c + 0.5: Left is the middle of column 0,
    // and Right (pixel DeviceWidth) lies half a pixel beyond the last column,
    // outside the picture. A line at x = Right is clipped away, a box reaching
    // Right covers the last column, and reading at Right finds nothing.
    double ToPixelX(double x) const;
    double ToPixelY(double y) const;
    double ToUserX(double px) const;
    double ToUserY(double py) const;
    QPoint ToDevice(double x, double y) const;
    // A length across in user units as pixels (and back): radii, text widths.
    double ToPixelWidth(double w) const;
    double ToUserWidth(double px) const;
    double ToUserHeight(double py) const;

    // ---- Drawing state ---------------------------------------------------
    void SetColour(QRgb colour) { colour_ = Opaque(colour); }
    QRgb Colour() const { return colour_; }
    void SetFillColour(QRgb colour) { fillColour_ = Opaque(colour); }
    QRgb FillColour() const { return fillColour_; }
    void SetFillStyle(FillStyle style) { fillStyle_ = style; }
    FillStyle GetFillStyle() const { return fillStyle_; }
    void SetDrawStyle(DrawStyle style) { drawStyle_ = style; }
    DrawStyle GetDrawStyle() const { return drawStyle_; }
    // Line width in device pixels (at least 1).
    void SetLineWidth(int pixels) { lineWidth_ = pixels < 1 ? 1 : pixels; }
    int LineWidth() const { return lineWidth_; }
    // The font, by the name the pictures ask for (PictureFont); each kind of
    // surface sizes it for its device.
    void SetFont(std::string_view fontName, float points, bool bold = false);
    const QFont& Font() const { return font_; }

    void SetCurrentPosition(double x, double y)
    {
        currentX_ = x;
        currentY_ = y;
    }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }

    // ---- Drawing in user units -------------------------------------------
    // Lines include both end points; the current position moves to the end.
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, colour_); }
    void Line(double x1, double y1, double x2, double y2, QRgb colour);
    // Box outline in the current colour (or `colour`), both corners included;
    // its inside filled with the fill colour when the fill style is solid.
    // The current position moves to the second corner.
    void Box(double x1, double y1, double x2, double y2) { Box(x1, y1, x2, y2, colour_); }
    void Box(double x1, double y1, double x2, double y2, QRgb colour);
    // Solid box in `colour`, every pixel from corner to corner included.
    void FilledBox(double x1, double y1, double x2, double y2, QRgb colour);
    // Circle of `radius` user units across; outline in the current colour (or
    // `colour`), filled with the fill colour when the fill style is solid.
    // The current position moves to the centre.
    void Circle(double x, double y, double radius) { Circle(x, y, radius, colour_); }
    void Circle(double x, double y, double radius, QRgb colour);
    // Arc counter-clockwise on the screen from angle `start` to `end`, radians
    // from the direction to the right (the program's pi, PiValue). A negative
    // angle draws the arc from its absolute value and also the radius line to
    // that end; with both negative the sector is closed and is filled when the
    // fill style is solid. Equal angles draw the whole circle.
    void Arc(double x, double y, double radius, double start, double end);
    // A closed pie sector: the arc from `start` to `end` (radians, 0 or more)
    // with both radius lines, filled when the fill style is solid. Needed
    // because the angle 0 cannot be given negative to Arc.
    void Pie(double x, double y, double radius, double start, double end);

    // Text at the current position (its top-left corner), in the current
    // colour, background left as it is; the current position moves to the
    // end of the text on the same line.
    void Print(const QString& text);
    // Sets the current position and prints.
    void PrintAt(double x, double y, const QString& text);
    // Size of a text in the surface's font, in user units. Every line of a
    // text is one font height high.
    double TextWidth(const QString& text) const { return ToUserWidth(TextPixelWidth(text)); }
    double TextHeight(const QString& text) const;

    // ---- Drawing in device pixels ----------------------------------------
    // Polygon through the points in device pixels (closed back to the first):
    // border in the current colour, line width and draw style; inside filled
    // (alternate rule) with the fill colour when the fill style is solid.
    void Polygon(const std::vector<QPoint>& points) { DrawPolygon(points); }
    // Solid box in pixels from (x1, y1) to (x2, y2), both included.
    void FilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour) { DrawFilledPixelBox(x1, y1, x2, y2, colour); }

    // ---- Pages -----------------------------------------------------------
    // Ends the page and begins the next one, with the current position at
    // (0, 0). A picture on the screen has a single page: nothing happens.
    void NewPage();

  protected:
    Surface(int deviceWidth, int deviceHeight);
    static QRgb Opaque(QRgb c) { return qRgb(qRed(c), qGreen(c), qBlue(c)); }
    // The device size in pixels, at least 1 × 1. The user scale stays, so it
    // now maps onto the new size.
    void SetDeviceSize(int width, int height);

    // What each kind of surface does; the state above is in force and the
    // current position is moved by the caller afterwards.
    virtual void DrawLine(double x1, double y1, double x2, double y2, QRgb colour) = 0;
    virtual void DrawBox(double x1, double y1, double x2, double y2, QRgb colour) = 0;
    virtual void DrawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) = 0;
    virtual void DrawCircle(double x, double y, double radius, QRgb colour) = 0;
    virtual void DrawArc(double x, double y, double radius, double start, double end) = 0;
    // The text with its top-left corner at the current position; gives its
    // width in device pixels (measured once for drawing and moving on).
    virtual double DrawText(const QString& text) = 0;
    virtual void DrawPolygon(const std::vector<QPoint>& points) = 0;
    virtual void DrawFilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour) = 0;
    virtual void StartNewPage() = 0;
    // The font for this device from the name and size the picture asks for.
    virtual QFont DeviceFont(std::string_view fontName, float points, bool bold) const = 0;
    // Text measures in device pixels.
    virtual double TextPixelWidth(const QString& text) const = 0;
    virtual double FontPixelHeight() const = 0;

  private:
    int deviceWidth_ = 1;
    int deviceHeight_ = 1;
    bool persistent_ = false;
    bool pixelScale_ = true;
    UserScale scale_;
    QRgb colour_ = qRgb(0, 0, 0);
    QRgb fillColour_ = qRgb(255, 255, 255);
    FillStyle fillStyle_ = FillStyle::Transparent;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    int lineWidth_ = 1;
    QFont font_;
    double currentX_ = 0;
    double currentY_ = 0;
};
