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
#include <QUrl>

#include "datafiles/program_conf.h"
#include "draw/canvas.h"
#include "editing/layout_edit.h"
#include "layoutwin/edit_history.h"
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
class AreaOutlineTool;
class CanvasWidget;
class GridTool;
struct GridWindow;
class DataDirectoryCommands;
class HeadCommands;
class HelpViewer;
class HelpKeyFilter;
struct HeadToolWindow;
class Host;
class KeyboardCursor;
class QtHost;
class LabelControl;
class LayoutCommands;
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
struct ToolContext;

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
class Grid_Frm : public QMainWindow {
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
    // The results view's Print: the print dialog with the ticks and sub-heading
    // of its last Print, which velmora.conf keeps for the next run (ProgramSettings).
    void PrintCommand();

    // ---- Modes -------------------------------------------------------------
    // Shows, enables and captions what `mode` has (the mode table) and makes
    // it the window's mode.
    void EnterMode(WindowMode mode);
    // Into area mode as Clear, New and Open start it: the tool bar's area
    // state, tool 0, the SC result and the area grid reset.
    void ResetTools();

    // ---- Commands ----------------------------------------------------------
    // The file commands (LayoutCommands): the save question before New, Open
    // and closing (true: go on); a layout opened as Open does after its
    // dialog (also the program's command line), false when it was not opened.
    bool ConfirmSave();
    bool OpenLayoutFile(const std::string& path);
    // Draw Sprinklers (HeadCommands).
    void DetermineArea();
    // Done: the analysis into the results view (ResultsCommands).
    void RunAnalysis();
    // Edit ▸ Change Heads and Sprinklers.
    void ChangeHeadsCommand();
    void SprinklersCommand();
    void PrinterSetupCommand();
    void PrinterFontCommand();
    // Help ▸ User Guide: the guide's index.html (ProgramPaths::guideDir) in
    // the desktop's web browser.
    void UserGuideCommand();
    // What opens a page in the desktop's browser: QDesktopServices::openUrl,
    // unless a test puts its own here.
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }
    void ShowHelpContext(int context);
    // Use for Fill of the spacing study: the fill steps across and down and
    // the row offset of Fill Across and Down, given in the length unit, in grid units.
    void UseSpacingForFill(float across, float down, float rowOffset);
    // The spacing study window until its Close, else nullptr (SideWindows).
    Study_Frm* StudyWindow() const;

    // ---- The palette -------------------------------------------------------
    // Loads the sprinkler of the slot's selected line into the slot.
    void LoadSlotSprinkler(Slot slot);
    // After a settings file was read into the store: the six lists shown and
    // their selected sprinklers loaded, the menu marks and the default fill
    // spacing (the quarter slot's radius) set from them.
    void ShowStoredSprinklers();
    // A double-click while the Pointer holds a head (State().Editing.PickedHead):
    // the panel shows that head's slot; when it closes, the head takes the
    // slot's sprinkler.
    void ChangePickedHead();

    // ---- The grid ----------------------------------------------------------
    // A press on the grid (button 1 left, 2 right, 0 typed or Insert) at
    // (x, y) in grid units; x and y come back snapped and clamped.
    void PlaceAt(int button, int shift, float& x, float& y);
    // "&Anchor" / "&Place": PlaceAt at the typed coordinates.
    void AnchorCommand();
    // Tool button i (0..7) clicked; `MenuToolClick` the Tool menu index 0..10.
    void ToolClick(int i);
    void MenuToolClick(int index);
    void GridMouseMove(float x, float y);
    void GridMouseUp(float x, float y);
    void GridKeyDown(int key);
    void GridKeyTyped(int character);
    // The corner boxes beside the scroll bars (0 bottom right, 1 top right,
    // 2 bottom left): a click or a double-click.
    void GrayBoxClick(int box);
    void GrayBoxDoubleClick(int box);
    // A press on the grid-size caption.
    void GridCaptionPressed();
    // A double-click on the grid: a head picked with the Pointer changes its sprinkler.
    void GridDoubleClick();

    // ---- The grid view -----------------------------------------------------
    // Sizes the picture at the store's point size, or in `view`.
    void SizeGridPicture();
    void SizeGridPicture(const GridView& view);
    void ArrangeView();
    void HScrollChanged();
    void VScrollChanged();
    void SetGridCaption();
    // The progress and result text at the right of the tool bar (StatusLine).
    void SetStatusText(const std::string& text);

    // ---- Zoom and the results legend (layoutwin/picture_display.cpp) ------
    // View ▸ Zoom In, Zoom Out, Actual Size, Zoom to Fit: the picture shown at
    // a whole factor (1..8), kept for the window's session; with Zoom to Fit
    // the largest factor at which the picture fits the window, again after
    // every new picture or window size.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    void ZoomToFit();
    int ZoomFactor() const { return state_.Zoom; }

    Canvas& GridCanvas() { return canvas_; }
    WindowState& State() { return state_; }
    ResultsView& Results() { return *results_; }
    const QCursor& EraserCursor() const { return eraserCursor_; }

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
    void BuildGridView();
    // The window's commands, one entry each: what the menus are built from.
    static std::span<const WindowAction> Actions();
    // The menus from the action table, each item connected to its handler.
    void BuildMenus();
    void AddToMenu(QMenu* menu, const WindowAction& entry);
    // The command classes, each with what it needs of the window.
    void BuildCommands();
    void ConnectCommands();
    void SetTabOrder();

    // Undo and Redo captioned with their steps and enabled while there is one.
    void UpdateUndoActions();
    // After an undo or redo: the window in the mode the layout is in, the
    // picture drawn again, the editing marks of the step.
    void ShowEditedLayout(const LayoutEdit& edit, const EditingMark& mark);
    EditingMark CurrentEditingMark() const;
    // The layout differs from its file, or no longer: the saved flag and the title's mark.
    void FollowSavedState(bool saved);
    // Heads mode with its tools over an area that is already there.
    void ShowHeadsMode();
    void ApplyCommandStates(WindowMode mode);
    void UpdateTitle();
    // The recent layouts are others now: the menu and the start screen show them.
    void UpdateRecentMenu();
    void RedrawGridBase();
    void DrawOutlinesOnGrid();
    void ScrollBarsToMinimum();
    void ReportError(int code);
    void ApplyStartupDefaults(bool settingsRead);
    void ApplyMenuMarks();
    void ClearButtonPressed();
    void CloseButtonPressed();
    // The tool that takes the grid's events now, or nullptr (head tools are not built yet).
    GridTool* CurrentGridTool();
    ToolContext MakeToolContext();
    // Clears the preview left on the grid and shows the pointer's position
    // (and the preview there) when it stands over the grid.
    void FollowPointerAgain();
    // Grid base, outlines and heads drawn again.
    void RedrawLayout();
    void SetFillsEnabled(bool on);
    void BuildHeadTools();
    // The help window's place: below the menu bar and the tool bar.
    int HelpWindowTop() const;
    // The legend widget beside the results picture.
    void BuildPictureDisplay();
    // The picture frame's size from the canvas, the zoom and the legend.
    void FitPictureFrame();
    // Under Zoom to Fit the factor found again; the frame fitted.
    void RefitZoom();
    void SetZoom(int factor, bool fit);
    int FittingZoom() const;
    // The picture's point size times the zoom: a division on the screen.
    int ShownCellPixels() const;
    // What the results picture adds to the canvas: the legend's width, and
    // its height below a lower picture.
    QSize PictureExtraPixels() const;

    Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    // The program's host, for what only it does (nullptr under the tests' host).
    QtHost* qtHost_ = nullptr;
    ProgramPaths paths_;
    std::function<bool(const QUrl&)> openUrl_;
    // VELMORA.INI, velmora.conf, the recent layouts and the print dialog's choices.
    std::unique_ptr<ProgramSettings> settings_;
    WindowState state_;
    Canvas canvas_;
    AuxLibrary auxLibrary_;
    QCursor eraserCursor_;
    bool ended_ = false;
    std::array<std::unique_ptr<AreaOutlineTool>, 8> areaTools_;
    std::unique_ptr<HeadToolWindow> headToolWindow_;
    EditHistory* history_ = nullptr;
    // The grid view as the command classes below work it.
    std::unique_ptr<GridWindow> gridWindow_;
    // New, Open, Save, Save As.
    std::unique_ptr<LayoutCommands> layoutCommands_;
    // Clear, Draw Sprinklers, the fills, Run Time, Grid, Degree of Rotation.
    std::unique_ptr<HeadCommands> headCommands_;
    // Data Directory and the Units menu.
    std::unique_ptr<DataDirectoryCommands> dataDirectoryCommands_;
    // Done and Edit Layout.
    std::unique_ptr<ResultsCommands> resultsCommands_;
    std::array<std::unique_ptr<GridTool>, 8> headTools_;
    // The cursor-step keys on the grid, and their own cursor while the pointer stays put.
    std::unique_ptr<KeyboardCursor> keyboardCursor_;

    HelpViewer* helpViewer_ = nullptr;
    HelpKeyFilter* helpKeys_ = nullptr;
    std::unique_ptr<AboutBox> splash_; // the start-up banner while it is up
    // The About box, Modify File and the spacing study.
    std::unique_ptr<SideWindows> sideWindows_;

    // Controls.
    QWidget* client_ = nullptr;
    // Pic_ToolBar: the tools, the role buttons and the typed position.
    std::unique_ptr<WindowToolBar> toolBar_;
    // Lbl_Xy(4): the progress and result texts.
    std::unique_ptr<StatusLine> statusLine_;
    // The picture box: a 1-pixel border round the drawing area that shows the canvas.
    QFrame* picGrid_ = nullptr;
    CanvasWidget* gridDrawing_ = nullptr;
    CanvasWidget* legendDrawing_ = nullptr;
    LabelControl* lblGrid_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    std::array<QWidget*, 3> picGray_{};
    SprinklerPanel* frmSprs_ = nullptr;
    // The dock that holds the sprinkler panel beside the field.
    QDockWidget* sprsDock_ = nullptr;
    ResultsView* results_ = nullptr;
    // The name plate, New, Open and the recent layouts.
    std::unique_ptr<StartScreen> startScreen_;
    QWidget* picTemp_ = nullptr;

    // Menus, and the actions whose state the window sets (the action table
    // keeps the rest).
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuTool_ = nullptr;
    QMenu* mnuFill_ = nullptr;
    QMenu* mnuUnits_ = nullptr;
    QMenu* mnuView_ = nullptr;
    QMenu* mnuHlp_ = nullptr;
    // Each entry of Actions() with its action (the mode table applies to these).
    std::vector<std::pair<const WindowAction*, QAction*>> actions_;
    // The recent layouts in the File menu and on the start screen.
    std::unique_ptr<RecentFilesMenu> recentMenu_;
    QAction* mnuUndo_ = nullptr;
    QAction* mnuRedo_ = nullptr;
    ToolMenuActions mnuSpr_{}; // the Tool menu, by tool number
    QAction* mnuAcross_ = nullptr;
    QAction* mnuDown_ = nullptr;
    QAction* mnuAandD_ = nullptr;
    QAction* mnuRotate_ = nullptr;
    QAction* mnuOutside_ = nullptr;
    QAction* mnuEnglish_ = nullptr;
    QAction* mnuMetric_ = nullptr;
    QAction* mnuZoomFit_ = nullptr;
};
