// The layout commands of the main window: New, Save, Save As and the save
// question that guards New, Open and closing.

#include <fstream>

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "core/errors.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/layout_file.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/grid_size.h"
#include "draw/grid_drawing.h"
#include "draw/outline_editing.h"
#include "layoutwin/grid_frm.h"
#include "platform/canvas_widget.h"
#include "platform/qt_text.h"

namespace {

constexpr const char* kLayoutFilter = "Layout Files (*.lyt)|*.lyt";

// The existence test of Save: a file that cannot be opened for reading counts as absent.
bool CanOpenForReading(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

void Grid_Frm::UpdateTitle()
{
    if (store_.LayoutFile.empty())
        setWindowTitle(kWindowTitle);
    else
        setWindowTitle(QString::fromLatin1(kWindowTitle) + " - " + FromLegacyText(store_.LayoutFile));
}

bool Grid_Frm::ConfirmSave()
{
    if (store_.LayoutSaved || picGrid_->isHidden())
        return true;
    const int answer =
        ReportMessage(host_, "The current file has not been saved, save it now?", MbYesNoCancel | MbIconExclamation);
    if (answer == IdCancel)
        return false;
    if (answer != IdYes)
        return true;
    // Only this save decides: a flag left raised by an earlier dialog must not stop it.
    store_.DialogCancelled = false;
    SaveLayout(store_.LayoutFile.empty() ? 1 : 0);
    return !store_.DialogCancelled;
}

void Grid_Frm::SaveLayout(int index)
{
    std::string target;
    if (!store_.LayoutFile.empty() && index == 0) {
        target = store_.LayoutFile;
    } else {
        for (;;) {
            FileDialogRequest request;
            request.save = true;
            request.title = index == 0 ? "Save" : "Save As";
            request.filter = kLayoutFilter;
            request.defaultExt = "lyt";
            request.initialDir = store_.DataDir;
            request.fileName = "*.lyt";
            const std::optional<std::string> chosen = dialogs_.ChooseFile(request);
            if (!chosen) {
                store_.DialogCancelled = true;
                return;
            }
            target = *chosen;
            if (!CanOpenForReading(target))
                break;
            if (ReportMessage(host_, "File Exists, Overwrite?", MbYesNo | MbIconStop) == IdYes)
                break;
        }
    }

    {
        BusyGuard busy(host_);
        try {
            WriteLayoutFile(store_, target);
        } catch (const VelmoraError& e) {
            // The old file is intact and the layout stays unsaved; a guarded
            // New, Open or close is abandoned.
            store_.DialogCancelled = true;
            ReportMessage(host_, ErrorText(e.Code()));
            return;
        }
    }
    store_.LayoutFile = target;
    store_.LayoutSaved = true;
    UpdateTitle();
}

void Grid_Frm::NewLayout()
{
    if (!ConfirmSave())
        return;

    store_.DialogCancelled = false;
    store_.ResizingGrid = false;
    {
        Grid_Size dialog(store_, host_, this, [this] { SizeGridPicture(); });
        if (!RunModal(dialog, store_)) {
            store_.DialogCancelled = false;
            // The old picture stays as it was when the dialog did not resize it.
            return;
        }
    }

    BusyGuard busy(host_);
    mnuGridSize_->setEnabled(true);
    store_.ResultsMode = false;
    for (QWidget* widget :
         {static_cast<QWidget*>(frmSprs_), static_cast<QWidget*>(cmdNew_), static_cast<QWidget*>(imgLyt_),
          static_cast<QWidget*>(imgZIR_), static_cast<QWidget*>(cmdCopy_)})
        widget->hide();

    ResetTools();
    ClearOutlines(store_);
    lblXy_[1]->hide();
    for (QLabel* image : imgTools_)
        image->show();
    cmdClear_->show();
    picToolBar_->show();
    ResizeHeads(store_, 0);
    store_.HeadCount = 0;
    store_.HeadsMode = false;
    // Nothing is left to take back.
    SetUndoEnabled(false);
    mnuAcross_->setEnabled(false);
    mnuDown_->setEnabled(false);
    mnuAandD_->setEnabled(false);

    RedrawGridBase();
    canvas_.SetPersistent(false);
    ArrangeView();
    ScrollBarsToMinimum();
    SetGridCaption();
    lblGrid_->show();
    picGrid_->show();
    picXY_->show();
    picGrid_->setFocus();

    for (QAction* save : mnuSave_)
        save->setEnabled(true);
    mnuRunTime_->setEnabled(true);
    mnuTool_->menuAction()->setVisible(true);
    mnuEdit_->menuAction()->setVisible(true);
    mnuUnits_->menuAction()->setVisible(false);
    cmdClose_->hide();
    mnuHeads_->setEnabled(false);

    store_.LayoutSaved = false;
    store_.LayoutFile.clear();
    UpdateTitle();

    state_.LastWasFill = false;
    state_.LastFillCount = 0;
    state_.PickedHead = -1;
    state_.Dragging = false;
}
