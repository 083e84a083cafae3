/*
 * Writes each status text both to the label and to WindowState::StatusText, and places the label
 * in the tool bar. FitWidth measures from the label's current left edge, so it has to follow
 * MoveTo.
 */
#include "layoutwin/status_line.h"

#include <algorithm>

#include <QLabel>

#include "draw/qt_text.h"
#include "draw/surface.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/window_state.h"

namespace {

constexpr int kStatusTop = 5;
constexpr int kStatusMinWidth = 177;

} // namespace

StatusLine::StatusLine(QWidget* toolBar, WindowState& state) : state_(state)
{
    lblStatus_ = MakeLabel(toolBar, "Lbl_Xy(4)", QString(), {448, kStatusTop, kStatusMinWidth, 14});
    lblStatus_->setFont(PictureFont("Small Fonts", 6.75f));
    lblStatus_->setTextFormat(Qt::PlainText);
}

void StatusLine::SetStatusText(const std::string& text)
{
    state_.StatusText = text;
    lblStatus_->setText(FromEngineText(text));
}

void StatusLine::MoveTo(int left)
{
    lblStatus_->move(left, kStatusTop);
}

void StatusLine::FitWidth(int clientWidth)
{
    // With the label at 448, a client width of 800 gives 348; 600 would give 148, so 177 is used.
    lblStatus_->resize(std::max(kStatusMinWidth, clientWidth - lblStatus_->x() - 4), lblStatus_->height());
}
