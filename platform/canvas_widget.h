#pragma once

#include <QImage>
#include <QWidget>

class Canvas;

// Shows a Canvas (its persistent image with the temporary layer on top) at a
// whole zoom factor k, each picture pixel k × k screen pixels, and passes the
// mouse and the keyboard on as signals. It repaints only the pixels the canvas
// reports as changed. Mouse positions are given in the canvas's user scale,
// taken at the top-left of the picture pixel under the pointer, as the old
// picture box gave them: the zoom is a display scale only.
class CanvasWidget : public QWidget {
    Q_OBJECT
  public:
    explicit CanvasWidget(QWidget* parent = nullptr);
    ~CanvasWidget() override;

    // The canvas shown (not owned; it must outlive the widget or be replaced
    // by nullptr first). The widget takes the canvas's size.
    void SetCanvas(Canvas* canvas);
    Canvas* GetCanvas() const { return canvas_; }

    QSize sizeHint() const override;

    // The zoom factor, 1 or more; the widget takes the canvas's size times it.
    void SetZoom(int factor);
    int Zoom() const { return zoom_; }
    // The user-scale position of the picture pixel at a point of the widget.
    QPointF UserPositionAt(QPoint widgetPoint) const;

  signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void doubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    // Every key going down (arrows, Insert, Delete …).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // A typed character, after its keyDown; control characters included (Ctrl+R is 18).
    void keyTyped(QChar character);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CanvasChanged(const QRect& rect);
    // The user-scale position of the pixel under the pointer.
    QPointF UserPosition(const QMouseEvent* event) const;
    QSize ShownSize() const;

    Canvas* canvas_ = nullptr;
    int zoom_ = 1;
    // The zoomed pixels of the last repaint, kept for the next.
    QImage zoomed_;
    QImage zoomedOverlay_;
};
