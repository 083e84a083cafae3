// The grid view of the main window: the picture's size, its place in the
// window, the scroll bars and the corner squares beside them, and the zoom
// (a display scale of whole factors, each picture pixel k × k) with the
// legend beside the results picture.

#include "layoutwin/grid_picture_view.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "draw/head_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/qt_text.h"
#include "draw/surface.h"
#include "editing/grid_caption.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/results_view.h"
#include "layoutwin/window_state.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"

namespace {

const QColor kWindowBack(0x40, 0x40, 0x40);
const QColor kGrayBoxColour(0xC0, 0xC0, 0xC0);
constexpr int kScrollBarThickness = 17;
constexpr int kGrayBoxSize = 17;
constexpr int kMaxZoom = 8;
// A screen on which the field is shown fitted to the window when a layout opens.
constexpr QSize kLargeScreen(1600, 1000);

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

GridPictureView::GridPictureView(Store& store, Host& host, WindowState& state, Canvas& canvas, QWidget* client,
                                 QObject* parent)
    : QObject(parent), store_(store), host_(host), state_(state), canvas_(canvas), client_(client)
{
    frame_ = new QFrame(client_);
    frame_->setObjectName("Pic_Grid");
    frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame_->setLineWidth(PictureBorderPixels);
    QPalette border = frame_->palette();
    border.setColor(QPalette::WindowText, Qt::black);
    frame_->setPalette(border);
    drawing_ = new CanvasWidget(frame_);
    drawing_->setObjectName("Pic_Grid_Drawing");
    drawing_->move(PictureBorderPixels, PictureBorderPixels);
    drawing_->SetCanvas(&canvas_);
    drawing_->setCursor(Qt::CrossCursor);
    frame_->setFocusProxy(drawing_);
    canvas_.SetFont("Small Fonts", 5.25f);
    frame_->hide();

    // The caption takes its own presses: none reaches the grid beneath it.
    caption_ = new LabelControl(drawing_);
    caption_->setObjectName("Lbl_Grid");
    caption_->setFont(PictureFont("Small Fonts", 6.75f));
    SetBackground(caption_, QColor(0x80, 0x80, 0x80));
    caption_->setBuddy(drawing_);
    caption_->move(0, 0);
    connect(caption_, &LabelControl::pressed, this, [this](Qt::MouseButton) { emit captionPressed(); });

    hScroll_ = new QScrollBar(Qt::Horizontal, client_);
    hScroll_->setObjectName("HScroll1");
    vScroll_ = new QScrollBar(Qt::Vertical, client_);
    vScroll_->setObjectName("VScroll1");
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    hScroll_->setRange(-1, -1);
    hScroll_->setFixedHeight(kScrollBarThickness);
    vScroll_->setRange(-2, -2);
    vScroll_->setFixedWidth(kScrollBarThickness);
    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { RunGuarded(host_, [this] { ScrollChanged(true); }); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { RunGuarded(host_, [this] { ScrollChanged(false); }); });

    for (int k = 0; k < 3; ++k) {
        auto* box = new PictureControl(client_);
        box->setObjectName(QStringLiteral("Pic_Gray(%1)").arg(k));
        box->setFixedSize(kGrayBoxSize, kGrayBoxSize);
        SetBackground(box, kGrayBoxColour);
        box->hide();
        connect(box, &PictureControl::pressed, this, [this, k](Qt::MouseButton, Qt::KeyboardModifiers, double, double) {
            RunGuarded(host_, [&] { GrayBoxClick(k); });
        });
        connect(box, &PictureControl::doubleClicked, this,
                [this, k] { RunGuarded(host_, [&] { GrayBoxDoubleClick(k); }); });
        gray_[static_cast<std::size_t>(k)] = box;
    }
}

void GridPictureView::Attach(QWidget* toolBar, ResultsView& results)
{
    toolBar_ = toolBar;
    results_ = &results;
    legend_ = new CanvasWidget(frame_);
    legend_->setObjectName("Pic_Legend");
    legend_->setFocusPolicy(Qt::NoFocus);
    legend_->SetCanvas(&results.Legend());
    legend_->hide();
    connect(&results, &ResultsView::legendChanged, this, [this] {
        RefitZoom();
        if (!frame_->isHidden())
            Arrange();
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        state_.ZoomFit = available.width() >= kLargeScreen.width() && available.height() >= kLargeScreen.height();
    }
}

// ---- The picture ---------------------------------------------------------------------

void GridPictureView::Size()
{
    Size(GridViewOf(store_));
}

void GridPictureView::Size(const GridView& view)
{
    BusyGuard busy(host_);
    frame_->hide();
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
void GridPictureView::RedrawGridBase()
{
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kWindowBack);
    client_->setPalette(palette);
    // A redraw of the persistent image repaints the picture, which wipes the temporary layer.
    canvas_.Clear();
    DrawGridBase(store_, GridViewOf(store_), canvas_);
}

// The outlines on the persistent image, the open one in the current tool's colour.
void GridPictureView::DrawAreaPicture()
{
    RedrawGridBase();
    DrawOutlines(store_, GridViewOf(store_), canvas_, state_.CurrentTool);
}

void GridPictureView::RedrawLayout()
{
    DrawAreaPicture();
    DrawHeads(store_, GridViewOf(store_), canvas_);
    canvas_.SetPersistent(false);
}

void GridPictureView::ShowChange(const LayoutChange& change)
{
    if (!change.Any() || change.Drawn)
        return;
    if (change.Grid) {
        Size();
        Arrange();
        if (change.Replaced)
            ScrollToStart();
        SetCaption();
        Show();
    }
    RedrawLayout();
}

void GridPictureView::SetCaption()
{
    SetCaptionText(GridSizeCaption(store_));
}

void GridPictureView::SetCaptionText(const std::string& text)
{
    caption_->setText(FromEngineText(text));
    caption_->adjustSize();
}

void GridPictureView::Show()
{
    frame_->show();
}

void GridPictureView::Focus()
{
    if (!frame_->isHidden())
        frame_->setFocus();
}

void GridPictureView::SetArrowCursor(bool arrow)
{
    drawing_->setCursor(arrow ? Qt::ArrowCursor : Qt::CrossCursor);
}

// ---- Its place in the window ---------------------------------------------------------

void GridPictureView::Arrange()
{
    const int width = client_->width();
    const int height = client_->height();
    const int toolBar = toolBar_->height();
    // A division on the screen: the point size times the zoom.
    const int p = ShownCellPixels();
    const float m = state_.PictureView.MarginCells;
    const QSize extra = PictureExtraPixels();
    const float extraAcross = static_cast<float>(extra.width()) / state_.PictureView.CellPixels;
    const float extraDown = static_cast<float>(extra.height()) / state_.PictureView.CellPixels;
    const int bar = hScroll_->height();
    const int gray = gray_[0]->width();

    // A size the window cannot take (the window made very small) is skipped.
    const int hWidth = width - vScroll_->width() - gray;
    if (hWidth >= 0)
        hScroll_->resize(hWidth, hScroll_->height());
    const int vHeight = height - bar - toolBar - gray_[0]->height();
    if (vHeight >= 0)
        vScroll_->resize(vScroll_->width(), vHeight);

    hScroll_->move(gray, height - bar);
    vScroll_->move(width - vScroll_->width(), toolBar + gray_[0]->height());
    gray_[0]->move(vScroll_->x(), hScroll_->y());
    gray_[1]->move(vScroll_->x(), toolBar);
    gray_[2]->move(0, hScroll_->y());

    // A maximum below the minimum only happens while the picture fits, when the bar is hidden.
    // In divisions of the field; the legend counts as the divisions it covers.
    hScroll_->setMaximum(std::max(
        hScroll_->minimum(), BarValue(store_.GridWidth + 2 * m + extraAcross - static_cast<float>(width) / p + 2)));
    vScroll_->setMaximum(std::max(
        vScroll_->minimum(), BarValue(store_.GridHeight + 2 * m + extraDown - static_cast<float>(height) / p + 2)));

    const bool hVisible = frame_->width() >= width - p;
    const bool vVisible = frame_->height() >= height - toolBar - p;
    hScroll_->setVisible(hVisible);
    vScroll_->setVisible(vVisible);

    for (QWidget* box : gray_)
        box->hide();
    if (vVisible) {
        gray_[0]->show();
        gray_[1]->show();
    }
    if (hVisible) {
        gray_[0]->show();
        gray_[2]->show();
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(hScroll_), static_cast<QWidget*>(vScroll_), gray_[0], gray_[1], gray_[2], toolBar_})
        widget->raise();

    if (!hVisible)
        hScroll_->setValue(hScroll_->minimum());
    if (!vVisible)
        vScroll_->setValue(vScroll_->minimum());
    ScrollChanged(true);
    ScrollChanged(false);
}

void GridPictureView::ScrollChanged(bool horizontal)
{
    canvas_.Clear();
    if (horizontal)
        state_.GridLeft = ScrolledPosition(hScroll_, state_.PictureView.CellPixels, state_.Zoom);
    else
        state_.GridTop = ScrolledPosition(vScroll_, state_.PictureView.CellPixels, state_.Zoom);
    frame_->move(static_cast<int>(state_.GridLeft), static_cast<int>(state_.GridTop));
    Focus();
    if (results_)
        results_->DrawSCRectangle();
}

void GridPictureView::FollowScrollBars()
{
    ScrollChanged(true);
    ScrollChanged(false);
}

void GridPictureView::ScrollToStart()
{
    hScroll_->setValue(hScroll_->minimum());
    vScroll_->setValue(vScroll_->minimum());
}

void GridPictureView::GrayBoxClick(int box)
{
    switch (box) {
    case 0: // the far corner of the field
        if (hScroll_->isVisible())
            hScroll_->setValue(hScroll_->maximum());
        if (vScroll_->isVisible())
            vScroll_->setValue(vScroll_->maximum());
        break;
    case 1: // top
        vScroll_->setValue(vScroll_->minimum());
        break;
    case 2: // left end
        hScroll_->setValue(hScroll_->minimum());
        break;
    default:
        return;
    }
    FollowScrollBars();
}

void GridPictureView::GrayBoxDoubleClick(int box)
{
    switch (box) {
    case 0: // the origin
        if (hScroll_->isVisible())
            hScroll_->setValue(hScroll_->minimum());
        if (vScroll_->isVisible())
            vScroll_->setValue(vScroll_->minimum());
        break;
    case 1: // right end
        if (hScroll_->isVisible())
            hScroll_->setValue(hScroll_->maximum());
        break;
    case 2: // bottom
        if (vScroll_->isVisible())
            vScroll_->setValue(vScroll_->maximum());
        break;
    default:
        break;
    }
}

bool GridPictureView::Wheel(QWheelEvent* event)
{
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with the wheel zooms, a notch a factor.
        if (delta.y() != 0 && !frame_->isHidden())
            RunGuarded(host_, [&] { delta.y() > 0 ? ZoomIn() : ZoomOut(); });
        return true;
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
    return vertical || across;
}

// ---- The zoom ------------------------------------------------------------------------

int GridPictureView::ShownCellPixels() const
{
    return state_.PictureView.CellPixels * state_.Zoom;
}

void GridPictureView::FitPictureFrame()
{
    const int k = state_.Zoom;
    drawing_->SetZoom(k);
    const bool legend = results_ && ShowsResults(state_) && results_->HasLegend();
    if (legend_) {
        // The legend is drawn at the zoom, its texts sharp, not its pixels widened.
        legend_->SetCanvas(&results_->LegendAtZoom(legend ? k : 1));
        legend_->SetZoom(1);
        legend_->setVisible(legend);
    }

    const int border = 2 * PictureBorderPixels;
    int width = canvas_.Width() * k;
    int height = canvas_.Height() * k;
    if (legend) {
        legend_->move(PictureBorderPixels + width, PictureBorderPixels);
        width += results_->Legend().Width() * k;
        height = std::max(height, results_->Legend().Height() * k);
    }
    frame_->setFixedSize(width + border, height + border);
}

QSize GridPictureView::PictureExtraPixels() const
{
    if (!results_ || !ShowsResults(state_) || !results_->HasLegend())
        return {0, 0};
    const Canvas& legend = results_->Legend();
    return {legend.Width(), std::max(0, legend.Height() - canvas_.Height())};
}

int GridPictureView::FittingZoom() const
{
    const QSize extra = PictureExtraPixels();
    const int width = canvas_.Width() + extra.width();
    const int height = canvas_.Height() + extra.height();
    const int border = 2 * PictureBorderPixels;
    const int p = state_.PictureView.CellPixels;
    // Where the picture fits, the view needs no scroll bars (Arrange).
    int fit = 1;
    for (int k = 2; k <= kMaxZoom; ++k) {
        if (width * k + border >= client_->width() - p * k - std::abs(hScroll_->minimum()) * p)
            break;
        if (height * k + border >= client_->height() - toolBar_->height() - p * k - std::abs(vScroll_->minimum()) * p)
            break;
        fit = k;
    }
    return fit;
}

void GridPictureView::SetZoom(int factor, bool fit)
{
    state_.ZoomFit = fit;
    state_.Zoom = std::clamp(fit ? FittingZoom() : factor, 1, kMaxZoom);
    emit zoomFitChanged(fit);
    FitPictureFrame();
    if (!frame_->isHidden())
        Arrange();
    // A preview or a read-out drawn at the old scale goes.
    if (results_)
        results_->DrawSCRectangle();
}

void GridPictureView::ZoomIn()
{
    SetZoom(state_.Zoom + 1, false);
}

void GridPictureView::ZoomOut()
{
    SetZoom(state_.Zoom - 1, false);
}

void GridPictureView::ZoomActualSize()
{
    SetZoom(1, false);
}

void GridPictureView::ZoomToFit()
{
    SetZoom(state_.Zoom, true);
}

void GridPictureView::RefitZoom()
{
    if (state_.ZoomFit)
        state_.Zoom = FittingZoom();
    emit zoomFitChanged(state_.ZoomFit);
    FitPictureFrame();
}
