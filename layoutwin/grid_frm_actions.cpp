// The main window's commands, one entry each (what the menus are built from), and the
// wiring of the command classes to the window.

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include "core/host.h"
#include "core/store.h"
#include "datafiles/settings_file.h"
#include "draw/qt_text.h"
#include "draw/results_picture.h"
#include "layoutwin/data_directory_commands.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/window_menus.h"
#include "layoutwin/command_window.h"
#include "layoutwin/head_commands.h"
#include "layoutwin/head_tools.h"
#include "layoutwin/keyboard_cursor.h"
#include "layoutwin/help_commands.h"
#include "layoutwin/layout_export.h"
#include "layoutwin/layout_commands.h"
#include "layoutwin/printer_commands.h"
#include "layoutwin/program_settings.h"
#include "layoutwin/recent_files_menu.h"
#include "layoutwin/results_commands.h"
#include "layoutwin/results_view.h"
#include "layoutwin/side_windows.h"
#include "layoutwin/window_actions.h"
#include "layoutwin/sprinkler_panel.h"
#include "layoutwin/start_screen.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"

// ---- The commands -------------------------------------------------------------------

std::span<const WindowAction> Grid_Frm::Actions()
{
    using W = Grid_Frm;
    // An entry's .in holds four of these values, one for each window mode in a fixed order, so the
    // short names let the rows below read as a table. Save, for example, has {Off, On, On, On}:
    // disabled in the first mode and enabled in the other three. Edit Layout has On in the last
    // place alone. A row without .in takes the default that WindowAction gives it. Changing the
    // order of the modes means changing each row that spells out its four values.
    constexpr Avail Off = Avail::Off;
    constexpr Avail On = Avail::On;
    // Keep stands where the mode alone does not decide. Undo and Redo have it in the two middle
    // modes, the fills in the last two, and SetFillsEnabled switches the fills separately. Putting
    // On in such a row would tie the command to the mode and lose that separate control.
    constexpr Avail Keep = Avail::Keep;
    // The topics of Help ▸ Contents, Keyboard and Commands in the help file.
    constexpr int kContentsTopic = 2;
    // These topic numbers have to stay constexpr. The lambdas in the table capture nothing and
    // take the window as their argument, so they can name a local of this function only because
    // its value is a constant expression. The table itself is static: it is built on the first
    // call, and the span returned stays valid after the function ends.
    constexpr int kKeyboardTopic = 3;
    constexpr int kCommandsTopic = 4;
    // The help topic of the View menu, Export and the distribution.
    constexpr int kResultsHelp = 1106;

    // clang-format off
    static const WindowAction kActions[] = {
        // File
        {.name = "Mnu_New", .caption = "&New", .menu = MenuOf::File,
         .run = [](W& w) { w.layoutCommands_->New(); },
         .button = [](W& w) { return w.startScreen_->NewButton(); }},
        {.name = "Mnu_Open", .caption = "&Open...", .menu = MenuOf::File, .keys = {"Ctrl+F12"},
         .run = [](W& w) { w.layoutCommands_->Open(); },
         .button = [](W& w) { return w.startScreen_->OpenButton(); }},
        {.name = "Mnu_Save(0)", .caption = "&Save", .menu = MenuOf::File, .keys = {"Shift+F12"},
         .in = {Off, On, On, On}, .run = [](W& w) { w.layoutCommands_->Save(); }},
        {.name = "Mnu_Save(1)", .caption = "Save &As...", .menu = MenuOf::File, .keys = {"F12"},
         .in = {Off, On, On, On}, .run = [](W& w) { w.layoutCommands_->SaveAs(); }},
        {.name = "Mnu_Edit_Layout", .caption = "&Edit Layout", .menu = MenuOf::File, .in = {Off, Off, Off, On},
         .run = [](W& w) { w.resultsCommands_->EditLayout(); },
         .button = [](W& w) { return w.toolBar_->EditLayoutButton(); }},
        {.name = "Mnu_Export", .caption = "Expor&t Results...", .menu = MenuOf::File, .in = {Off, Off, Off, On},
         .run = [](W& w) { w.results_->ExportResults(w.dialogs_); }, .help = kResultsHelp},
        {.name = "Mnu_Export_Layout", .caption = "Export &Layout...", .menu = MenuOf::File, .in = {Off, On, On, On},
         .run = [](W& w) {
             // The kinds of the analysis shown, as the layout report labels the heads.
             const bool analysed = ShowsResults(w.state_) && w.results_->HasLegend();
             // The figures go along only when both tests hold. A legend in the results view is not
             // enough while ShowsResults is false for the window's state, and then a null pointer
             // is passed instead. Figures() is not called at all in that case, because the
             // conditional evaluates just the branch it picks.
             ExportLayout(w.store_, w.host_, w.dialogs_, analysed ? &w.results_->Figures() : nullptr);
         }},
        {.name = "Mnu_Modify(1)", .caption = "&Modify Grid File...", .menu = MenuOf::File,
         .run = [](W& w) { w.sideWindows_->ShowModify(); }, .lineBefore = "Mnu_Modify(0)"},
        {.name = "Mnu_Printer_Set", .caption = "&Printer Setup...", .menu = MenuOf::File,
         .run = [](W& w) { w.printing_->PrinterSetupCommand(); }, .lineBefore = "Mnu_Modify(3)"},
        {.name = "Mnu_Fonts", .caption = "Printer &Font...", .menu = MenuOf::File,
         .run = [](W& w) { w.printing_->PrinterFontCommand(); }},
        {.name = "Mnu_Recent(0)", .caption = "", .menu = MenuOf::File, .recentLayouts = true},
        {.name = "Mnu_Exit(1)", .caption = "E&xit", .menu = MenuOf::File, .keys = {"Ctrl+F4"},
         .run = [](W& w) { w.close(); }, .lineBefore = "Mnu_Exit(0)"},

        // Edit
        {.name = "Mnu_Undo", .caption = "&Undo", .menu = MenuOf::Edit, .keys = {"Ctrl+Z"},
         .in = {Off, Keep, Keep, Off}, .run = [](W& w) { w.document_->Undo(); }, .kept = KeptAction::Undo},
        {.name = "Mnu_Redo", .caption = "&Redo", .menu = MenuOf::Edit, .keys = {"Ctrl+Y", "Ctrl+Shift+Z"},
         .in = {Off, Keep, Keep, Off}, .run = [](W& w) { w.document_->Redo(); }, .kept = KeptAction::Redo},
        {.name = "Mnu_Data(1)", .caption = "&Data Directory...", .menu = MenuOf::Edit, .keys = {"Ctrl+I"},
         .run = [](W& w) { w.dataDirectoryCommands_->DataDirectory(); }, .help = 1200, .lineBefore = "Mnu_Data(0)"},
        {.name = "Mnu_Heads", .caption = "&Change Heads...", .menu = MenuOf::Edit, .keys = {"Ctrl+H"},
         .in = {Off, Off, On, Keep}, .run = [](W& w) { w.frmSprs_->ChangeHeads(); }},
        {.name = "Mnu_Grid_Size", .caption = "&Grid...", .menu = MenuOf::Edit, .keys = {"Ctrl+G"},
         .in = {Off, On, On, Keep}, .run = [](W& w) { w.headCommands_->Grid(); }, .help = 1202},
        {.name = "Mnu_Run_Time", .caption = "Run &Time...", .menu = MenuOf::Edit, .keys = {"Ctrl+T"},
         .in = {Off, On, On, Keep}, .run = [](W& w) { w.headCommands_->RunTime(); }},
        {.name = "Mnu_Edit_Spr", .caption = "&Sprinklers...", .menu = MenuOf::Edit, .keys = {"Ctrl+S"},
         .run = [](W& w) { w.frmSprs_->ShowPanel(w.state_.CurrentTool); }, .help = 1201},
        {.name = "Mnu_Study", .caption = "Spacing Stud&y...", .menu = MenuOf::Edit,
         .run = [](W& w) {
             // The study of the current tool's slot while placing heads, else of the active slot.
             const std::optional<Slot> toolSlot = SlotOfTool(w.state_.CurrentTool);
             // The && binds tighter than the ?:, so toolSlot is dereferenced only after it is
             // known to hold a value. In Heads mode with a tool that has a slot, that slot is
             // studied. In Heads mode with a tool for which SlotOfTool gives nothing, or in
             // another mode whatever the tool, the active slot is used.
             w.sideWindows_->ShowStudy(w.state_.Mode == WindowMode::Heads && toolSlot ? *toolSlot
                                                                                     : w.state_.ActiveSlot);
         }, .help = 1208},

        // Tool: the area tools, then the head tools, the Eraser and the Pointer.
        {.name = "Mnu_Spr(0)", .caption = "&Bordered Polygon", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(0); }, .help = 1301, .checkable = true, .tool = 0},
        {.name = "Mnu_Spr(1)", .caption = "&Polygon", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(1); }, .help = 1301, .checkable = true, .tool = 1},
        {.name = "Mnu_Spr(2)", .caption = "&Non-Filled Polygon", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(2); }, .help = 1301, .checkable = true, .tool = 2},
        {.name = "Mnu_Spr(3)", .caption = "&Quarter", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(3); }, .help = 1303, .checkable = true, .tool = 3},
        {.name = "Mnu_Spr(4)", .caption = "&Half", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(4); }, .help = 1303, .checkable = true, .tool = 4},
        {.name = "Mnu_Spr(5)", .caption = "&Three Quarter", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(5); }, .help = 1303, .checkable = true, .tool = 5},
        {.name = "Mnu_Spr(6)", .caption = "&Full", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(6); }, .help = 1303, .checkable = true, .tool = 6},
        {.name = "Mnu_Spr(7)", .caption = "Half &Strip", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(7); }, .help = 1303, .checkable = true, .tool = 7},
        {.name = "Mnu_Spr(8)", .caption = "Full Stri&p", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(8); }, .help = 1303, .checkable = true, .tool = 8},
        {.name = "Mnu_Spr(9)", .caption = "&Eraser", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(9); }, .help = 1303, .checkable = true, .tool = 9},
        {.name = "Mnu_Spr(10)", .caption = "Po&inter", .menu = MenuOf::Tool,
         .run = [](W& w) { w.editing_->MenuToolClick(10); }, .help = 1303, .checkable = true, .tool = 10},

        // Fill
        {.name = "Mnu_Across", .caption = "&Across", .menu = MenuOf::Fill, .keys = {"Ctrl+A"},
         .in = {Off, Off, Keep, Keep}, .run = [](W& w) { w.headCommands_->FillAcross(); }, .kept = KeptAction::FillAcross},
        {.name = "Mnu_Down", .caption = "&Down", .menu = MenuOf::Fill, .keys = {"Ctrl+D"},
         .in = {Off, Off, Keep, Keep}, .run = [](W& w) { w.headCommands_->FillDown(); }, .kept = KeptAction::FillDown},
        {.name = "Mnu_AandD", .caption = "A&cross and Down", .menu = MenuOf::Fill, .keys = {"Ctrl+B"},
         .in = {Off, Off, Keep, Keep}, .run = [](W& w) { w.headCommands_->FillAcrossAndDown(); },
         .kept = KeptAction::FillAcrossAndDown},
        {.name = "Mnu_Deg(1)", .caption = "D&egree of Rotation...", .menu = MenuOf::Fill, .keys = {"Ctrl+E"},
         .run = [](W& w) { w.headCommands_->DegreeOfRotation(); }, .help = 1100, .lineBefore = "Mnu_Deg(0)"},
        {.name = "Mnu_Rotate(1)", .caption = "Auto &Rotate", .menu = MenuOf::Fill, .keys = {"Ctrl+O"},
         .run = [](W& w) {
             // The flag in the store is what counts, not the item's own check mark, which Qt flips
             // by itself when a checkable action is activated. Each run inverts the flag, so two
             // runs bring back the first value.
             w.store_.AutoRotate = !w.store_.AutoRotate;
             // This comes after the flip so that the marks are applied with the new value in the
             // store.
             w.ApplyMenuMarks();
         }, .lineBefore = "Mnu_Rotate(0)", .checkable = true, .kept = KeptAction::AutoRotate},
        {.name = "Mnu_Outside", .caption = "&Outside Placement", .menu = MenuOf::Fill, .keys = {"Ctrl+P"},
         .run = [](W& w) {
             w.store_.OutsidePlacement = !w.store_.OutsidePlacement;
             w.ApplyMenuMarks();
             // This runs last, when the store already holds the new placement choice. Called
             // before the flip, it would be given a store that still has the old one.
             NoteDataDirSettingsChange(w.store_, w.host_);
         }, .checkable = true, .kept = KeptAction::OutsidePlacement},

        // Units
        {.name = "Mnu_English", .caption = "&English", .menu = MenuOf::Units,
         .run = [](W& w) { w.dataDirectoryCommands_->UseUnits(false); }, .checkable = true, .kept = KeptAction::English},
        {.name = "Mnu_Metric", .caption = "&Metric", .menu = MenuOf::Units,
         .run = [](W& w) { w.dataDirectoryCommands_->UseUnits(true); }, .checkable = true, .kept = KeptAction::Metric},

        // View
        {.name = "Mnu_Zoom_In", .caption = "Zoom &In", .menu = MenuOf::View, .keys = {"Ctrl++", "Ctrl+="},
         .in = {Off, On, On, On}, .run = [](W& w) { w.view_->ZoomIn(); }},
        {.name = "Mnu_Zoom_Out", .caption = "Zoom &Out", .menu = MenuOf::View, .keys = {"Ctrl+-"},
         .in = {Off, On, On, On}, .run = [](W& w) { w.view_->ZoomOut(); }},
        {.name = "Mnu_Actual_Size", .caption = "&Actual Size", .menu = MenuOf::View, .keys = {"Ctrl+0"},
         .in = {Off, On, On, On}, .run = [](W& w) { w.view_->ZoomActualSize(); }},
        {.name = "Mnu_Zoom_Fit", .caption = "Zoom to &Fit", .menu = MenuOf::View, .in = {Off, On, On, On},
         .run = [](W& w) { w.view_->ZoomToFit(); }, .checkable = true, .kept = KeptAction::ZoomToFit},

        // Help
        {.name = "Mnu_Help(1)", .caption = "&Search", .menu = MenuOf::Help,
         .run = [](W& w) { w.help_->Search(); }},
        {.name = "Mnu_Help(2)", .caption = "&Contents", .menu = MenuOf::Help,
         .run = [](W& w) { w.help_->ShowHelpContext(kContentsTopic); }},
        {.name = "Mnu_Help(3)", .caption = "&Keyboard", .menu = MenuOf::Help,
         .run = [](W& w) { w.help_->ShowHelpContext(kKeyboardTopic); }},
        {.name = "Mnu_Help(4)", .caption = "C&ommands", .menu = MenuOf::Help,
         .run = [](W& w) { w.help_->ShowHelpContext(kCommandsTopic); }},
        {.name = "Mnu_Help(5)", .caption = "&Using Help", .menu = MenuOf::Help,
         .run = [](W& w) { w.help_->HelpOnHelp(); }},
        {.name = "Mnu_User_Guide", .caption = "User &Guide", .menu = MenuOf::Help,
         .run = [](W& w) { w.help_->UserGuideCommand(); }},
        {.name = "Mnu_About", .caption = "&About...", .menu = MenuOf::Help,
         .run = [](W& w) { w.sideWindows_->ShowAbout(); }, .lineBefore = "Mnu_Help(6)"},

        // The tool bar's own commands.
        {.name = "Cmd_Spr", .caption = "Dra&w Sprinklers", .in = {On, On, Off, Off},
         .run = [](W& w) { w.headCommands_->DetermineArea(); },
         .button = [](W& w) { return w.toolBar_->DrawSprinklersButton(); }},
        {.name = "Cmd_Copy", .caption = "C&opy", .in = {Off, Off, Off, On},
         .run = [](W& w) { w.results_->CopyToClipboard(); },
         .button = [](W& w) { return w.results_->CopyButton(); }},
        {.name = "Cmd_SC", .caption = "&Sched. Coeff.", .in = {Off, Off, Off, On},
         .run = [](W& w) { w.results_->RunSC(&w); },
         .button = [](W& w) { return w.results_->SCButton(); }},
    };
    // clang-format on
    return kActions;
}

