#include "platform/canvas_widget.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "draw/canvas.h"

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
        painter.drawImage(inside, canvas_->Overlay(), inside);
        return;
    }
    // The picture pixels under the area, each drawn as a k × k square: a
    // whole scale without smoothing repeats every pixel exactly.
    const int k = zoom_;
    const int left = inside.left() / k;
    const int top = inside.top() / k;
    const QRect source(left, top, inside.right() / k - left + 1, inside.bottom() / k - top + 1);
    painter.setClipRect(inside);
    painter.scale(k, k);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(source.topLeft(), canvas_->Image(), source);
    painter.drawImage(source.topLeft(), canvas_->Overlay(), source);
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
