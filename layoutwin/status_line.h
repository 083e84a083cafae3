#pragma once

#include <string>

class QLabel;
class QWidget;
struct WindowState;

// The status line at the right of the tool bar (Lbl_Xy(4)): the progress and
// result texts of the commands and the engine. The text shown is also the
// window's WindowState::StatusText.
class StatusLine {
  public:
    StatusLine(QWidget* toolBar, WindowState& state);

    void SetStatusText(const std::string& text);
    // Where the line starts in the tool bar (after the buttons of the mode).
    void MoveTo(int left);
    // The text may use the tool bar up to the right end of a client area
    // `clientWidth` wide.
    void FitWidth(int clientWidth);
    // The label, for the results view's texts of its own.
    QLabel* Label() const { return lblStatus_; }

  private:
    WindowState& state_;
    QLabel* lblStatus_ = nullptr;
};
