#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QCursor>
#include <QMainWindow>
#include <QString>

#include "datafiles/program_conf.h"
#include "draw/canvas.h"
#include "editing/layout_edit.h"
#include "layoutwin/command_window.h"
#include "layoutwin/layout_document.h"
#include "layoutwin/window_actions.h"
#include "layoutwin/window_modes.h"
#include "layoutwin/window_state.h"
#include "layoutwin/window_tool_bar.h"
#include "platform/aux_library.h"
#include "platform/program_paths.h"
#include "platform/ui_dialogs.h"

class QAction;
class QFrame;
class QGroupBox;
class QDockWidget;
class QMenu;
class QScrollBar;
class QWidget;
class AboutBox;
class CanvasWidget;
class GridEditing;
class WindowMenus;
class GridPictureView;
class DataDirectoryCommands;
class HeadCommands;
class HelpCommands;
class Host;
class QtHost;
class LabelControl;
class LayoutCommands;
class PrinterCommands;
class ProgramSettings;
class RecentFilesMenu;
class Study_Frm;
class ResultsCommands;
class ResultsView;
class SideWindows;
class SprinklerPanel;
class StartScreen;
class StatusLine;
struct Store;

// The main window: tool bar, grid view with its scroll bars, the sprinkler
// panel and the start screen, and the menus, which it connects to the
// command classes (LayoutCommands, HeadCommands, ResultsCommands,
// DataDirectoryCommands), to the
// windows beside it (SideWindows), to the program's settings
// (ProgramSettings) and to the window's own commands.
// It holds the program's Store and a Host (a QtHost in the program, a
// scripted host in the tests); every message and file dialog goes through
// the Host. Controls and menu items carry their names as objectName.
// The window's own state (mode, tool, status text) is a WindowState; what
// each mode shows and enables is the table of layoutwin/window_modes.h,
// applied by EnterMode alone.
class Grid_Frm : public QMainWindow, public CommandWindow {
    Q_OBJECT
  public:
    // `paths` say where the help file, the samples, the ZIR library and the
    // user's settings are (RunningProgramPaths for the program).
    Grid_Frm(Store& store, Host& host, UiDialogs& dialogs, const ProgramPaths& paths, QWidget* parent = nullptr);
    // The program's window: its QtHost answers the messages and dialogs, shows
    // them over this window and its status text in the tool bar.
    Grid_Frm(Store& store, QtHost& host, const ProgramPaths& paths, QWidget* parent = nullptr);
    // Everything in `programDir` (the window tests).
    Grid_Frm(Store& store, Host& host, UiDialogs& dialogs, const QString& programDir, QWidget* parent = nullptr);
    ~Grid_Frm() override;

    // ---- Start-up and shut-down --------------------------------------------
    // Runs once after construction: splash, help file, settings, defaults,
    // full-screen size, start screen, auxiliary library.
    void StartUp();
    // The close handling: the save question, then the library, the help
    // window and both settings files. False when the close is refused.
    bool CloseMainWindow();

    // ---- velmora.conf and the recent layouts -------------------------------
    // The settings kept beside VELMORA.INI (ProgramSettings).
    ProgramConf& Conf();

    // ---- Modes -------------------------------------------------------------
    // Shows, enables and captions what `mode` has (the mode table) and makes
    // it the window's mode.
    void EnterMode(WindowMode mode) override;
    // Into area mode as Clear, New and Open start it: the tool bar's area
    // state, tool 0, the SC result and the area grid reset.
    void ResetTools() override;

    // ---- Commands ----------------------------------------------------------
    // The file commands (LayoutCommands): the save question before New, Open
    // and closing (true: go on); a layout opened as Open does after its
    // dialog (also the program's command line), false when it was not opened.
    bool ConfirmSave();
    bool OpenLayoutFile(const std::string& path);
    // Done: the analysis into the results view (ResultsCommands).
    void RunAnalysis();
    // The Help menu, F1 and the user guide (HelpCommands); the printer
    // commands and the results view's Print (PrinterCommands).
    HelpCommands& Help() { return *help_; }
    PrinterCommands& Printing() { return *printing_; }
    // Clear, Draw Sprinklers, the fills and Use for Fill, the Grid command.
    HeadCommands& Heads() { return *headCommands_; }
    // The spacing study window until its Close, else nullptr (SideWindows).
    Study_Frm* StudyWindow() const;

    // ---- The palette -------------------------------------------------------
    // Loads the sprinkler of the slot's selected line into the slot.
    void LoadSlotSprinkler(Slot slot) override;
    // After a settings file was read into the store: the six lists shown and
    // their selected sprinklers loaded, the menu marks and the default fill
    // spacing (the quarter slot's radius) set from them.
    void ShowStoredSprinklers() override;

