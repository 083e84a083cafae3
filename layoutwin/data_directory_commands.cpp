/*
 * Carries out the commands that change where sprinklers come from and which units they are read
 * in. Both change the shared store first and then bring the window, the caption or the sprinkler
 * panel into line with it. The order matters, since the later steps read what the earlier ones
 * left in the store.
 */
#include "layoutwin/data_directory_commands.h"

#include <optional>
#include <utility>

#include "core/host.h"
#include "core/store.h"
#include "core/units.h"
#include "datafiles/settings_file.h"
#include "datafiles/slot_loading.h"
#include "dialogs/data_dir_dialog.h"
#include "editing/grid_caption.h"
#include "editing/placement.h"
#include "layoutwin/command_window.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/sprinkler_panel.h"

DataDirectoryCommands::DataDirectoryCommands(Store& store, Host& host, const WindowState& state, QWidget* dialogParent,
                                             GridPictureView& view, GridEditing& editing, CommandWindow& window,
                                             SprinklerPanel& panel)
    : store_(store), host_(host), state_(state), dialogParent_(dialogParent), view_(view), editing_(editing),
      window_(window), panel_(panel)
{
}

void DataDirectoryCommands::DataDirectory()
{
    {
        // The block ends the busy state before the dialog opens and waits for the user.
        BusyGuard busy(host_);
        WriteDataDirSettings(store_, host_);
    }
    Data_Dir dialog(store_, host_, dialogParent_);
    dialog.exec();
    if (dialog.SettingsReplaced())
        window_.ShowStoredSprinklers();
    // The caption in grid units, as the dialog leaves it.
    view_.SetCaptionText(GridUnitsCaption(store_));
    // A head tool without a sprinkler gives way to the Pointer.
    const std::optional<Slot> slot = SlotOfTool(state_.CurrentTool);
    // Tested after the stored sprinklers are loaded, so it sees the new selections; a negative
    // index means the slot has none.
    if (AreaDetermined(state_) && slot && store_.Slots[SlotIndex(*slot)].ListIndexField < 0)
        editing_.ToolClick(kPointerTool);
}

void DataDirectoryCommands::UseUnits(bool metric)
{
    UseUnitSystem(store_, metric);
    window_.ApplyMenuMarks();
    // Comes after the unit change and before the load, so that no sprinkler read in the old units
    // is kept.
    ForgetLoadedSprinklers(store_);
    panel_.LoadAllSlots();
}
