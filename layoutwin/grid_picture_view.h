#pragma once

#include <array>
#include <string>

#include <QObject>
#include <QSize>

#include "draw/grid_drawing.h"

class CanvasWidget;
class Canvas;
class Host;
class LabelControl;
class LayoutDocument;
class QFrame;
class QScrollBar;
class QWheelEvent;
class QWidget;
class ResultsView;
struct LayoutChange;
struct Store;
struct WindowState;

// The main window's grid view: the picture of the field in its bordered
// frame (with the legend beside a results picture), the grid-size caption on
// it, the scroll bars and the corner squares beside them, and the zoom at
// which the picture is shown. It follows the document: a changed layout is
// drawn again, a new grid sized again. Positions of the picture and the zoom
// are the window's state (WindowState::GridLeft, Zoom, ZoomFit, PictureView).
class GridPictureView : public QObject {
    Q_OBJECT
  public:
    // The view's controls on `client` (made first, so that the tool bar stands above them).
    GridPictureView(Store& store, Host& host, WindowState& state, Canvas& canvas, QWidget* client, QObject* parent);

    // Once they exist: the tool bar the view lies below and the results view
    // whose legend stands beside the results picture; the first zoom is
    // fitted on a large screen.
    void Attach(QWidget* toolBar, ResultsView& results);

    // The picture sized at the layout's point size, or in `view`.
    void Size();
    void Size(const GridView& view);
    // The picture redrawn: the grid base alone (the background turns dark
    // with it), with the outlines (the picture the area is read from), and
    // with the heads too.
    void RedrawGridBase();
    void DrawAreaPicture();
    void RedrawLayout();
    // The picture's place in the window, the scroll bars' ranges and which of them show.
    void Arrange();
    void ScrollToStart();
    // The picture put where the scroll bars say.
    void FollowScrollBars();
    // A click on corner square `box` (End on the grid: the bottom right one)
    // scrolls to the far corner, the top or the left end; a double-click
    // (Home) to the origin, the right end or the bottom.
    void GrayBoxClick(int box);
    void GrayBoxDoubleClick(int box);
    // The grid-size caption of the layout, or the text given.
    void SetCaption();
    void SetCaptionText(const std::string& text);
    void Show();
    // The grid takes the keys, where it is shown.
    void Focus();
    // The arrow over the grid (the Pointer, the results), else the cross.
    void SetArrowCursor(bool arrow);
    // After a change of the document: a new grid sized and arranged, the layout
    // drawn again unless the tool that changed it drew it.
    void ShowChange(const LayoutChange& change);

    // View ▸ Zoom In, Zoom Out, Actual Size, Zoom to Fit: the picture shown at
    // a whole factor (1..8), kept for the window's session; with Zoom to Fit
    // the largest factor at which the picture fits the window, again after
    // every new picture or window size.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    void ZoomToFit();
    // Under Zoom to Fit the factor found again; the frame fitted.
    void RefitZoom();
    // The picture frame's size from the canvas, the zoom and the legend.
    void FitPictureFrame();
    // The picture's point size times the zoom: a division on the screen.
    int ShownCellPixels() const;
    // The mouse wheel: scrolls (with Shift, or a sideways wheel, across), with
    // Ctrl zooms. False when there was nothing to scroll.
    bool Wheel(QWheelEvent* event);

    QFrame* Frame() const { return frame_; }
    CanvasWidget* Drawing() const { return drawing_; }
    LabelControl* Caption() const { return caption_; }
    QScrollBar* HorizontalBar() const { return hScroll_; }
    QScrollBar* VerticalBar() const { return vScroll_; }
    // The corner squares: 0 bottom right, 1 top right, 2 bottom left.
    const std::array<QWidget*, 3>& GrayBoxes() const { return gray_; }

  signals:
    // Zoom to Fit was taken up or left.
    void zoomFitChanged(bool fit);
    // A press on the grid-size caption.
    void captionPressed();

  private:
    void ScrollChanged(bool horizontal);
    void SetZoom(int factor, bool fit);
    int FittingZoom() const;
    // What the results picture adds to the canvas: the legend's width, and
    // its height below a lower picture.
    QSize PictureExtraPixels() const;

    Store& store_;
    Host& host_;
    WindowState& state_;
    Canvas& canvas_;
    QWidget* client_;
    QWidget* toolBar_ = nullptr;
    ResultsView* results_ = nullptr;
    // The picture box: a 1-pixel border round the drawing area that shows the canvas.
    QFrame* frame_ = nullptr;
    CanvasWidget* drawing_ = nullptr;
    CanvasWidget* legend_ = nullptr;
    LabelControl* caption_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    std::array<QWidget*, 3> gray_{};
};
