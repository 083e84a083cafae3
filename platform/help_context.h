#pragma once

#include <functional>

#include <QObject>

class QAction;
class QWidget;

// Context help: a window, a control or a menu item carries the number of its
// help topic; F1 opens the topic of whatever has the focus.

inline constexpr const char* kHelpContextProperty = "helpContext";

void SetHelpContext(QWidget* widget, int context);
void SetHelpContext(QAction* action, int context);
// The context of a widget, else of the nearest parent that has one (0: none).
// For an open menu the highlighted item's context comes first.
int HelpContextOf(const QWidget* widget);

// Installed once on the application: F1 opens the help topic of the focused
// widget (or of the active window when nothing has the focus).
class HelpKeyFilter : public QObject {
    Q_OBJECT
  public:
    explicit HelpKeyFilter(std::function<void(int)> showContext, QObject* parent = nullptr)
        : QObject(parent), showContext_(std::move(showContext))
    {
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(int)> showContext_;
};
