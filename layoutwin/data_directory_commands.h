#pragma once

#include <string>

#include "layoutwin/window_state.h"

class CommandWindow;
class GridEditing;
class GridPictureView;
class Host;
class SprinklerPanel;
class QWidget;
struct Store;

// Edit ▸ Data Directory and the Units menu: where the sprinkler lists and
// their settings come from, and the unit system the sprinklers are read in.
// The dialog belongs to `dialogParent`.
class DataDirectoryCommands {
  public:
    DataDirectoryCommands(Store& store, Host& host, const WindowState& state, QWidget* dialogParent,
                          GridPictureView& view, GridEditing& editing, CommandWindow& window, SprinklerPanel& panel);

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
    GridPictureView& view_;
    GridEditing& editing_;
    CommandWindow& window_;
    SprinklerPanel& panel_;
};
