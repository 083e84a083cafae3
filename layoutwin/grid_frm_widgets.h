#pragma once

#include <QAction>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include "dialogs/dialog_rules.h"

// Small controls of the main window that report mouse presses, and how the
// window's parts make their controls.

inline void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    // Enter on a focused button presses it, as Space does.
    PressOnEnter(button);
    return button;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

// A label or image control that takes its own presses and reports them; it
// never lets one fall through to the control beneath. A tool button stands for
// a Tool menu item: a press triggers that action, and the action's caption is
// its tooltip.
class LabelControl : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    void SetAction(QAction* action)
    {
        action_ = action;
        setToolTip(action ? action->text().remove('&') : QString());
    }
    QAction* Action() const { return action_; }

  signals:
    void pressed(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        emit pressed(event->button());
        if (action_)
            action_->trigger();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

  private:
    QPointer<QAction> action_;
};

// A plain picture box of one colour that reports presses with the position in
// pixels, and double-clicks.
class PictureControl : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

  signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void doubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        emit pressed(event->button(), event->modifiers(), event->position().x(), event->position().y());
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        emit doubleClicked();
        event->accept();
    }
};

// Lets the window's menu shortcuts win over a text field's own keys: a field
// claims Ctrl+Z (undo), Ctrl+Y (redo) and Ctrl+A (select all) for itself,
// which would keep Undo, Redo and Fill Across from the user after every typed
// placement. While an enabled action of `window` has the key as one of its
// shortcuts, the field does not claim it.
class MenuKeysFirst : public QObject {
    Q_OBJECT
  public:
    MenuKeysFirst(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : window_->findChildren<QAction*>()) {
            if (!action->isEnabled())
                continue;
            for (const QKeySequence& shortcut : action->shortcuts())
                if (shortcut.matches(keys) == QKeySequence::ExactMatch) {
                    event->ignore();
                    return true;
                }
        }
        return false;
    }

  private:
    QWidget* window_;
};
