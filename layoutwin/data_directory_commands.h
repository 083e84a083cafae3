#pragma once

#include <functional>
#include <string>

#include "layoutwin/window_state.h"

class Host;
class QWidget;
struct Store;

// What the data-directory commands need of the main window.
struct DataDirectoryWindow {
    // The menu marks follow the store's options.
    std::function<void()> applyMenuMarks;
    // Every slot's sprinkler read again from its list (SprinklerPanel::LoadAllSlots).
    std::function<void()> loadAllSlots;
    // Lists read from another directory shown and their sprinklers loaded
    // (Grid_Frm::ShowStoredSprinklers).
    std::function<void()> showStoredSprinklers;
    std::function<void(const std::string&)> setGridCaptionText;
    // The Pointer taken as the tool, as its tool button does.
    std::function<void()> choosePointer;
};

// Edit ▸ Data Directory and the Units menu: where the sprinkler lists and
// their settings come from, and the unit system the sprinklers are read in.
// The dialog belongs to `dialogParent`.
class DataDirectoryCommands {
  public:
    DataDirectoryCommands(Store& store, Host& host, const WindowState& state, QWidget* dialogParent,
                          DataDirectoryWindow window);

    // Edit ▸ Data Directory: the settings of the directory written, then its
    // dialog; a head tool left without a sprinkler gives way to the Pointer.
    void DataDirectory();
    // Units ▸ English (false) or Metric (true): the unit table and the marks,
    // and every slot's sprinkler read again in those units.
    void UseUnits(bool metric);

  private:
    Store& store_;
    Host& host_;
    const WindowState& state_;
    QWidget* dialogParent_;
    DataDirectoryWindow window_;
};
