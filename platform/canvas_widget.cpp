#include "platform/canvas_widget.h"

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
        setFixedSize(canvas_->Width(), canvas_->Height());
    }
    update();
}

QSize CanvasWidget::sizeHint() const
{
    return canvas_ ? QSize(canvas_->Width(), canvas_->Height()) : QSize(1, 1);
}

void CanvasWidget::CanvasChanged(const QRect& rect)
{
    if (size() != QSize(canvas_->Width(), canvas_->Height())) {
        setFixedSize(canvas_->Width(), canvas_->Height());
        update();
        return;
    }
    update(rect);
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (!canvas_) {
        painter.fillRect(area, Qt::white);
        return;
    }
    const QRect inside = area & QRect(0, 0, canvas_->Width(), canvas_->Height());
    if (inside != area)
        painter.fillRect(area, palette().window());
    if (inside.isEmpty())
        return;
    painter.drawImage(inside, canvas_->Image(), inside);
    painter.drawImage(inside, canvas_->Overlay(), inside);
}

QPointF CanvasWidget::UserPosition(const QMouseEvent* event) const
{
    const double px = std::floor(event->position().x());
    const double py = std::floor(event->position().y());
    if (!canvas_)
        return {px, py};
    return {canvas_->ToUserX(px), canvas_->ToUserY(py)};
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
