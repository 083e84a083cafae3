#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

// Small controls of the main window that report mouse presses.

// An image control: shows a picture and reports a press on it.
class ImageControl : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void pressed(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        emit pressed(event->button());
        event->accept();
    }
};

// A plain picture box of one colour that reports presses with the position in pixels.
class PictureControl : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

  signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        emit pressed(event->button(), event->modifiers(), event->position().x(), event->position().y());
        event->accept();
    }
};