// Puts the eraser cursor on the drawing only while the sprinkler panel is hidden; with the panel
// up the call does nothing and the present cursor stays. It changes neither the tool nor the mode,
// so a caller that wants the Eraser itself must choose it separately.
void Grid_Frm::ShowEraserCursor()
{
    // In Qt, isHidden() tells whether the widget itself was hidden, not whether it can be seen on
    // the screen. It stays false for a panel that is out of sight just because its dock or window
    // is hidden, so it is not the same test as !isVisible().
    if (frmSprs_->isHidden())
        view_->Drawing()->setCursor(eraserCursor_);
}

// Switches Across, Down and Across and Down together through the menus, which know them by the
// KeptAction of their rows. The commands call it through CommandWindow and so need not know the
// menu classes.
void Grid_Frm::SetFillsEnabled(bool on)
{
    menus_->SetFillsEnabled(on);
}

// The view, the grid editing, the sprinkler panel, the results view and the document must exist
// before this runs, since their pointers are dereferenced here. The order of the steps matters as
// well: the layout commands are handed three objects built earlier in this method.
void Grid_Frm::BuildCommands()
{
    // The callback looks up menus_ and settings_ when it is called, not when it is made. settings_
    // is assigned only after the ProgramSettings constructor has returned, so the callback must
    // not be run from inside that constructor.
    settings_ = std::make_unique<ProgramSettings>(store_, host_, paths_, [this] {
        // The recent layouts are others now: the menu and the start screen show them.
        menus_->Recent().Show(settings_->RecentLayouts());
    });
    // The callback captures the window and not headCommands_, which is built only in a later step.
    // The pointer is read when a spacing is handed over, so this order works as long as no spacing
    // arrives before BuildCommands is through.
    sideWindows_ =
        std::make_unique<SideWindows>(store_, host_, dialogs_, this, [this](float across, float down, float rowOffset) {
            headCommands_->UseSpacingForFill(across, down, rowOffset);
        });

    GridPictureView& view = *view_;
    // The window is passed twice, as a pointer and as a reference. Grid_Frm is both a QMainWindow
    // and a CommandWindow, and the second of these declares the calls that commands make back to
    // it, such as SetFillsEnabled and ShowEraserCursor.
    headCommands_ =
        std::make_unique<HeadCommands>(store_, host_, state_, canvas_, *document_, this, view, *editing_, *this);
    dataDirectoryCommands_ =
        std::make_unique<DataDirectoryCommands>(store_, host_, state_, this, view, *editing_, *this, *frmSprs_);
    // This has to follow the settings, the head commands and the data directory commands, because
    // it dereferences all three. Moved above any of them, it would dereference an empty
    // unique_ptr.
    layoutCommands_ = std::make_unique<LayoutCommands>(store_, host_, dialogs_, state_, *document_, this, view, *this,
                                                       *headCommands_, *dataDirectoryCommands_, *settings_);
    // Filled before the connection to the document's started signal is made, so the slot cannot
    // meet an empty resultsCommands_ when a layout starts.
    resultsCommands_ =
        std::make_unique<ResultsCommands>(store_, host_, state_, canvas_, *document_, *results_, view, *this);
    // A new or opened layout: nothing for Edit Layout to go back to.
    connect(document_, &LayoutDocument::started, this, [this] { resultsCommands_->ForgetLayoutBeforeResults(); });
}

