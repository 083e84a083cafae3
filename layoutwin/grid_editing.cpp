// Presses, moves and keys on the grid picture, the typed coordinates and the
// choice of tool: the window side of placing outline points.

#include <cmath>

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "draw/outline_editing.h"
#include "draw/placement.h"
#include "layoutwin/grid_frm.h"
#include "platform/canvas_widget.h"

namespace {

constexpr int kEraserTool = 6;
constexpr int kPointerTool = 7;

QString PositionText(float v)
{
    return QString::fromStdString(FormatMask(v, "##0.0"));
}

} // namespace

void Grid_Frm::PlaceAt(int button, int /*shift*/, float& x, float& y)
{
    SetUndoEnabled(true);
    if (store_.ResultsMode)
        return;
    store_.LayoutSaved = false;
    SnapAndClamp(store_, x, y);
    txtXY_[0]->setText(PositionText(x));
    txtXY_[1]->setText(PositionText(y));

    if (!store_.HeadsMode) {
        if (button == 2) {
            TakeBackOutline(store_, GridViewOf(store_), canvas_, host_);
            SetUndoEnabled(HasOutlineWork(store_));
        } else {
            AddOutlinePoint(store_, GridViewOf(store_), canvas_, x, y);
        }
        return;
    }
    // Heads are placed, erased, picked and turned by the head tools.
}

void Grid_Frm::AnchorCommand()
{
    float x = static_cast<float>(LeadingNumber(txtXY_[0]->text().toStdString()));
    float y = static_cast<float>(LeadingNumber(txtXY_[1]->text().toStdString()));
    PlaceAt(0, 0, x, y);
    txtXY_[0]->setFocus();
}

void Grid_Frm::ToolClick(int i)
{
    if (!picGrid_->isHidden())
        picGrid_->setFocus();
    if (store_.HeadsMode && i < 6 && store_.Slots[i].ListIndexField < 0) {
        ReportMessage(host_, "No sprinkler selected");
        return;
    }
    SetToolPictures(i);
    store_.CurrentTool = static_cast<std::int16_t>(i);
    if (i > 5)
        SetStatusText("");
    if (!store_.HeadsMode && HasOutlineWork(store_))
        SetUndoEnabled(true);
    canvas_.Clear();
    if (i < 6) {
        state_.FillAcrossStep = store_.Slots[i].Radius / store_.UnitLength;
        state_.FillDownStep = state_.FillAcrossStep;
    }
    gridDrawing_->setCursor(i == kPointerTool ? Qt::ArrowCursor : Qt::CrossCursor);
}

void Grid_Frm::SelectTool(int /*button*/, int /*shift*/, float x, float /*y*/)
{
    // Only the eight button positions stand for tools; the rest of the bar is empty.
    const double i = std::floor(x);
    if (i < 0 || i > 7)
        return;
    ToolClick(static_cast<int>(i));
}

void Grid_Frm::MenuToolClick(int index)
{
    canvas_.Clear();
    const int tool = store_.HeadsMode ? index - 3 : index;
    if (tool < 0 || tool > 7)
        return;
    ToolClick(tool);
}

void Grid_Frm::GridMouseMove(float x, float y)
{
    if (store_.ResultsMode || !frmSprs_->isHidden())
        return;
    if (!state_.Dragging)
        state_.DragSlot = store_.CurrentTool;
    if (store_.HeadsMode && store_.CurrentTool == kEraserTool) {
        gridDrawing_->setCursor(eraserCursor_);
        return;
    }
    x = SnapPreview(store_.SnapStep, x);
    y = SnapPreview(store_.SnapStep, y);
    state_.LastMouseX = x;
    state_.LastMouseY = y;
    ClampToField(store_, x, y);
    txtXY_[0]->setText(PositionText(x));
    txtXY_[1]->setText(PositionText(y));
    if (!store_.HeadsMode) {
        DrawRubberLine(store_, canvas_, x, y);
        return;
    }
    // The head previews follow in heads mode.
}

void Grid_Frm::GridKeyDown(int key)
{
    if (store_.ResultsMode)
        return;
    float x = state_.LastMouseX;
    float y = state_.LastMouseY;
    switch (key) {
    case Qt::Key_Insert:
        PlaceAt(0, 0, x, y);
        break;
    case Qt::Key_Delete:
        PlaceAt(2, 0, x, y);
        GridMouseMove(state_.LastMouseX, state_.LastMouseY);
        break;
    default:
        break;
    }
}
