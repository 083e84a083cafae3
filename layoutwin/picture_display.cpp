// How the grid picture is shown: the zoom (a display scale of whole factors,
// each picture pixel k × k), the legend beside the results picture, the rate
// under the pointer and Export Results.

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>

#include "core/store.h"
#include "draw/grid_drawing.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/layout_export.h"
#include "layoutwin/results_view.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"

namespace {

constexpr int kMaxZoom = 8;
// The help topic of the View menu, Export and the distribution.
constexpr int kResultsHelp = 1106;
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
    results_->SetLegendHandler([this] {
        RefitZoom();
        if (!picGrid_->isHidden())
            ArrangeView();
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        state_.ZoomFit = available.width() >= kLargeScreen.width() && available.height() >= kLargeScreen.height();
    }
}

void Grid_Frm::BuildViewMenu()
{
    QMenuBar* bar = menuBar();
    mnuView_ = bar->addMenu(QStringLiteral("&View"));
    mnuView_->setObjectName("Mnu_View");
    mnuView_->menuAction()->setObjectName("Mnu_View");
    SetHelpContext(mnuView_, kResultsHelp);
    SetHelpContext(mnuView_->menuAction(), kResultsHelp);
    mnuZoomIn_ = AddAction(mnuView_, "Mnu_Zoom_In", QStringLiteral("Zoom &In"));
    mnuZoomIn_->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    mnuZoomOut_ = AddAction(mnuView_, "Mnu_Zoom_Out", QStringLiteral("Zoom &Out"), "Ctrl+-");
    mnuActualSize_ = AddAction(mnuView_, "Mnu_Actual_Size", QStringLiteral("&Actual Size"), "Ctrl+0");
    mnuZoomFit_ = AddAction(mnuView_, "Mnu_Zoom_Fit", QStringLiteral("Zoom to &Fit"));
    mnuZoomFit_->setCheckable(true);

    auto guarded = [this](auto command) { return [this, command] { RunGuarded(host_, command); }; };
    connect(mnuZoomIn_, &QAction::triggered, this, guarded([this] { ZoomIn(); }));
    connect(mnuZoomOut_, &QAction::triggered, this, guarded([this] { ZoomOut(); }));
    connect(mnuActualSize_, &QAction::triggered, this, guarded([this] { ZoomActualSize(); }));
    connect(mnuZoomFit_, &QAction::triggered, this, guarded([this] { ZoomToFit(); }));
}

void Grid_Frm::AddExportCommand()
{
    mnuExport_ = AddAction(mnuFile_, "Mnu_Export", QStringLiteral("Expor&t Results..."));
    SetHelpContext(mnuExport_, kResultsHelp);
    connect(mnuExport_, &QAction::triggered, this,
            [this] { RunGuarded(host_, [this] { results_->ExportResults(dialogs_); }); });
    mnuExportLayout_ = AddAction(mnuFile_, "Mnu_Export_Layout", QStringLiteral("Export &Layout..."));
    connect(mnuExportLayout_, &QAction::triggered, this, [this] {
        RunGuarded(host_, [this] {
            // The kinds of the analysis shown, as the layout report labels the heads.
            const bool analysed = ShowsResults(state_) && results_->HasLegend();
            ExportLayout(store_, host_, dialogs_, analysed ? &results_->Figures() : nullptr);
        });
    });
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
            client_->height() - picToolBar_->height() - p * k - std::abs(vScroll_->minimum()) * p)
            break;
        fit = k;
    }
    return fit;
}

void Grid_Frm::SetZoom(int factor, bool fit)
{
    state_.ZoomFit = fit;
    state_.Zoom = std::clamp(fit ? FittingZoom() : factor, 1, kMaxZoom);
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

void Grid_Frm::RefitZoom()
{
    if (state_.ZoomFit)
        state_.Zoom = FittingZoom();
    mnuZoomFit_->setChecked(state_.ZoomFit);
    FitPictureFrame();
}