// One flag shows or hides the frame, the Close, Clear and Edit Layout buttons and the results
// view's parts, so they change together. Only visibility is set here: the method does not itself
// change the mode or run an analysis.
void Grid_Frm::ShowResultsScreen(bool shown)
{
    view_->Frame()->setVisible(shown);
    toolBar_->CloseButton()->setVisible(shown);
    toolBar_->ClearButton()->setVisible(shown);
    // Both switches of the results view get the same flag, so a call from here leaves neither part
    // shown without the other.
    results_->SetShown(shown, shown);
    // Showing the button is separate from enabling it. It belongs to the Mnu_Edit_Layout row,
    // which is On in the last mode alone.
    toolBar_->EditLayoutButton()->setVisible(shown);
}

// Call this once, after the start screen and the tool bar are built, since their buttons are
// fetched at once. A second call would add a second set of connections, and each click would then
// run its command twice.
void Grid_Frm::ConnectCommands()
{
    // Wraps a command in a slot that runs it through RunGuarded with the window's host. The
    // command is copied into the slot, so it outlives this function. In the loop below, i is
    // copied too: the third button keeps i = 2 and calls OpenRecent(2), whatever i becomes later.
    auto guarded = [this](auto command) { return [this, command] { RunGuarded(host_, command); }; };

    // The menu commands are connected as the menus are built (WindowMenus);
    // here the start screen's recent layouts and the role buttons (the grid's
    // events GridEditing connects).
    for (std::size_t i = 0; i < kRecentLayoutCount; ++i)
        connect(startScreen_->RecentButton(i), &QPushButton::clicked, this,
                guarded([this, i] { layoutCommands_->OpenRecent(static_cast<int>(i)); }));

    // What Cmd_Clear and Cmd_Close do follows the mode, not their captions.
    connect(toolBar_->ClearButton(), &QPushButton::clicked, this, guarded([this] { ClearButtonPressed(); }));
    // Connected directly, without the guarded wrapper. The window is the context object, so Qt
    // drops the connection when the window is destroyed.
    connect(toolBar_->CloseButton(), &QPushButton::clicked, this, [this] { CloseButtonPressed(); });
}
