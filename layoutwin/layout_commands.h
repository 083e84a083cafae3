#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layoutwin/grid_window.h"
#include "layoutwin/window_state.h"

class Canvas;
class LayoutDocument;
class Host;
class QWidget;
class UiDialogs;
struct Store;

// What the file commands need of the main window besides its grid view.
struct LayoutCommandWindow {
    std::function<void()> hidePanel;
    // Draw Sprinklers, for a layout saved in heads mode.
    std::function<void()> determineArea;
    // The directory's lists shown and their sprinklers loaded into the slots.
    std::function<void()> showStoredSprinklers;
    // The Units command.
    std::function<void(bool)> useUnits;
    // A layout opened or saved under the path heads the recent list; the
    // list, newest first; a layout that is gone leaves it.
    std::function<void(const std::string&)> rememberLayout;
    std::function<std::vector<std::string>()> recentLayouts;
    std::function<void(const std::string&)> forgetLayout;
};

// The file commands: New, Open, the recent layouts, Save, Save As and the save question that
// guards New, Open and closing. Their dialogs belong to `dialogParent`.
class LayoutCommands {
  public:
    LayoutCommands(Store& store, Host& host, UiDialogs& dialogs, WindowState& state, Canvas& canvas,
                   LayoutDocument& document, QWidget* dialogParent, const GridWindow& grid, LayoutCommandWindow window);

    // The save question before New, Open and closing; true: go on.
    bool ConfirmSave();
    void New();
    // File Open: the save question, the open dialog, then OpenFile.
    void Open();
    // Opens the layout at `path` as Open does after its dialog: the layout's
    // directory becomes the data directory with its settings, the file is
    // read completely before anything changes, and a layout saved in heads
    // mode opens in heads mode. False when it was not opened (a file that
    // could not be read is reported; nothing changed).
    bool OpenFile(const std::string& path);
    // File ▸ 1..4: the recent layout `index` (0 newest) opened as Open does
    // after its dialog; one that is gone is reported and leaves the list.
    void OpenRecent(int index);
    // File ▸ Save (under its name, or as a new one when it has none) and Save
    // As. False when nothing was saved: the dialog cancelled or the write
    // failed (reported).
    bool Save();
    bool SaveAs();

  private:
    enum class SaveKind { Save, SaveAs };
    bool Write(SaveKind kind);

    Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    WindowState& state_;
    Canvas& canvas_;
    LayoutDocument& document_;
    QWidget* dialogParent_;
    const GridWindow& grid_;
    LayoutCommandWindow window_;
};
