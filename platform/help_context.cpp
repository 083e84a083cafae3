/*
 * Keeps a help topic number on widgets and actions as a dynamic property, and turns an F1 press
 * into a call with the number that applies. The event filter picks a starting widget,
 * HelpContextOf climbs from it through its parents, and the first nonzero number goes to the
 * callback. Zero means no topic, so an F1 press that finds none is passed on unhandled.
 */
#include "platform/help_context.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace {

int OwnContext(const QObject* object)
{
    const QVariant value = object->property(kHelpContextProperty);
    return value.isValid() ? value.toInt() : 0;
}

} // namespace

void SetHelpContext(QWidget* widget, int context)
{
    widget->setProperty(kHelpContextProperty, context);
}

void SetHelpContext(QAction* action, int context)
{
    action->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* menu = qobject_cast<const QMenu*>(w)) {
            if (const QAction* action = menu->activeAction()) {
                if (const int context = OwnContext(action))
                    return context;
            }
            // With no numbered item highlighted, the action that stands for the menu itself is
            // asked before the menu widget.
            if (const int context = OwnContext(menu->menuAction()))
                return context;
        }
        if (const int context = OwnContext(w))
            return context;
    }
    return 0;
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    // An open menu has the keyboard without having the focus.
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    // An object that is not a widget casts to null, which leaves the context at 0.
    if (!target)
        target = qobject_cast<QWidget*>(watched);
    const int context = target ? HelpContextOf(target) : 0;
    if (context == 0)
        return QObject::eventFilter(watched, event);
    showContext_(context);
    return true;
}
