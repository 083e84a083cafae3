#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QCursor>
#include <QMainWindow>
#include <QString>

#include "draw/canvas.h"
#include "platform/aux_library.h"
#include "platform/ui_dialogs.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;
class CanvasWidget;
class HelpViewer;
class HelpKeyFilter;
class Host;
struct Store;

// The main window: tool bar, grid view with its scroll bars, the sprinkler
// panel and the start screen, the menus and the commands they dispatch.
// It holds the program's Store and a Host (a QtHost in the program, a
// scripted host in the tests); every message and file dialog goes through
// the Host. Controls and menu items carry their names as objectName.
class Grid_Frm : public QMainWindow {
    Q_OBJECT
  public:
    // The window state that is not shared with the engine.
    struct WindowState {
        std::int16_t ToolSetOffset = 0; // 0 area tools, 3 head tools
        std::int16_t ActiveSlot = 0;
        std::array<std::int16_t, 6> SlotArcs{90, 180, 0, 360, 180, 360};
        std::int16_t SearchArc = 90;
        std::int16_t PickedHead = -1;
        float GridLeft = 10;
        float GridTop = 30;
        float FillAcrossStep = 0;
        float FillDownStep = 0;
        float RowOffset = 0;
        float AnchorX = 0;
        float AnchorY = 0;
        bool LastWasFill = false;
        std::int16_t LastFillCount = 0;
        bool Dragging = false;
        std::int16_t DragIndex = 0;
        std::int16_t DragSlot = 0;
        float LastMouseX = 0;
        float LastMouseY = 0;
        bool AuxLibraryLoaded = false;
    };

    // `programDir` holds VELMORA.INI, VELMORA.HLP and the ZIR library; by
    // default the directory of the running program.
    Grid_Frm(Store& store, Host& host, UiDialogs& dialogs, const QString& programDir = QString(),
             QWidget* parent = nullptr);
    ~Grid_Frm() override;

    // ---- Start-up and shut-down --------------------------------------------
    // Runs once after construction: splash, help file, settings, defaults,
    // full-screen size, start screen, auxiliary library.
    void StartUp();
    // The close handling: the save question, then the library, the help
    // window and both settings files. False when the close is refused.
    bool CloseMainWindow();

    // ---- Modes -------------------------------------------------------------
    // The tool bar in area mode (start-up, Clear, New, Open).
    void ResetTools();
    // The tool bar and menus of heads mode and of the results view, as the
    // Draw Sprinklers and Done commands show them.
    void ShowHeadsModeTools();
    void ShowResultsViewTools();

    // ---- Commands ----------------------------------------------------------
    // The save question before New, Open and closing; true: go on.
    bool ConfirmSave();
    void NewLayout();
    // 0 Save, 1 Save As. A cancelled dialog or a failed write raises DialogCancelled.
    void SaveLayout(int index);
    void ClearCommand();
    void UseEnglishUnits();
    void UseMetricUnits();
    void PrinterSetupCommand();
    void PrinterFontCommand();
    // 1 Search, 2 Contents, 3 Keyboard, 4 Commands, 5 Using Help.
    void HelpCommand(int item);
    void ShowHelpContext(int context);
    void AboutCommand();

    // ---- The grid ----------------------------------------------------------
    // A press on the grid (button 1 left, 2 right, 0 typed or Insert) at
    // (x, y) in grid units; x and y come back snapped and clamped.
    void PlaceAt(int button, int shift, float& x, float& y);
    // "&Anchor" / "&Place": PlaceAt at the typed coordinates.
    void AnchorCommand();
    // Tool button i (0..7) clicked; `SelectTool` takes the tool bar's x in
    // button widths; `MenuToolClick` the Tool menu index 0..10.
    void ToolClick(int i);
    void SelectTool(int button, int shift, float x, float y);
    void MenuToolClick(int index);
    void GridMouseMove(float x, float y);
    void GridKeyDown(int key);

