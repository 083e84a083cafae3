/*
 * Keeps two pixel layers, a persistent image and a temporary overlay, and draws into whichever the
 * Persistent() switch selects. Painter() opens a layer's painter on first use and keeps it open,
 * so code that reads, replaces or erases a layer closes that painter first. Painted() records what
 * touched the overlay, which lets Clear() erase and report just those pixels to the listener.
 */
#include "draw/canvas.h"

#include <algorithm>
#include <utility>

#include <QPainter>

// The painters stay open between drawing calls (opening one per call costs
// more than the call); reading the image or changing its size ends them.
class Canvas::Painters {
  public:
    std::unique_ptr<QPainter> image;
    std::unique_ptr<QPainter> overlay;
};

Canvas::Canvas(int width, int height) : PainterSurface(width, height), painters_(std::make_unique<Painters>())
{
    SetFont("MS Sans Serif", 8.25f);
    image_ = QImage(Width(), Height(), QImage::Format_RGB32);
    image_.fill(backColour_);
    overlay_ = QImage(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
}

Canvas::~Canvas()
{
    EndPainting();
}

// Const because the reading methods need it too; painters_ is mutable for that reason. The next
// drawing call reopens what it needs.
void Canvas::EndPainting() const
{
    painters_->image.reset();
    painters_->overlay.reset();
}

QFont Canvas::DeviceFont(std::string_view fontName, float points, bool bold) const
{
    return PictureFont(fontName, points, bold);
}

void Canvas::Painted(const QRect& rect)
{
    // Drawing may reach past the edges; only the visible part is recorded and reported, and
    // nothing when it is empty.
    const QRect visible = rect.intersected(QRect(0, 0, Width(), Height()));
    if (visible.isEmpty())
        return;
    if (!Persistent())
        overlayDrawn_ += visible;
    if (listener_)
        listener_(visible);
}

// Leaves overlayDrawn_ as it is, so the caller must empty it.
void Canvas::EraseOverlay()
{
    // Qt allows one active painter per image, so the open one has to end before the local one
    // starts.
    if (painters_->overlay)
        painters_->overlay.reset();
    // Only what was drawn: a preview's lines across a large picture touch a
    // small part of it, and clearing is what every mouse move does first.
    QPainter p(&overlay_);
    // Source mode overwrites pixels; under the default blending a transparent fill would change
    // nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : overlayDrawn_)
        p.fillRect(r, Qt::transparent);
}

void Canvas::Resize(int width, int height)
{
    EndPainting();
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != Width() || height != Height()) {
        QImage grown(width, height, QImage::Format_RGB32);
        grown.fill(backColour_);
        {
            QPainter p(&grown);
            p.drawImage(0, 0, image_);
        }
        image_ = grown;
        SetDeviceSize(width, height);
    }
    // Made anew even when the size is unchanged, so a Resize always drops the temporary drawing.
    overlay_ = QImage(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    overlay_.fill(Qt::transparent);
    overlayDrawn_ = QRegion();
    if (listener_)
        listener_(QRect(0, 0, Width(), Height()));
}

void Canvas::Clear()
{
    EraseOverlay();
    SetCurrentPosition(0, 0);
    // The region is emptied before the listener runs, so anything drawn from within the listener
    // is recorded afresh.
    const QRegion erased = std::exchange(overlayDrawn_, QRegion());
    if (listener_)
        for (const QRect& r : erased)
            listener_(r);
}

void Canvas::ClearImage()
{
    EndPainting();
    image_.fill(backColour_);
    overlay_.fill(Qt::transparent);
    overlayDrawn_ = QRegion();
    SetCurrentPosition(0, 0);
    if (listener_)
        listener_(QRect(0, 0, Width(), Height()));
}

QPainter& Canvas::Painter()
{
    std::unique_ptr<QPainter>& slot = Persistent() ? painters_->image : painters_->overlay;
    // PreparePainter runs only when a painter is opened, not on each call.
    if (!slot) {
        slot = std::make_unique<QPainter>(Persistent() ? &image_ : &overlay_);
        PreparePainter(*slot);
    }
    return *slot;
}

// ---- Reading back ----------------------------------------------------------------

std::optional<QRgb> Canvas::PixelAt(int px, int py) const
{
    if (px < 0 || py < 0 || px >= Width() || py >= Height())
        return std::nullopt;
    // Ends pending painting on the persistent image before its pixels are read; the overlay's
    // painter can stay open.
    if (painters_->image)
        painters_->image.reset();
    const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(py));
    // Forces the alpha byte to opaque, so the result can be compared directly with an opaque
    // colour such as FieldColour.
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
    // A deep copy, so drawing the overlay on it leaves image_ untouched.
    QImage out = image_.copy();
    QPainter p(&out);
    p.drawImage(0, 0, overlay_);
    return out;
}
