// How the grid picture is shown: the zoom (a display scale of whole factors,
// each picture pixel k × k), the legend beside the results picture, the rate
// under the pointer and Export Results.

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

#include "core/store.h"
#include "draw/grid_drawing.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/results_view.h"
#include "platform/canvas_widget.h"

namespace {

constexpr int kMaxZoom = 8;
// A screen on which the field is shown fitted to the window when a layout opens.
constexpr QSize kLargeScreen(1600, 1000);

} // namespace

void Grid_Frm::BuildPictureDisplay()
{
    legendDrawing_ = new CanvasWidget(picGrid_);
    legendDrawing_->setObjectName("Pic_Legend");
    legendDrawing_->setFocusPolicy(Qt::NoFocus);
    legendDrawing_->SetCanvas(&results_->Legend());
    legendDrawing_->hide();
    // A redrawn legend can change its size, so the fitted factor and the frame are worked out
    // again. The view is arranged only while the picture box is shown. RefitZoom touches the Zoom
    // to Fit action, so BuildViewMenu must have run before this handler fires.
    results_->SetLegendHandler([this] {
        RefitZoom();
        if (!picGrid_->isHidden())
            ArrangeView();
    });

    // Both sides must reach the limit: 1920 × 1040 available pixels turn fitting on, 1920 × 980 do
    // not. Without a primary screen ZoomFit keeps the value it had.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        state_.ZoomFit = available.width() >= kLargeScreen.width() && available.height() >= kLargeScreen.height();
    }
}

int Grid_Frm::ShownCellPixels() const
{
    return state_.PictureView.CellPixels * state_.Zoom;
}

void Grid_Frm::FitPictureFrame()
{
    const int k = state_.Zoom;
    gridDrawing_->SetZoom(k);
    const bool legend = ShowsResults(state_) && results_->HasLegend();
    // The legend is drawn at the zoom, its texts sharp, not its pixels widened.
    legendDrawing_->SetCanvas(&results_->LegendAtZoom(legend ? k : 1));
    legendDrawing_->SetZoom(1);
    legendDrawing_->setVisible(legend);

    const int border = 2 * PictureBorderPixels;
    int width = canvas_.Width() * k;
    int height = canvas_.Height() * k;
    if (legend) {
        legendDrawing_->move(PictureBorderPixels + width, PictureBorderPixels);
        width += results_->Legend().Width() * k;
        height = std::max(height, results_->Legend().Height() * k);
    }
    picGrid_->setFixedSize(width + border, height + border);
}

// What the legend adds to the picture at zoom 1: its full width, but only the height by which it
// is taller. A legend 240 high beside a picture 200 high adds 40.
QSize Grid_Frm::PictureExtraPixels() const
{
    if (!ShowsResults(state_) || !results_->HasLegend())
        return {0, 0};
    const Canvas& legend = results_->Legend();
    return {legend.Width(), std::max(0, legend.Height() - canvas_.Height())};
}

int Grid_Frm::FittingZoom() const
{
    const QSize extra = PictureExtraPixels();
    const int width = canvas_.Width() + extra.width();
    const int height = canvas_.Height() + extra.height();
    const int border = 2 * PictureBorderPixels;
    const int p = state_.PictureView.CellPixels;
    // Where the picture fits, the view needs no scroll bars (ArrangeView).
    int fit = 1;
    for (int k = 2; k <= kMaxZoom; ++k) {
        if (width * k + border >= client_->width() - p * k - std::abs(hScroll_->minimum()) * p)
            break;
        if (height * k + border >=
            client_->height() - toolBar_->Bar()->height() - p * k - std::abs(vScroll_->minimum()) * p)
            break;
        fit = k;
    }
    return fit;
}

// With `fit` the factor is ignored and the choice stays in ZoomFit for later calls of RefitZoom.
// Without it the clamp makes Zoom In at 8 and Zoom Out at 1 keep their factor, though fitting is
// still switched off.
void Grid_Frm::SetZoom(int factor, bool fit)
{
    state_.ZoomFit = fit;
    state_.Zoom = std::clamp(fit ? FittingZoom() : factor, 1, kMaxZoom);
    // A checkable action flips its own tick when chosen; this sets it back to the real state, so
    // choosing Zoom to Fit twice leaves it ticked.
    mnuZoomFit_->setChecked(fit);
    FitPictureFrame();
    if (!picGrid_->isHidden())
        ArrangeView();
    // A preview or a read-out drawn at the old scale goes.
    results_->DrawSCRectangle();
}

void Grid_Frm::ZoomIn()
{
    SetZoom(state_.Zoom + 1, false);
}

void Grid_Frm::ZoomOut()
{
    SetZoom(state_.Zoom - 1, false);
}

void Grid_Frm::ZoomActualSize()
{
    SetZoom(1, false);
}

void Grid_Frm::ZoomToFit()
{
    SetZoom(state_.Zoom, true);
}

// Brings zoom, tick and frame into line with the state. The frame is fitted even when ZoomFit is
// off, as the legend may have come, gone or changed size. Arranging the view is left to the
// caller.
void Grid_Frm::RefitZoom()
{
    if (state_.ZoomFit)
        state_.Zoom = FittingZoom();
    mnuZoomFit_->setChecked(state_.ZoomFit);
    FitPictureFrame();
}