    // ---- The grid ----------------------------------------------------------
    // Presses, moves and keys on the grid handed to the tools, the typed
    // coordinates and the choice of tool.
    GridEditing& Editing() { return *editing_; }

    // ---- The grid view -----------------------------------------------------
    // The progress and result text at the right of the tool bar (StatusLine).
    void SetStatusText(const std::string& text) override;
    // The picture, its scroll bars and its zoom.
    GridPictureView& View() { return *view_; }

    // ---- What the commands ask of the window (CommandWindow) --------------
    void ApplyMenuMarks() override;
    void SetFillsEnabled(bool on) override;
    EditingMark CurrentEditingMark() const override;
    void ShowResultsScreen(bool shown) override;
    void ShowEraserCursor() override;

    Canvas& GridCanvas() { return canvas_; }
    WindowState& State() { return state_; }
    ResultsView& Results() { return *results_; }

  signals:
    // The window has closed for good; the program ends.
    void programEnded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The client area resized (the window, or a dock shown or hidden beside it).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Back from a dialog or another window: the grid follows the pointer again.
    void changeEvent(QEvent* event) override;
    // The mouse wheel scrolls the grid view (with Shift, or a sideways wheel, across).
    void wheelEvent(QWheelEvent* event) override;

  private:
    void ClientResized();
    void BuildControls();
    // The results view's buttons and rate line in the tool bar, its
    // Distribution panel in a dock.
    void BuildResultsView();
    // The "Current Sprinklers" panel in its dock beside the field.
    void BuildSprinklerPanel();
    // The window's commands, one entry each: what the menus are built from.
    static std::span<const WindowAction> Actions();
    // The command classes, each with what it needs of the window.
    void BuildCommands();
    void ConnectCommands();
    void SetTabOrder();

    // After an undo or redo: the window in the mode the layout is in and the
    // editing marks of the step (the grid view draws the layout).
    void ShowEditedLayout(const LayoutEdit& edit, const EditingMark& mark);
    // Heads mode with its tools over an area that is already there.
    void ShowHeadsMode();
    void UpdateTitle();
    void ApplyStartupDefaults(bool settingsRead);
    void ClearButtonPressed();
    void CloseButtonPressed();

    Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    // The program's host, for what only it does (nullptr under the tests' host).
    QtHost* qtHost_ = nullptr;
    ProgramPaths paths_;
    // VELMORA.INI, velmora.conf, the recent layouts and the print dialog's choices.
    std::unique_ptr<ProgramSettings> settings_;
    WindowState state_;
    Canvas canvas_;
    AuxLibrary auxLibrary_;
    QCursor eraserCursor_;
    bool ended_ = false;
    // The layout, its analysis and its undo history.
    LayoutDocument* document_ = nullptr;
    // New, Open, Save, Save As.
    std::unique_ptr<LayoutCommands> layoutCommands_;
    // Clear, Draw Sprinklers, the fills, Run Time, Grid, Degree of Rotation.
    std::unique_ptr<HeadCommands> headCommands_;
    // Data Directory and the Units menu.
    std::unique_ptr<DataDirectoryCommands> dataDirectoryCommands_;
    // Done and Edit Layout.
    std::unique_ptr<ResultsCommands> resultsCommands_;

    // The help window and F1, the user guide.
    std::unique_ptr<HelpCommands> help_;
    // Printer Setup, Printer Font and Print.
    std::unique_ptr<PrinterCommands> printing_;
    std::unique_ptr<AboutBox> splash_; // the start-up banner while it is up
    // The About box, Modify File and the spacing study.
    std::unique_ptr<SideWindows> sideWindows_;

    // Controls.
    QWidget* client_ = nullptr;
    // Pic_ToolBar: the tools, the role buttons and the typed position.
    std::unique_ptr<WindowToolBar> toolBar_;
    // Lbl_Xy(4): the progress and result texts.
    std::unique_ptr<StatusLine> statusLine_;
    // The picture of the field with its scroll bars and zoom.
    GridPictureView* view_ = nullptr;
    // The grid's events handed to the tools.
    GridEditing* editing_ = nullptr;
    SprinklerPanel* frmSprs_ = nullptr;
    // The dock that holds the sprinkler panel beside the field.
    QDockWidget* sprsDock_ = nullptr;
    ResultsView* results_ = nullptr;
    // The name plate, New, Open and the recent layouts.
    std::unique_ptr<StartScreen> startScreen_;
    QWidget* picTemp_ = nullptr;

    // The menu bar built from the action table, with the actions whose state the window sets.
    WindowMenus* menus_ = nullptr;
};
