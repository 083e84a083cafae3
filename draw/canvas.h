#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// The grid picture: a persistent image with a temporary layer over it, drawn
// with the drawing statements of the old picture box (user scale, current
// colour, fill style, boxes, circles, arcs, text at a current position).
//
// Qt Gui only (QImage and QPainter, no widget): velmora-cli and the tests draw
// without a window, and platform/canvas_widget shows a Canvas in the window.
// Text needs a QGuiApplication.
//
// Antialiasing is off everywhere and text is drawn with QFont::NoAntialias,
// because the area step reads the colours back: every pixel is exactly one of
// the colours drawn.

// A colour given as the old platform's long value &HBBGGRR (blue in the high
// byte): LegacyColour(0x404040), LegacyColour(0xC0C0C0).
QRgb LegacyColour(std::uint32_t bgr);

// The one mapping of the old platform's font names to installed fonts:
// "Small Fonts" and "MS Sans Serif" become a small sans (DejaVu Sans),
// "Fixedsys" a monospace (DejaVu Sans Mono), "System" a bold sans. Any other
// name is used as a family name as it stands. The size is in points at the
// picture's 96 pixels per inch, turned into a whole pixel size (5.25 points
// give 7 pixels), so that a picture looks the same on every screen.
QFont LegacyFont(std::string_view name, float points, bool bold = false);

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

class Canvas {
  public:
    // A picture of width × height pixels, white, in pixel scale, persistent
    // drawing off, colour black, fill white and transparent, solid 1-pixel lines.
    explicit Canvas(int width = 1, int height = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // ---- Size ------------------------------------------------------------
    // New size in pixels (at least 1 × 1). The persistent image keeps what fits
    // at its top-left; new parts are the back colour. The temporary layer is
    // erased. The user scale stays, so it now maps onto the new size.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // ---- Layers ----------------------------------------------------------
    // Persistent drawing on: drawing goes into the persistent image. Off: into
    // the temporary layer, which Clear() erases.
    void SetPersistent(bool on) { persistent_ = on; }
    bool Persistent() const { return persistent_; }
    // Erases the temporary layer and puts the current position at (0, 0).
    // The persistent image stays as it is.
    void Clear();
    // Fills the whole persistent image with the back colour, erases the
    // temporary layer and puts the current position at (0, 0) (a clear while
    // drawing into the persistent image).
    void ClearImage();
    void SetBackColour(QRgb colour) { backColour_ = qRgb(qRed(colour), qGreen(colour), qBlue(colour)); }
    QRgb BackColour() const { return backColour_; }

    // ---- Scale -----------------------------------------------------------
    // User scale: the picture runs from (left, top) to (right, bottom). A scale
    // without width or height raises VelmoraError ErrInvalidPropertyValue (380)
    // and keeps the scale in force.
    void SetScale(float left, float top, float right, float bottom);
    void SetScale(const UserScale& scale) { SetScale(scale.Left, scale.Top, scale.Right, scale.Bottom); }
    // Pixel scale: (0, 0) to (Width, Height), one unit a pixel.
    void SetPixelScale();
    bool IsPixelScale() const { return pixelScale_; }
    // The scale in force (in pixel scale: 0, 0, Width, Height).
    UserScale Scale() const;

    // The mapping between user units and pixels, defined here once:
    //   pixel x = (x − Left) × Width / (Right − Left),
    //   pixel y = (y − Top) × Height / (Bottom − Top).
    // A point lands on the pixel nearest to it (ToDevice: rounded, halves to
    // even), for drawing and for reading back alike, so that the colour read at
    // a point is the colour a dot drawn there would have. Pixel column c thus
    // holds the points from c − 0.5 to c + 0.5: Left is the middle of column 0,
    // and Right (pixel Width) lies half a pixel beyond the last column, outside
    // the picture. A line at x = Right is clipped away, a box reaching Right
    // covers the last column, and reading at Right finds nothing.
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
    // Line width in pixels (at least 1).
    void SetLineWidth(int pixels) { lineWidth_ = pixels < 1 ? 1 : pixels; }
    int LineWidth() const { return lineWidth_; }
    // The picture's font, by the old platform's name (LegacyFont).
    void SetFont(std::string_view legacyName, float points, bool bold = false);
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
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, QRgb colour);
    // From the current position to (x, y).
    void LineTo(double x, double y);
    // Box outline in the current colour (or `colour`), both corners included;
    // its inside filled with the fill colour when the fill style is solid.
    void Box(double x1, double y1, double x2, double y2);
    void Box(double x1, double y1, double x2, double y2, QRgb colour);
    // Solid box in `colour`, every pixel from corner to corner included.
    void FilledBox(double x1, double y1, double x2, double y2, QRgb colour);
    // Circle of `radius` user units across; outline in the current colour (or
    // `colour`), filled with the fill colour when the fill style is solid.
    void Circle(double x, double y, double radius);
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
    // Size of a text in the picture's font, in user units.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // ---- Drawing in device pixels ----------------------------------------
    // Polygon through the points in picture pixels (closed back to the first):
    // border in the current colour, line width and draw style; inside filled
    // (alternate rule) with the fill colour when the fill style is solid.
    void Polygon(const std::vector<QPoint>& points);
    // Solid box in pixels from (x1, y1) to (x2, y2), both included.
    void FilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour);

    // ---- Reading back ----------------------------------------------------
    // Colour of the persistent image at a pixel (opaque RGB); outside the
    // picture nothing.
    std::optional<QRgb> PixelAt(int px, int py) const;
    // Colour of the persistent image at a user-scale point (the pixel ToDevice
    // gives); outside the picture nothing.
    std::optional<QRgb> ColourAt(double x, double y) const;

    // The persistent image (Format_RGB32).
    const QImage& Image() const;
    // The temporary layer (Format_ARGB32_Premultiplied, transparent where
    // nothing has been drawn).
    const QImage& Overlay() const;
    // What the window shows: the persistent image with the temporary layer on top.
    QImage Composite() const;

    // Told after every drawing call which pixels may have changed (a window
    // repaints just those). Resize and clearing report the whole picture.
    void SetChangeListener(std::function<void(const QRect&)> listener) { listener_ = std::move(listener); }

  private:
    class Painters;
    static QRgb Opaque(QRgb c) { return qRgb(qRed(c), qGreen(c), qBlue(c)); }
    // The open painter of the layer that drawing goes to.
    QPainter& Painter();
    void Changed(const QRect& rect);
    void EndPainting() const;

    int width_ = 1;
    int height_ = 1;
    QImage image_;
    QImage overlay_;
    mutable std::unique_ptr<Painters> painters_;

    bool persistent_ = false;
    bool pixelScale_ = true;
    UserScale scale_;
    QRgb backColour_ = qRgb(255, 255, 255);
    QRgb colour_ = qRgb(0, 0, 0);
    QRgb fillColour_ = qRgb(255, 255, 255);
    FillStyle fillStyle_ = FillStyle::Transparent;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    int lineWidth_ = 1;
    QFont font_;
    double currentX_ = 0;
    double currentY_ = 0;
    std::function<void(const QRect&)> listener_;
};
