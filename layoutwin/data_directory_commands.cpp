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

DataDirectoryCommands::DataDirectoryCommands(Store& store, Host& host, const WindowState& state, QWidget* dialogParent,
                                             DataDirectoryWindow window)
    : store_(store), host_(host), state_(state), dialogParent_(dialogParent), window_(std::move(window))
{
}

void DataDirectoryCommands::DataDirectory()
{
    {
        BusyGuard busy(host_);
        WriteDataDirSettings(store_, host_);
    }
    Data_Dir dialog(store_, host_, dialogParent_);
    dialog.exec();
    if (dialog.SettingsReplaced())
        window_.showStoredSprinklers();
    // The caption in grid units, as the dialog leaves it.
    window_.setGridCaptionText(GridUnitsCaption(store_));
    // A head tool without a sprinkler gives way to the Pointer.
    const std::optional<Slot> slot = SlotOfTool(state_.CurrentTool);
    if (AreaDetermined(state_) && slot && store_.Slots[SlotIndex(*slot)].ListIndexField < 0)
        window_.choosePointer();
}

void DataDirectoryCommands::UseUnits(bool metric)
{
    UseUnitSystem(store_, metric);
    window_.applyMenuMarks();
    ForgetLoadedSprinklers(store_);
    window_.loadAllSlots();
}
