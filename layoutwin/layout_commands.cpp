// The layout commands of the main window: New, Open, Save, Save As and the
// save question that guards New, Open and closing.

#include <filesystem>
#include <fstream>

#include <QFrame>

#include "core/errors.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/layout_file.h"
#include "datafiles/settings_file.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/grid_size.h"
#include "draw/grid_drawing.h"
#include "draw/outline_editing.h"
#include "draw/qt_text.h"
#include "editing/placement.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/sprinkler_panel.h"
#include "platform/canvas_widget.h"

namespace {

constexpr const char* kLayoutFilter = "Layout Files (*.lyt)|*.lyt";
constexpr int kFileMenuHelp = 1100;

// Whether two directory names are one directory; an empty name is none.
bool SameDirectory(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec);
    if (ec)
        return false;
    const std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec);
    return !ec && pa == pb;
}

// The existence test of Save: a file that cannot be opened for reading counts as absent.
bool CanOpenForReading(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// The unit system in force once a layout from `directory` is open: that of
// the directory's settings, or the present one where the directory is the data
// directory already or its settings cannot be read (a missing or damaged file
// changes no units).
bool UnitsAfterOpeningFrom(const Store& store, const std::string& directory)
{
    if (SameDirectory(directory, store.DataDir))
        return store.MetricMode;
    try {
        return ReadSettingsFile(directory).MetricMode;
    } catch (const VelmoraError&) {
        return store.MetricMode;
    }
}

} // namespace

void Grid_Frm::UpdateTitle()
{
    if (store_.LayoutFile.empty())
        setWindowTitle(kWindowTitle);
    else
        setWindowTitle(QString::fromLatin1(kWindowTitle) + " - " + FromLegacyText(store_.LayoutFile));
    // The mark shows while the layout differs from its file (setWindowModified).
    setWindowTitle(windowTitle() + QStringLiteral("[*]"));
}

bool Grid_Frm::ConfirmSave()
{
    if (store_.LayoutSaved || state_.Mode == WindowMode::StartScreen)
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
            host_.ReportError(ErrorReportOf(e, target));
            return;
        }
    }
    store_.LayoutFile = target;
    // The history's current step is the one saved.
    history_->MarkSaved();
    UpdateTitle();
    RememberLayout(target);
}

void Grid_Frm::NewLayout()
{
    if (!ConfirmSave())
        return;

    store_.DialogCancelled = false;
    state_.ResizingGrid = false;
    {
        Grid_Size dialog(store_, host_, Grid_Size::Use::NewLayout, this, [this] { SizeGridPicture(); });
        if (!RunModal(dialog, store_)) {
            store_.DialogCancelled = false;
            // The old picture stays as it was when the dialog did not resize it.
            return;
        }
    }

    BusyGuard busy(host_);
    frmSprs_->hide();
    // Area mode: the tool bar with the area tools, the grid and the coordinates.
    ResetTools();
    ClearOutlines(store_);
    ResizeHeads(store_, 0);
    store_.HeadCount = 0;
    store_.HeadsMode = false;
    beforeResults_.reset();

    RedrawGridBase();
    canvas_.SetPersistent(false);
    ArrangeView();
    ScrollBarsToMinimum();
    SetGridCaption();
    picGrid_->setFocus();

    store_.LayoutFile.clear();
    // A new layout starts without history, unsaved.
    history_->Clear(false);
    UpdateTitle();
    StartWithoutFillHistory(state_.Editing);
}

void Grid_Frm::OpenLayout()
{
    store_.DialogCancelled = false;
    if (!ConfirmSave())
        return;
    FileDialogRequest request;
    request.title = "Open";
    request.filter = kLayoutFilter;
    request.defaultExt = "lyt";
    request.initialDir = store_.DataDir;
    request.fileName = "*.lyt";
    request.helpContext = kFileMenuHelp;
    const std::optional<std::string> chosen = dialogs_.ChooseFile(request);
    if (!chosen)
        return;
    OpenLayoutFile(*chosen);
}

bool Grid_Frm::OpenLayoutFile(const std::string& chosen)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path absolute = fs::absolute(chosen, ec);
    const std::string path = ec ? chosen : absolute.lexically_normal().string();

    // The whole file is read before anything changes: a damaged layout leaves
    // the open one, the data directory and the title as they were.
    LayoutData layout;
    try {
        BusyGuard busy(host_);
        layout = ReadLayoutFile(path);
    } catch (...) {
        ReportCurrentError(host_, path);
        return false;
    }

    // A layout drawn in the other unit system holds its lengths in those
    // units: the user chooses before anything changes.
    const std::string directory = fs::path(path).parent_path().string();
    bool useLayoutUnits = false;
    if (layout.Metric && *layout.Metric != UnitsAfterOpeningFrom(store_, directory)) {
        const int answer = ReportMessage(host_, LayoutUnitsQuestion(fs::path(path).filename().string(), *layout.Metric),
                                         MbYesNoCancel | MbIconQuestion);
        if (answer == IdCancel)
            return false;
        useLayoutUnits = answer == IdYes;
    }

    // A layout is read with the settings and lists of its own directory,
    // whatever the answer about a directory without settings.
    if (!SameDirectory(directory, store_.DataDir)) {
        {
            BusyGuard busy(host_);
            WriteDataDirSettings(store_, host_);
        }
        // The directory's lists shown and their sprinklers loaded into the
        // slots, unless the user kept the old ones (No to a directory without settings).
        if (ReadSettings(store_, host_, directory))
            ShowStoredSprinklers();
    }
    // As the Units command switches them: unit table, marks, slots reloaded.
    if (useLayoutUnits && store_.MetricMode != *layout.Metric) {
        if (*layout.Metric)
            UseMetricUnits();
        else
            UseEnglishUnits();
    }

    BusyGuard busy(host_);
    frmSprs_->hide();
    ApplyLayout(store_, layout);
    SizeGridPicture();
    ResetTools();
    store_.OutlineOpen = false;
    ArrangeView();
    ScrollBarsToMinimum();

    RedrawGridBase();
    DrawOutlinesOnGrid();
    canvas_.SetPersistent(false);
    if (store_.HeadsMode) {
        DetermineArea();
        DrawHeads(store_, GridViewOf(store_), canvas_);
        canvas_.SetPersistent(false);
    }

    store_.SavedCellPixels = store_.CellPixels;
    SetGridCaption();
    picGrid_->setFocus();
    StartWithoutFillHistory(state_.Editing);
    // The opened layout starts without history, as saved.
    beforeResults_.reset();
    history_->Clear(true);

    store_.LayoutFile = path;
    UpdateTitle();
    RememberLayout(path);
    return true;
}
