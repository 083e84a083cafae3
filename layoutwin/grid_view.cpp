// The grid view of the main window: the picture's size, its place in the
// window, the scroll bars and the corner squares beside them.

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "draw/grid_drawing.h"
#include "draw/head_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/qt_text.h"
#include "editing/grid_caption.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/results_view.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"

namespace {

const QColor kWindowBack(0x40, 0x40, 0x40);

// A bar's limit as the scroll bar holds it: a whole number, halves to even.
int BarValue(double value)
{
    const double rounded = RoundHalfEven(value);
    return static_cast<int>(std::clamp(rounded, -32768.0, 32767.0));
}

// Where the picture's edge sits for a bar's value: at the bar's minimum where
// it sits unzoomed, each division scrolled a division of the zoomed picture.
float ScrolledPosition(const QScrollBar* bar, int cellPixels, int zoom)
{
    const float p = static_cast<float>(cellPixels);
    const float minimum = static_cast<float>(bar->minimum());
    return -(static_cast<float>(bar->value()) - minimum) * p * static_cast<float>(zoom) - minimum * p;
}

} // namespace

void Grid_Frm::SizeGridPicture()
{
    SizeGridPicture(GridViewOf(store_));
}

void Grid_Frm::SizeGridPicture(const GridView& view)
{
    BusyGuard busy(host_);
    picGrid_->hide();
    state_.PictureView = view;
    ::SizeGridPicture(store_, view, canvas_);
    const int minimum = BarValue(-(view.MarginCells + 1));
    vScroll_->setMinimum(minimum);
    if (vScroll_->maximum() < minimum)
        vScroll_->setMaximum(minimum);
    // The frame: the picture at the zoom (found again under Zoom to Fit), and
    // the legend beside a results picture.
    RefitZoom();
}

// The background behind the picture turns dark with the first grid drawn.
void Grid_Frm::RedrawGridBase()
{
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kWindowBack);
    client_->setPalette(palette);
    // A redraw of the persistent image repaints the picture, which wipes the temporary layer.
    canvas_.Clear();
    DrawGridBase(store_, GridViewOf(store_), canvas_);
}

void Grid_Frm::ArrangeView()
{
    const int width = client_->width();
    const int height = client_->height();
    const int toolBar = toolBar_->Bar()->height();
    // A division on the screen: the point size times the zoom.
    const int p = ShownCellPixels();
    const float m = state_.PictureView.MarginCells;
    const QSize extra = PictureExtraPixels();
    const float extraAcross = static_cast<float>(extra.width()) / state_.PictureView.CellPixels;
    const float extraDown = static_cast<float>(extra.height()) / state_.PictureView.CellPixels;
    const int bar = hScroll_->height();
    const int gray = picGray_[0]->width();

    // A size the window cannot take (the window made very small) is skipped.
    const int hWidth = width - vScroll_->width() - gray;
    if (hWidth >= 0)
        hScroll_->resize(hWidth, hScroll_->height());
    const int vHeight = height - bar - toolBar - picGray_[0]->height();
    if (vHeight >= 0)
        vScroll_->resize(vScroll_->width(), vHeight);

    hScroll_->move(gray, height - bar);
    vScroll_->move(width - vScroll_->width(), toolBar + picGray_[0]->height());
    picGray_[0]->move(vScroll_->x(), hScroll_->y());
    picGray_[1]->move(vScroll_->x(), toolBar);
    picGray_[2]->move(0, hScroll_->y());

    // A maximum below the minimum only happens while the picture fits, when the bar is hidden.
    // In divisions of the field; the legend counts as the divisions it covers.
    hScroll_->setMaximum(std::max(
        hScroll_->minimum(), BarValue(store_.GridWidth + 2 * m + extraAcross - static_cast<float>(width) / p + 2)));
    vScroll_->setMaximum(std::max(
        vScroll_->minimum(), BarValue(store_.GridHeight + 2 * m + extraDown - static_cast<float>(height) / p + 2)));

    const bool hVisible = picGrid_->width() >= width - p;
    const bool vVisible = picGrid_->height() >= height - toolBar - p;
    hScroll_->setVisible(hVisible);
    vScroll_->setVisible(vVisible);

    for (QWidget* box : picGray_)
        box->hide();
    if (vVisible) {
        picGray_[0]->show();
        picGray_[1]->show();
    }
    if (hVisible) {
        picGray_[0]->show();
        picGray_[2]->show();
    }
    for (QWidget* widget : {static_cast<QWidget*>(hScroll_), static_cast<QWidget*>(vScroll_), picGray_[0], picGray_[1],
                            picGray_[2], toolBar_->Bar()})
        widget->raise();

    if (!hVisible)
        hScroll_->setValue(hScroll_->minimum());
    if (!vVisible)
        vScroll_->setValue(vScroll_->minimum());
    HScrollChanged();
    VScrollChanged();
}

void Grid_Frm::HScrollChanged()
{
    canvas_.Clear();
    state_.GridLeft = ScrolledPosition(hScroll_, state_.PictureView.CellPixels, state_.Zoom);
    picGrid_->move(static_cast<int>(state_.GridLeft), static_cast<int>(state_.GridTop));
    if (!picGrid_->isHidden())
        picGrid_->setFocus();
    results_->DrawSCRectangle();
}

void Grid_Frm::VScrollChanged()
{
    canvas_.Clear();
    state_.GridTop = ScrolledPosition(vScroll_, state_.PictureView.CellPixels, state_.Zoom);
    picGrid_->move(static_cast<int>(state_.GridLeft), static_cast<int>(state_.GridTop));
    if (!picGrid_->isHidden())
        picGrid_->setFocus();
    results_->DrawSCRectangle();
}

void Grid_Frm::ScrollBarsToMinimum()
{
    hScroll_->setValue(hScroll_->minimum());
    vScroll_->setValue(vScroll_->minimum());
}

// The outlines on the persistent image, the open one in the current tool's colour.
void Grid_Frm::DrawOutlinesOnGrid()
{
    DrawOutlines(store_, GridViewOf(store_), canvas_, state_.CurrentTool);
}

void Grid_Frm::RedrawLayout()
{
    RedrawGridBase();
    DrawOutlinesOnGrid();
    DrawHeads(store_, GridViewOf(store_), canvas_);
    canvas_.SetPersistent(false);
}

void Grid_Frm::SetGridCaption()
{
    lblGrid_->setText(FromEngineText(GridSizeCaption(store_)));
    lblGrid_->adjustSize();
}

void Grid_Frm::wheelEvent(QWheelEvent* event)
{
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with the wheel zooms, a notch a factor.
        if (delta.y() != 0 && !picGrid_->isHidden())
            RunGuarded(host_, [&] { delta.y() > 0 ? ZoomIn() : ZoomOut(); });
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.y(), delta.x());
    // Three divisions a notch, as the arrows of the scroll bars step one.
    auto scroll = [](QScrollBar* bar, int eighths) {
        if (!bar->isVisible() || eighths == 0)
            return false;
        // A notch is 120 eighths of a degree; finer wheels move at least one division.
        int steps = -eighths * 3 / 120;
        if (steps == 0)
            steps = eighths > 0 ? -1 : 1;
        bar->setValue(std::clamp(bar->value() + steps, bar->minimum(), bar->maximum()));
        return true;
    };
    const bool vertical = scroll(vScroll_, delta.y());
    const bool across = scroll(hScroll_, delta.x());
    if (vertical || across)
        event->accept();
    else
        QMainWindow::wheelEvent(event);
}
