/*
 * Passes the printer commands on to the dialogs and the program settings, storing a chosen font in
 * the store and handing the text that Print returns to the results view.
 */
#include "layoutwin/printer_commands.h"

#include <optional>

#include "core/numtext.h"
#include "core/store.h"
#include "datafiles/settings_file.h"
#include "layoutwin/program_settings.h"
#include "layoutwin/results_view.h"
#include "platform/printer_choice.h"
#include "platform/ui_dialogs.h"

PrinterCommands::PrinterCommands(Store& store, Host& host, UiDialogs& dialogs, ProgramSettings& settings,
                                 ResultsView& results, QWidget& window)
    : store_(store), host_(host), dialogs_(dialogs), settings_(settings), results_(results), window_(window)
{
}

void PrinterCommands::PrinterSetupCommand()
{
    // Cancelling the printer setup is not an error.
    dialogs_.PrinterSetup();
}

void PrinterCommands::PrinterFontCommand()
{
    const std::optional<FontChoice> font =
        dialogs_.ChooseFont(FontChoice{store_.PrinterFontName, static_cast<float>(store_.PrinterFontSize)});
    // Cancelled: the stored font stays and no settings change is noted.
    if (!font)
        return;
    store_.PrinterFontName = font->name;
    store_.PrinterFontSize = ToInt16(font->size);
    // Comes after both fields are set, so the change is noted with the new font in place.
    NoteDataDirSettingsChange(store_, host_);
}

void PrinterCommands::PrintCommand()
{
    // Static, so the reference handed to Print stays valid after this function returns.
    static const PrinterChoice noChoice;
    results_.ShowDone(settings_.Print(dialogs_, printer_ ? *printer_ : noChoice, &window_));
}
