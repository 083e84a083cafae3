#pragma once

#include <QRect>

#include "draw/surface.h"

class QPaintDevice;
class QPainter;

// The drawing statements over a QPainter, shared by the screen canvas and the
// printed page so that both draw every picture pixel for pixel alike.
// Antialiasing is off and text is drawn with QFont::NoAntialias, because the
// area step reads the colours of the screen picture back: every pixel is
// exactly one of the colours drawn.
class PainterSurface : public Surface {
  protected:
    using Surface::Surface;

    // The painter that drawing goes to now.
    virtual QPainter& Painter() = 0;
    // Told after every drawing call which device pixels may have changed.
    virtual void Painted(const QRect& /*rect*/) {}
    // The device that text is measured for; none: the screen.
    virtual const QPaintDevice* MetricsDevice() const { return nullptr; }

    // The render hints every drawing needs: no antialiasing of any kind.
    static void PreparePainter(QPainter& painter);

    void DrawLine(double x1, double y1, double x2, double y2, QRgb colour) override;
    void DrawBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void DrawFilledBox(double x1, double y1, double x2, double y2, QRgb colour) override;
    void DrawCircle(double x, double y, double radius, QRgb colour) override;
    void DrawArc(double x, double y, double radius, double start, double end) override;
    double DrawText(const QString& text) override;
    void DrawPolygon(const std::vector<QPoint>& points) override;
    void DrawFilledPixelBox(int x1, int y1, int x2, int y2, QRgb colour) override;
    double TextPixelWidth(const QString& text) const override;
    double FontPixelHeight() const override;
};
