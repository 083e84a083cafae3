#include "platform/canvas_widget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "draw/canvas.h"

namespace {

// The pixels of `source` in `image`, each as a k × k square, into `out`
// (kept between paints, so that a repaint allocates nothing): every row is
// widened once and copied k times, which is exact and much cheaper than a
// scaled draw. Gives the part of `out` filled.
QRect Enlarge(const QImage& image, const QRect& source, int k, QImage& out)
{
    const QRect r = source & image.rect();
    const QSize size(r.width() * k, r.height() * k);
    if (out.format() != image.format() || out.width() < size.width() || out.height() < size.height())
        out = QImage(std::max(out.width(), size.width()), std::max(out.height(), size.height()), image.format());
    if (r.isEmpty())
        return {};
    const qsizetype rowBytes = static_cast<qsizetype>(size.width()) * 4;
    for (int y = 0; y < r.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(r.top() + y)) + r.left();
        auto* first = reinterpret_cast<quint32*>(out.scanLine(y * k));
        for (int x = 0; x < r.width(); ++x)
            std::fill_n(first + static_cast<std::ptrdiff_t>(x) * k, k, in[x]);
        for (int copy = 1; copy < k; ++copy)
            std::memcpy(out.scanLine(y * k + copy), first, static_cast<std::size_t>(rowBytes));
    }
    return QRect(QPoint(0, 0), size);
}

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted from the canvas: no background fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CanvasWidget::~CanvasWidget()
{
    SetCanvas(nullptr);
}

void CanvasWidget::SetCanvas(Canvas* canvas)
{
    if (canvas_)
        canvas_->SetChangeListener(nullptr);
    canvas_ = canvas;
    if (canvas_) {
        canvas_->SetChangeListener([this](const QRect& rect) { CanvasChanged(rect); });
        setFixedSize(ShownSize());
    }
    update();
}

QSize CanvasWidget::ShownSize() const
{
    return canvas_ ? QSize(canvas_->Width() * zoom_, canvas_->Height() * zoom_) : QSize(1, 1);
}

QSize CanvasWidget::sizeHint() const
{
    return ShownSize();
}

void CanvasWidget::SetZoom(int factor)
{
    factor = std::max(factor, 1);
    if (factor == zoom_)
        return;
    zoom_ = factor;
    if (canvas_)
        setFixedSize(ShownSize());
    update();
}

void CanvasWidget::CanvasChanged(const QRect& rect)
{
    if (size() != ShownSize()) {
        setFixedSize(ShownSize());
        update();
        return;
    }
    update(QRect(rect.x() * zoom_, rect.y() * zoom_, rect.width() * zoom_, rect.height() * zoom_));
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (!canvas_) {
        painter.fillRect(area, Qt::white);
        return;
    }
    const QRect inside = area & QRect(QPoint(0, 0), ShownSize());
    if (inside != area)
        painter.fillRect(area, palette().window());
    if (inside.isEmpty())
        return;
    if (zoom_ == 1) {
        painter.drawImage(inside, canvas_->Image(), inside);
        // The temporary layer only where something is drawn on it.
        for (const QRect& r : canvas_->OverlayDrawn() & inside)
            painter.drawImage(r, canvas_->Overlay(), r);
        return;
    }
    // The picture pixels under the area, each repeated as a k × k square.
    const int k = zoom_;
    const int left = inside.left() / k;
    const int top = inside.top() / k;
    const QRect source(left, top, inside.right() / k - left + 1, inside.bottom() / k - top + 1);
    painter.setClipRect(inside);
    const QPoint at(source.left() * k, source.top() * k);
    painter.drawImage(at, zoomed_, Enlarge(canvas_->Image(), source, k, zoomed_));
    // The temporary layer only where something is drawn on it.
    const QRegion drawn = canvas_->OverlayDrawn() & source;
    for (const QRect& r : drawn)
        painter.drawImage(QPoint(r.left() * k, r.top() * k), zoomedOverlay_,
                          Enlarge(canvas_->Overlay(), r, k, zoomedOverlay_));
}

QPointF CanvasWidget::UserPositionAt(QPoint widgetPoint) const
{
    const double px = std::floor(static_cast<double>(widgetPoint.x()) / zoom_);
    const double py = std::floor(static_cast<double>(widgetPoint.y()) / zoom_);
    if (!canvas_)
        return {px, py};
    return {canvas_->ToUserX(px), canvas_->ToUserY(py)};
}

QPointF CanvasWidget::UserPosition(const QMouseEvent* event) const
{
    const QPointF at = event->position();
    return UserPositionAt(QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))));
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = UserPosition(event);
    emit mousePressed(event->button(), event->modifiers(), at.x(), at.y());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = UserPosition(event);
    emit mouseMoved(event->buttons(), event->modifiers(), at.x(), at.y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = UserPosition(event);
    emit mouseReleased(event->button(), event->modifiers(), at.x(), at.y());
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF at = UserPosition(event);
    emit doubleClicked(event->button(), event->modifiers(), at.x(), at.y());
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), event->modifiers());
    // Ctrl with a letter types its control character (Ctrl+R is 18), whatever
    // text the platform attaches to the key.
    const int key = event->key();
    const auto modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        emit keyTyped(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
        return;
    }
    const QString text = event->text();
    if (text.size() == 1)
        emit keyTyped(text[0]);
}
