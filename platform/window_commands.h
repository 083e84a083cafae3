#pragma once

#include <QWidget>

// The commands of a window that goes when it is closed (Qt::WA_DeleteOnClose).
// A command's message, question or file dialog runs an event loop, and what is
// pending there can close the window: a click still under way (a button's
// access key clicks it a moment later), a key or a timer. The command goes on
// when the loop returns, on the window's widgets. So a window closed while one
// of its commands runs hides at once but is deleted only when the last of its
// running commands has returned; the commands can ask whether that happened
// and stop.
//
// Every entry of a command (a signal, a key rule's action) holds a Running
// while it runs; the window's closeEvent calls Closing once it accepts.
class WindowCommands {
  public:
    explicit WindowCommands(QWidget& window) : window_(window) {}
    WindowCommands(const WindowCommands&) = delete;
    WindowCommands& operator=(const WindowCommands&) = delete;

    class Running {
      public:
        explicit Running(WindowCommands& commands) : commands_(commands) { ++commands_.depth_; }
        ~Running() { commands_.Left(); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        WindowCommands& commands_;
    };

    // The window accepted a close: while commands run, its deletion waits for them.
    void Closing()
    {
        if (depth_ == 0)
            return;
        closedWhileRunning_ = true;
        if (window_.testAttribute(Qt::WA_DeleteOnClose)) {
            window_.setAttribute(Qt::WA_DeleteOnClose, false);
            deletePending_ = true;
        }
    }

    // Whether the window was closed while the commands running now ran.
    bool ClosedMeanwhile() const { return closedWhileRunning_; }
    bool Busy() const { return depth_ > 0; }

  private:
    void Left()
    {
        if (--depth_ > 0)
            return;
        closedWhileRunning_ = false;
        if (!deletePending_)
            return;
        deletePending_ = false;
        // Shown again meanwhile, it stays, and goes at its next close.
        if (window_.isHidden())
            window_.deleteLater();
        else
            window_.setAttribute(Qt::WA_DeleteOnClose, true);
    }

    QWidget& window_;
    int depth_ = 0;
    bool closedWhileRunning_ = false;
    bool deletePending_ = false;
};
