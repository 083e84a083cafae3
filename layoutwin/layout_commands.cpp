/*
 * Carries out the file commands as chains of steps, where a cancelled dialog or a failed step ends
 * the command early. New, Open and OpenRecent pass ConfirmSave first, which may itself run Write.
 * A new or opened layout is put into the store inside LayoutDocument::Replace, and Started then
 * sets its file name and clears the history, so Started must come after a successful Replace.
 * Write ends with SavedTo and the recent list, which it reaches only once the file is written.
 */
#include "layoutwin/layout_commands.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/errors.h"
#include "core/grid_size_rules.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/layout_file.h"
#include "datafiles/layout_opening.h"
#include "datafiles/settings_file.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/grid_size.h"
#include "draw/grid_drawing.h"
#include "draw/outline_editing.h"
#include "editing/placement.h"
#include "layoutwin/layout_document.h"
#include "platform/ui_dialogs.h"
#include "layoutwin/command_window.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/data_directory_commands.h"
#include "layoutwin/head_commands.h"
#include "layoutwin/program_settings.h"

namespace {

constexpr const char* kLayoutFilter = "Layout Files (*.lyt)|*.lyt";
constexpr int kFileMenuHelp = 1100;

// The existence test of Save: a file that cannot be opened for reading counts as absent.
bool CanOpenForReading(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// Open as the window does it: it asks the units question, writes the old
// directory's settings before it leaves it, and shows the directory's lists.
class WindowLayoutOpener : public LayoutOpener {
  public:
    WindowLayoutOpener(Store& store, Host& host, CommandWindow& window, DataDirectoryCommands& dataDirectory)
        : store_(store), host_(host), window_(window), dataDirectory_(dataDirectory)
    {
    }

    void ReadFailed(const std::string& path) override { ReportCurrentError(host_, path); }
    LayoutUnitsChoice ChooseUnits(const std::string& path, std::optional<bool> recorded,
                                  const std::string& directory) override
    {
        // No question when the file records no units, or records the ones that opening from this
        // directory leads to anyway. A file recorded as metric is asked about only when
        // UnitsAfterOpeningFrom gives false.
        if (!recorded || *recorded == UnitsAfterOpeningFrom(store_, directory))
            return {};
        const int answer =
            ReportMessage(host_, LayoutUnitsQuestion(std::filesystem::path(path).filename().string(), *recorded),
                          MbYesNoCancel | MbIconQuestion);
        if (answer == IdCancel)
            return {.Cancelled = true, .Metric = std::nullopt};
        // Yes takes the units recorded in the file. No falls through to the same default choice as
        // when nothing needed asking.
        if (answer == IdYes)
            return {.Cancelled = false, .Metric = recorded};
        return {};
    }
    void LeavingDirectory() override
    {
        BusyGuard busy(host_);
        WriteDataDirSettings(store_, host_);
    }
    // No to a directory without settings keeps the lists shown.
    DirectoryRead ReadDirectory(const std::string& directory, bool) override
    {
        return ReadSettings(store_, host_, directory) ? DirectoryRead::ListsRead : DirectoryRead::ListsKept;
    }
    void LoadSlots() override { window_.ShowStoredSprinklers(); }
    // As the Units command switches them: unit table, marks, slots reloaded.
    void UseUnits(bool metric) override
    {
        // Units already in force are left alone, so the table and slots are not reloaded for
        // nothing.
        if (store_.MetricMode != metric)
            dataDirectory_.UseUnits(metric);
    }

  private:
    Store& store_;
    Host& host_;
    CommandWindow& window_;
    DataDirectoryCommands& dataDirectory_;
};

} // namespace

LayoutCommands::LayoutCommands(Store& store, Host& host, UiDialogs& dialogs, WindowState& state,
                               LayoutDocument& document, QWidget* dialogParent, GridPictureView& view,
                               CommandWindow& window, HeadCommands& heads, DataDirectoryCommands& dataDirectory,
                               ProgramSettings& settings)
    : store_(store), host_(host), dialogs_(dialogs), state_(state), document_(document), dialogParent_(dialogParent),
      view_(view), window_(window), heads_(heads), dataDirectory_(dataDirectory), settings_(settings)
{
}

// True when there is nothing to save, when the user declines to save, or when the save succeeded.
// A Yes for a layout without a name goes through the Save As dialog, and cancelling that dialog
// gives false too, so the guarded command stops rather than losing the layout.
bool LayoutCommands::ConfirmSave()
{
    if (store_.LayoutSaved || state_.Mode == WindowMode::StartScreen)
        return true;
    const int answer =
        ReportMessage(host_, "The current file has not been saved, save it now?", MbYesNoCancel | MbIconExclamation);
    if (answer == IdCancel)
        return false;
    if (answer != IdYes)
        return true;
    return Write(store_.LayoutFile.empty() ? SaveKind::SaveAs : SaveKind::Save);
}

bool LayoutCommands::Save()
{
    return Write(SaveKind::Save);
}

bool LayoutCommands::SaveAs()
{
    return Write(SaveKind::SaveAs);
}

bool LayoutCommands::Write(SaveKind kind)
{
    std::string target;
    // Only a plain Save of a named layout skips both the dialog and the overwrite question. Save
    // without a name takes the other branch, under the title "Save".
    if (!store_.LayoutFile.empty() && kind == SaveKind::Save) {
        target = store_.LayoutFile;
    } else {
        // Declining to overwrite asks for another name. The loop ends with a target that is new or
        // may be replaced, or returns false when the dialog is cancelled.
        for (;;) {
            FileDialogRequest request;
            request.save = true;
            request.title = kind == SaveKind::Save ? "Save" : "Save As";
            request.filter = kLayoutFilter;
            request.defaultExt = "lyt";
            request.initialDir = store_.DataDir;
            request.fileName = "*.lyt";
            const std::optional<std::string> chosen = dialogs_.ChooseFile(request);
            if (!chosen)
                return false;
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
            host_.ReportError(ErrorReportOf(e, target));
            return false;
        }
    }
    // The history's current step is the one saved.
    document_.SavedTo(target);
    // Reached only after a successful write, so a failed save does not enter the recent list.
    settings_.RememberLayout(target);
    return true;
}

void LayoutCommands::OpenRecent(int index)
{
    const std::vector<std::string> recent = settings_.RecentLayouts();
    // The negative test comes first because the cast would turn -1 into a huge number. With three
    // recent layouts, 0 to 2 go on, while -1 and 3 do nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= recent.size())
        return;
    const std::string path = recent[static_cast<std::size_t>(index)];
    std::error_code ec;
    // Tested before the save question, so nobody is asked to save for a layout that cannot be
    // opened. With the error code overload a failing lookup gives false instead of throwing, and
    // the entry then counts as gone.
    if (!std::filesystem::is_regular_file(path, ec)) {
        settings_.ForgetLayout(path);
        ReportMessage(host_, path + " was not found; it has been removed from the recent files.");
        return;
    }
    if (!ConfirmSave())
        return;
    OpenFile(path);
}

void LayoutCommands::New()
{
    if (!ConfirmSave())
        return;

    state_.ResizingGrid = false;
    // Kept outside the block so that the size outlives the dialog, which is destroyed before the
    // busy state begins.
    std::optional<GridSize> size;
    {
        Grid_Size dialog(store_, host_, Grid_Size::Use::NewLayout, dialogParent_);
        // Cancelled: the old layout and its picture stay as they were.
        if (!RunModal(dialog) || !dialog.Accepted())
            return;
        size = *dialog.Accepted();
    }

    BusyGuard busy(host_);
    // The size is set here, since a cancelled dialog has returned already. The function returns
    // true on its only path, so Replace signals a change of the whole layout once the store is
    // complete.
    document_.Replace([&](Store& store) {
        SetGridSize(store.LayoutValue(), *size);
        // Area mode: the tool bar with the area tools, the grid and the coordinates.
        window_.ResetTools();
        ClearOutlines(store);
        store.Heads.clear();
        store.HeadsMode = false;
        // The new layout takes the units in force now.
        store.LayoutMetric = store.MetricMode;
        return true;
    });
    view_.Focus();
    // A new layout starts without history, unsaved.
    document_.Started("", false);
    // Started gave the layout an empty file name, so its first Save will ask for one.
    StartWithoutFillHistory(state_.Editing);
}

void LayoutCommands::Open()
{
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
    OpenFile(*chosen);
}

bool LayoutCommands::OpenFile(const std::string& chosen)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Makes the path absolute and removes "." and ".." from its text without resolving links.
    // Chosen as "../jobs/a.lyt" while the current directory is /work/now, it becomes
    // /work/jobs/a.lyt, and /work/jobs is the directory handed to the opener. If the absolute path
    // cannot be formed, the chosen text is used as it is.
    fs::path absolute = fs::absolute(chosen, ec);
    const std::string path = ec ? chosen : absolute.lexically_normal().string();

    // The layout's own directory becomes the data directory with its settings.
    WindowLayoutOpener opener(store_, host_, window_, dataDirectory_);
    // A result other than Opened makes Replace return false without a signal, and the tools, the
    // history and the recent list are left as they were.
    const bool opened = document_.Replace([&](Store& store) {
        if (OpenLayoutInDirectory(store, host_, path, fs::path(path).parent_path().string(), opener) !=
            LayoutOpenResult::Opened)
            return false;
        window_.ResetTools();
        store.OutlineOpen = false;
        return true;
    });
    if (!opened)
        return false;

    // Begins only after the replacement, so this guard is not held while the opener asks its units
    // question.
    BusyGuard busy(host_);
    // A layout saved in heads mode opens in it.
    if (store_.HeadsMode)
        heads_.DetermineArea();
    view_.Focus();
    StartWithoutFillHistory(state_.Editing);
    // The opened layout starts without history, as saved.
    document_.Started(path, true);
    settings_.RememberLayout(path);
    return true;
}
