#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QRect>
#include <QRegion>

#include "draw/painter_surface.h"

class QPainter;

// The grid picture on the screen: a persistent image with a temporary layer
// over it, drawn with the drawing statements of the Surface.
//
// Qt Gui only (QImage and QPainter, no widget): velmora-cli and the tests draw
// without a window, and platform/canvas_widget shows a Canvas in the window.
// Text needs a QGuiApplication.
//
// The area step reads the colours of the persistent image back (PixelAt,
// ColourAt); a page or a recording offers no reading back.

class Canvas : public PainterSurface {
  public:
    // A picture of width × height pixels, white, in pixel scale, persistent
    // drawing off, colour black, fill white and transparent, solid 1-pixel lines.
    explicit Canvas(int width = 1, int height = 1);
    ~Canvas() override;

    // ---- Size ------------------------------------------------------------
    // New size in pixels (at least 1 × 1). The persistent image keeps what fits
    // at its top-left; new parts are the back colour. The temporary layer is
    // erased. The user scale stays, so it now maps onto the new size.
    void Resize(int width, int height);
    int Width() const { return DeviceWidth(); }
    int Height() const { return DeviceHeight(); }

    // ---- Layers ----------------------------------------------------------
    // Erases the temporary layer and puts the current position at (0, 0).
    // The persistent image stays as it is. Only the pixels drawn on the layer
    // since it was last erased are erased and reported as changed.
    void Clear();
    // Fills the whole persistent image with the back colour, erases the
    // temporary layer and puts the current position at (0, 0) (a clear while
    // drawing into the persistent image).
    void ClearImage();
    void SetBackColour(QRgb colour) { backColour_ = Opaque(colour); }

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
    // The pixels drawn on the temporary layer since it was last erased.
    const QRegion& OverlayDrawn() const { return overlayDrawn_; }

    // Told after every drawing call which pixels may have changed (a window
    // repaints just those). Resize and ClearImage report the whole picture,
    // Clear what it erased.
    void SetChangeListener(std::function<void(const QRect&)> listener) { listener_ = std::move(listener); }

  protected:
    QPainter& Painter() override;
    void Painted(const QRect& rect) override;
    QFont DeviceFont(std::string_view fontName, float points, bool bold) const override;
    // A picture has a single page.
    void StartNewPage() override {}

  private:
    class Painters;
    void EndPainting() const;
    void EraseOverlay();

    QImage image_;
    QImage overlay_;
    mutable std::unique_ptr<Painters> painters_;
    QRgb backColour_ = qRgb(255, 255, 255);
    std::function<void(const QRect&)> listener_;
    QRegion overlayDrawn_; // drawn on the temporary layer since it was erased
};
