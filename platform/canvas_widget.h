#pragma once

#include <QWidget>

class Canvas;

// Shows a Canvas (its persistent image with the temporary layer on top) at one
// pixel per picture pixel, and passes the mouse and the keyboard on as signals.
// It repaints only the pixels the canvas reports as changed. Mouse positions
// are given in the canvas's user scale, taken at the top-left of the pixel
// under the pointer, as the old picture box gave them.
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

    Canvas* canvas_ = nullptr;
};
