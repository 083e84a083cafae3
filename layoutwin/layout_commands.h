#pragma once

#include <string>
#include <vector>

#include "layoutwin/window_state.h"

class CommandWindow;
class DataDirectoryCommands;
class GridPictureView;
class HeadCommands;
class ProgramSettings;
class LayoutDocument;
class Host;
class QWidget;
class UiDialogs;
struct Store;

// The file commands: New, Open, the recent layouts, Save, Save As and the save question that
// guards New, Open and closing. Their dialogs belong to `dialogParent`.
class LayoutCommands {
  public:
    // Open reads a layout saved in heads mode into it (`heads`), switches the
    // units as the Units menu does (`dataDirectory`) and keeps the recent
    // layouts in `settings`.
    LayoutCommands(Store& store, Host& host, UiDialogs& dialogs, WindowState& state, LayoutDocument& document,
                   QWidget* dialogParent, GridPictureView& view, CommandWindow& window, HeadCommands& heads,
                   DataDirectoryCommands& dataDirectory, ProgramSettings& settings);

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
    LayoutDocument& document_;
    QWidget* dialogParent_;
    GridPictureView& view_;
    CommandWindow& window_;
    HeadCommands& heads_;
    DataDirectoryCommands& dataDirectory_;
    ProgramSettings& settings_;
};