    // ---- The grid view -----------------------------------------------------
    void SizeGridPicture();
    void ArrangeView();
    void HScrollChanged();
    void VScrollChanged();
    void SetGridCaption();
    // The progress and result text at the right of the tool bar.
    void SetStatusText(const std::string& text);

    Store& GetStore() { return store_; }
    Canvas& GridCanvas() { return canvas_; }
    WindowState& State() { return state_; }
    const QCursor& EraserCursor() const { return eraserCursor_; }

  signals:
    // The window has closed for good; the program ends.
    void programEnded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    void BuildToolBar();
    void BuildStartScreen();
    void BuildGridView();
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const char* name, const QString& caption, const char* shortcut = nullptr);
    void AddSeparator(QMenu* menu, const char* name);
    void ConnectCommands();
    void SetTabOrder();
    void SetHelpContexts();

    void ShowStartScreenState();
    void CentreStartScreen();
    void SetToolPictures(int pressed);
    void PlaceToolButtons(int clearLeft);
    void SetUndoEnabled(bool on);
    void UpdateTitle();
    void RedrawGridBase();
    void DrawSCRectangle();
    void ScrollBarsToMinimum();
    void ReportError(int code);
    void ApplyStartupDefaults(bool settingsRead);
    void ApplyMenuMarks();

    Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    QString programDir_;
    WindowState state_;
    Canvas canvas_;
    AuxLibrary auxLibrary_;
    QCursor eraserCursor_;
    bool ended_ = false;

    HelpViewer* helpViewer_ = nullptr;
    HelpKeyFilter* helpKeys_ = nullptr;

    // Controls.
    QWidget* client_ = nullptr;
    QWidget* picToolBar_ = nullptr;
    std::array<QLabel*, 8> imgTools_{};
    std::array<QLabel*, 11> imgUp_{};
    std::array<QLabel*, 11> imgDwn_{};
    QPushButton* cmdSpr_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdSC_ = nullptr;
    QWidget* picXY_ = nullptr;
    std::array<QLineEdit*, 2> txtXY_{};
    QPushButton* cmdAnchor_ = nullptr;
    std::array<QLabel*, 5> lblXy_{};
    // The picture box: a 1-pixel border round the drawing area that shows the canvas.
    QFrame* picGrid_ = nullptr;
    CanvasWidget* gridDrawing_ = nullptr;
    QLabel* lblGrid_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    std::array<QWidget*, 3> picGray_{};
    QGroupBox* frmSprs_ = nullptr;
    QLabel* imgZIR_ = nullptr;
    QLabel* imgLyt_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QWidget* picTemp_ = nullptr;

    // Menus.
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuTool_ = nullptr;
    QMenu* mnuFill_ = nullptr;
    QMenu* mnuUnits_ = nullptr;
    QMenu* mnuHlp_ = nullptr;
    QAction* mnuNew_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    std::array<QAction*, 2> mnuSave_{};
    QAction* mnuModify_ = nullptr;
    QAction* mnuPrinterSet_ = nullptr;
    QAction* mnuFonts_ = nullptr;
    QAction* mnuExit_ = nullptr;
    QAction* mnuUndo_ = nullptr;
    QAction* mnuData_ = nullptr;
    QAction* mnuHeads_ = nullptr;
    QAction* mnuGridSize_ = nullptr;
    QAction* mnuRunTime_ = nullptr;
    QAction* mnuEditSpr_ = nullptr;
    std::array<QAction*, 11> mnuSpr_{};
    QAction* mnuAcross_ = nullptr;
    QAction* mnuDown_ = nullptr;
    QAction* mnuAandD_ = nullptr;
    QAction* mnuDeg_ = nullptr;
    QAction* mnuRotate_ = nullptr;
    QAction* mnuOutside_ = nullptr;
    QAction* mnuEnglish_ = nullptr;
    QAction* mnuMetric_ = nullptr;
    std::array<QAction*, 7> mnuHelp_{};
    QAction* mnuAbout_ = nullptr;
};
