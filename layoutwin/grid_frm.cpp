#include "layoutwin/grid_frm.h"

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "analysis/sched_coeff.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "core/units.h"
#include "datafiles/settings_file.h"
#include "datafiles/slot_loading.h"
#include "dialogs/about_box.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/print_frm.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/outline_editing.h"
#include "draw/qt_text.h"
#include "editing/fill_snapping.h"
#include "editing/placement.h"
#include "files/dir_listing.h"
#include "layoutwin/area_tools.h"
#include "layoutwin/data_directory_commands.h"
#include "layoutwin/distribution_panel.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_picture_view.h"
#include "layoutwin/window_menus.h"
#include "layoutwin/head_commands.h"
#include "layoutwin/head_tools.h"
#include "layoutwin/keyboard_cursor.h"
#include "layoutwin/help_commands.h"
#include "layoutwin/layout_commands.h"
#include "layoutwin/printer_commands.h"
#include "layoutwin/program_settings.h"
#include "layoutwin/recent_files_menu.h"
#include "layoutwin/results_commands.h"
#include "layoutwin/results_view.h"
#include "layoutwin/side_windows.h"
#include "layoutwin/sprinkler_panel.h"
#include "layoutwin/start_screen.h"
#include "layoutwin/status_line.h"
#include "layoutwin/tool_pictures.h"
#include "layoutwin/window_tool_bar.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"
#include "platform/program_icon.h"
#include "platform/qt_host.h"

namespace {

constexpr int kScrollBarThickness = 17;
// The same as the scroll bar thickness, so that a box is as wide as the bar it stands beside.
constexpr int kGrayBoxSize = 17;
// The designed size of the window before start-up sizes it to the screen.
constexpr int kDesignWidth = 630;
constexpr int kDesignHeight = 434;
// The start-up banner stays up at least this long, so that it can be read.
constexpr std::chrono::milliseconds kSplashTime{1500};

const QColor kStartScreenColour(0x40, 0x40, 0x40);

} // namespace

Grid_Frm::Grid_Frm(Store& store, Host& host, UiDialogs& dialogs, const QString& programDir, QWidget* parent)
    : Grid_Frm(store, host, dialogs, ProgramPaths::InOneDirectory(programDir), parent)
{
}

Grid_Frm::Grid_Frm(Store& store, Host& host, UiDialogs& dialogs, const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent), store_(store), host_(host), dialogs_(dialogs), paths_(paths)
{
    setObjectName("Grid_Frm");
    UpdateTitle();
    setWindowIcon(ProgramIcon());
    resize(kDesignWidth, kDesignHeight);

    document_ = new LayoutDocument(
        store_, host_, [this] { return CurrentEditingMark(); }, this);
    connect(document_, &LayoutDocument::historyChanged, this,
            [this] { menus_->ShowUndoSteps(document_->History(), state_.Mode); });
    // The title's mark shows while the layout differs from its file.
    connect(document_, &LayoutDocument::savedChanged, this, [this](bool saved) { setWindowModified(!saved); });
    connect(document_, &LayoutDocument::fileNameChanged, this, [this] { UpdateTitle(); });
    connect(document_, &LayoutDocument::stepShown, this, &Grid_Frm::ShowEditedLayout);
    // The results view starts again when the result is dropped (Edit Layout).
    connect(document_, &LayoutDocument::resultChanged, this, [this] {
        if (document_->Result().Rates.Empty())
            results_->Begin();
    });

    BuildControls();
    BuildCommands();
    menus_->Build(*menuBar(), Actions(), *this, *startScreen_);
    connect(menus_, &WindowMenus::recentChosen, this,
            [this](int i) { RunGuarded(host_, [&] { layoutCommands_->OpenRecent(i); }); });
    ConnectCommands();
    SetTabOrder();
    // The window's own help topic; the controls of the tool bar and the start screen have theirs.
    SetHelpContext(this, 1000);

    // The menu keys win over the coordinate fields' own Ctrl+Z and Ctrl+A.
    auto* menuKeys = new MenuKeysFirst(this, this);
    for (QLineEdit* field : {toolBar_->XField(), toolBar_->YField()})
        field->installEventFilter(menuKeys);

    help_ = std::make_unique<HelpCommands>(host_, paths_, *this, *toolBar_->Bar());
    printing_ = std::make_unique<PrinterCommands>(store_, host_, dialogs_, *settings_, *results_, *this);
    EnterMode(WindowMode::StartScreen);
}

Grid_Frm::Grid_Frm(Store& store, QtHost& host, const ProgramPaths& paths, QWidget* parent)
    : Grid_Frm(store, host, host, paths, parent)
{
    // The program's host: its dialogs belong to this window, the engine's
    // status texts appear in the tool bar, and the Help buttons of the file
    // dialogs open this window's help.
    qtHost_ = &host;
    host.SetWindow(this);
    host.SetStatusHandler([this](const std::string& text) { SetStatusText(text); });
    host.SetHelpHandler([this](int context) { help_->ShowHelpContext(context); });
    printing_->UsePrinter(host.Printer());
}

Grid_Frm::~Grid_Frm()
{
    if (qtHost_) {
        qtHost_->SetStatusHandler(nullptr);
        qtHost_->SetHelpHandler(nullptr);
    }
    // The picture widget outlives this body; it must let go of the canvas first.
    view_->Drawing()->SetCanvas(nullptr);
}

// ---- Controls ----------------------------------------------------------------------

void Grid_Frm::BuildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName("Grid_Frm_Client");
    SetBackground(client_, kStartScreenColour);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    view_ = new GridPictureView(store_, host_, state_, canvas_, client_, this);
    connect(view_, &GridPictureView::zoomFitChanged, this, [this](bool fit) { menus_->ShowZoomFit(fit); });
    connect(document_, &LayoutDocument::layoutChanged, view_, &GridPictureView::ShowChange);
    startScreen_ = std::make_unique<StartScreen>(client_, *this);
    BuildSprinklerPanel();
    // The menus are built later, from the action table; the tool bar shows the Tool menu's actions.
    menus_ = new WindowMenus(host_, this);
    toolBar_ = std::make_unique<WindowToolBar>(client_, state_, menus_->ToolActions());
    // The status line: the progress and result texts.
    statusLine_ = std::make_unique<StatusLine>(toolBar_->Bar(), state_);
    BuildResultsView();
    view_->Attach(toolBar_->Bar(), *results_);
    editing_ = new GridEditing(store_, host_, state_, canvas_, *document_, *view_, *toolBar_, *results_, *frmSprs_,
                               *this, *client_, eraserCursor_, this);
}

void Grid_Frm::BuildResultsView()
{
    results_ = new ResultsView(store_, host_, canvas_, toolBar_->Bar());
    connect(results_, &ResultsView::statusChanged, this, [this](const std::string& text) {
        SetStatusText(text);
        host_.PumpEvents();
    });
    connect(results_, &ResultsView::printRequested, this, [this] { printing_->PrintCommand(); });
    results_->SetStatusLabel(statusLine_->Label());
    for (QPushButton* button : {results_->CopyButton(), results_->SCButton(), results_->DistributionButton()})
        PressOnEnter(button);
    // Beside the picture, never over it.
    addDockWidget(Qt::RightDockWidgetArea, results_->Distribution());
    results_->Distribution()->hide();
}

void Grid_Frm::BuildSprinklerPanel()
{
    frmSprs_ = new SprinklerPanel(store_, host_, state_, document_->History(), client_);
    connect(frmSprs_, &SprinklerPanel::statusChanged, this, [this](const std::string& text) { SetStatusText(text); });
    connect(frmSprs_, &SprinklerPanel::gridFocusWanted, view_, &GridPictureView::Focus);
    connect(frmSprs_, &SprinklerPanel::studyWanted, this,
            [this](Slot slot) { RunGuarded(host_, [this, slot] { sideWindows_->ShowStudy(slot); }); });
    // Another layout (New, Open) puts the panel away.
    connect(document_, &LayoutDocument::layoutChanged, frmSprs_, [this](const LayoutChange& change) {
        if (change.Replaced)
            frmSprs_->hide();
    });
    // The panel stands beside the field in a dock of its own, which the
    // window's client area makes room for: the layout stays in view while
    // sprinklers are chosen. The dock is shown and hidden with the panel.
    sprsDock_ = new QDockWidget(this);
    sprsDock_->setObjectName("Dock_Sprs");
    sprsDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The panel's own frame carries its caption: the dock shows no title bar.
    auto* noTitle = new QWidget(sprsDock_);
    noTitle->setFixedSize(0, 0);
    sprsDock_->setTitleBarWidget(noTitle);
    sprsDock_->setWidget(frmSprs_);
    addDockWidget(Qt::RightDockWidgetArea, sprsDock_);
    sprsDock_->hide();
    connect(frmSprs_, &SprinklerPanel::shownChanged, sprsDock_, &QDockWidget::setVisible);

    picTemp_ = new QWidget(client_);
    picTemp_->setObjectName("Pic_Temp(0)");
    picTemp_->hide();
}

void Grid_Frm::SetTabOrder()
{
    const WindowToolBar& bar = *toolBar_;
    QWidget::setTabOrder(view_->Drawing(), bar.XField());
    QWidget::setTabOrder(bar.XField(), bar.YField());
    QWidget::setTabOrder(bar.YField(), bar.AnchorButton());
    QWidget::setTabOrder(bar.AnchorButton(), bar.DrawSprinklersButton());
    QWidget::setTabOrder(bar.DrawSprinklersButton(), bar.ClearButton());
    QWidget::setTabOrder(bar.ClearButton(), bar.CloseButton());
}

// ---- Start-up ----------------------------------------------------------------------

void Grid_Frm::StartUp()
{
    // The banner is a window of its own: shown before the main window, it is
    // not shown again with it.
    splash_ = std::make_unique<AboutBox>();
    const auto shown = std::chrono::steady_clock::now();
    {
        BusyGuard busy(host_);
        splash_->ShowAsSplash();

        help_->OpenHelpFile();

        const bool settingsRead = settings_->ReadSettingsFile();
        ApplyStartupDefaults(settingsRead);
        settings_->ReadConf();
        // The stored selections load their sprinklers; the default fill
        // spacing follows the quarter slot's radius.
        ShowStoredSprinklers();

        // Full screen, the start screen centred in it.
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            setGeometry(area);
            setWindowState(windowState() | Qt::WindowMaximized);
            toolBar_->FitWidth(area.width());
        }
        startScreen_->Centre();

        ResetTools();
        ClearOutlines(store_);
        frmSprs_->hide();
        EnterMode(WindowMode::StartScreen);

        state_.AuxLibraryLoaded = auxLibrary_.Load(paths_.libDir);
        eraserCursor_ = auxLibrary_.EraserCursor();
    }
    // The banner closes once it has been up long enough to be read; the window
    // is ready for work meanwhile.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown);
    if (elapsed >= kSplashTime) {
        splash_.reset();
        return;
    }
    // In front of the main window, which is shown after start-up.
    QTimer::singleShot(0, this, [this] {
        if (splash_)
            splash_->raise();
    });
    QTimer::singleShot(kSplashTime - elapsed, this, [this] { splash_.reset(); });
}

void Grid_Frm::ApplyStartupDefaults(bool settingsRead)
{
    if (!settingsRead) {
        // Without stored settings: empty lists, English units, Auto Rotate on,
        // Outside Placement off; the marks show it.
        UseUnitSystem(store_, false);
        store_.AutoRotate = true;
        store_.OutsidePlacement = false;
    }
    ApplyMenuMarks();

    store_.UnitLength = store_.MetricMode ? 0.5f : 1.0f;
    state_.Editing.FillAcrossStep = SlotFillStep(store_, Slot::QuarterCircle);
    state_.ActiveSlot = Slot::QuarterCircle;
    state_.Editing.PickedHead = -1;

    // Slot geometry: quarter, half and full circle as the palette gives them;
    // until a list selection the part circle is the quarter from -π to -π/2.
    ResetSlotArcs(store_, PartCircleReset::Unselected);

    state_.SlotArcs = {90, 180, 0, 360, 180, 360};
    store_.CellPixels = 10;
    store_.SnapStep = 1;
    state_.SearchArc = 90;
}

// The check marks show the options they stand for.
void Grid_Frm::ApplyMenuMarks()
{
    menus_->ShowOptions(store_);
}

bool Grid_Frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        ClientResized();
    return QMainWindow::eventFilter(watched, event);
}

void Grid_Frm::ClientResized()
{
    if (!toolBar_ || !statusLine_ || !view_->Frame())
        return; // still being built
    toolBar_->FitWidth(client_->width());
    statusLine_->FitWidth(client_->width());
    startScreen_->Centre();
    if (!view_->Frame()->isHidden())
        RunGuarded(host_, [this] {
            view_->RefitZoom();
            view_->Arrange();
        });
}

// ---- Modes -------------------------------------------------------------------------

void Grid_Frm::ResetTools()
{
    SetStatusText("");
    ClearSC(store_);
    state_.CurrentTool = 0;
    state_.GridLeft = store_.CellPixels;
    state_.GridTop = store_.CellPixels * GridViewOf(store_).MarginCells;
    canvas_.SetDrawStyle(DrawStyle::Dotted);
    EnterMode(WindowMode::Area);
    host_.PumpEvents();
    view_->Drawing()->setCursor(Qt::CrossCursor);
    store_.AppRate.Resize(-1, store_.GridWidth + 1, -1, store_.GridHeight + 1, std::int16_t{0});
}

namespace {

// F1 on the grid, or anywhere in the window without a topic of its own, opens
// the topic of the step the user is at.
int StepHelpContext(WindowMode mode)
{
    switch (mode) {
    case WindowMode::Area:
        return 1301;
    case WindowMode::Heads:
        return 1303;
    case WindowMode::Results:
        return 1001;
    case WindowMode::StartScreen:
        break;
    }
    return 1000;
}

} // namespace

void Grid_Frm::EnterMode(WindowMode mode)
{
    const ModeLook& look = LookOf(mode);
    // The results view opens at Zoom to Fit, whatever the screen; leaving it,
    // the editing view gets its own zoom back.
    const bool wasResults = ShowsResults(state_);
    if (mode == WindowMode::Results && !wasResults) {
        state_.EditingZoom = state_.Zoom;
        state_.EditingZoomFit = state_.ZoomFit;
        state_.ZoomFit = true;
    } else if (mode != WindowMode::Results && wasResults) {
        state_.Zoom = state_.EditingZoom;
        state_.ZoomFit = state_.EditingZoomFit;
    }
    menus_->ShowZoomFit(state_.ZoomFit);
    // The sprinkler panel edits heads: the results view gets its room, and
    // Edit Layout brings the panel back as it was.
    if (mode == WindowMode::Results)
        sprsDock_->hide();
    else if (wasResults)
        sprsDock_->setVisible(!frmSprs_->isHidden());
    state_.Mode = mode;
    // Heads mode is the layout's too: its file and its history record it.
    // New and Clear return the layout to drawing its area.
    if (mode == WindowMode::Heads)
        store_.HeadsMode = true;
    SetHelpContext(this, StepHelpContext(mode));

    startScreen_->Show(look.startScreen, settings_ ? settings_->RecentLayouts().size() : 0);
    toolBar_->Bar()->setVisible(look.toolBar);
    view_->Frame()->setVisible(look.grid);
    view_->Caption()->setVisible(look.gridCaption);
    if (!look.scrollBars) {
        // ArrangeView shows them where the picture needs them.
        view_->HorizontalBar()->hide();
        view_->VerticalBar()->hide();
        for (QWidget* box : view_->GrayBoxes())
            box->hide();
    }

    toolBar_->ShowToolSet(look);

    statusLine_->MoveTo(toolBar_->ShowButtons(look, *results_));
    results_->SetShown(look.resultsButtons, look.rateLine);
    toolBar_->EditLayoutButton()->setVisible(look.resultsButtons);

    menus_->EnterMode(look, mode);
    menus_->ShowUndoSteps(document_->History(), mode);
    // The legend belongs to the results view.
    view_->FitPictureFrame();
}

void Grid_Frm::SetStatusText(const std::string& text)
{
    statusLine_->SetStatusText(text);
}

// ---- Commands ----------------------------------------------------------------------

void Grid_Frm::ClearButtonPressed()
{
    // One button serves several modes: where its role is Print, it prints the results. A hidden
    // button's role does nothing.
    switch (LookOf(state_.Mode).clearRole) {
    case ButtonRole::Clear:
        headCommands_->Clear();
        break;
    case ButtonRole::Print:
        results_->PrintResults();
        break;
    default:
        break;
    }
}

void Grid_Frm::CloseButtonPressed()
{
    switch (LookOf(state_.Mode).closeRole) {
    case ButtonRole::Exit:
        // Goes through closeEvent, so leaving by this button asks the save question as well.
        close();
        break;
    case ButtonRole::Done:
        RunGuarded(host_, [this] { resultsCommands_->RunAnalysis(); });
        break;
    default:
        break;
    }
}

void Grid_Frm::UpdateTitle()
{
    if (store_.LayoutFile.empty())
        setWindowTitle(kWindowTitle);
    else
        setWindowTitle(QString::fromLatin1(kWindowTitle) + " - " + FromEngineText(store_.LayoutFile));
    // The mark shows while the layout differs from its file (setWindowModified).
    setWindowTitle(windowTitle() + QStringLiteral("[*]"));
}

bool Grid_Frm::ConfirmSave()
{
    return layoutCommands_->ConfirmSave();
}

bool Grid_Frm::OpenLayoutFile(const std::string& path)
{
    return layoutCommands_->OpenFile(path);
}

void Grid_Frm::RunAnalysis()
{
    resultsCommands_->RunAnalysis();
}

void Grid_Frm::LoadSlotSprinkler(Slot slot)
{
    frmSprs_->LoadSlot(slot);
}

void Grid_Frm::ShowStoredSprinklers()
{
    frmSprs_->ShowStoredLists();
    ApplyMenuMarks();
    // Taken only after ShowStoredLists, because the step comes from the sprinkler loaded into the
    // quarter slot.
    state_.Editing.FillAcrossStep = SlotFillStep(store_, Slot::QuarterCircle);
}

ProgramConf& Grid_Frm::Conf()
{
    return settings_->Conf();
}

Study_Frm* Grid_Frm::StudyWindow() const
{
    return sideWindows_->Study();
}

bool Grid_Frm::CloseMainWindow()
{
    if (!ConfirmSave())
        return false;
    auxLibrary_.Free();
    state_.AuxLibraryLoaded = false;
    help_->QuitHelp();
    settings_->WriteSettingsFile();
    WriteDataDirSettings(store_, host_);
    ended_ = true;
    emit programEnded();
    return true;
}

void Grid_Frm::closeEvent(QCloseEvent* event)
{
    if (ended_) {
        event->accept();
        return;
    }
    // Starts as false, so if the guarded call ends early without a result, the window stays open.
    bool close = false;
    RunGuarded(host_, [&] { close = CloseMainWindow(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void Grid_Frm::wheelEvent(QWheelEvent* event)
{
    if (view_->Wheel(event))
        event->accept();
    else
        QMainWindow::wheelEvent(event);
}

void Grid_Frm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from a dialog or another window: the grid follows the pointer again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && editing_)
        RunGuarded(host_, [this] { editing_->FollowPointerAgain(); });
}

// ---- After an undo or a redo --------------------------------------------------------

EditingMark Grid_Frm::CurrentEditingMark() const
{
    return EditingMark{state_.Editing.AnchorX, state_.Editing.AnchorY, menus_->FillsEnabled()};
}

void Grid_Frm::ShowHeadsMode()
{
    // The first slot with a sprinkler, else the Pointer.
    std::optional<Slot> first;
    for (Slot slot : kAllSlots)
        if (!first && store_.Slots[SlotIndex(slot)].ListIndexField >= 0)
            first = slot;
    state_.CurrentTool = first ? ToolOfSlot(*first) : kPointerTool;
    if (first)
        LoadSlotSprinkler(*first);
    canvas_.SetFillStyle(FillStyle::Transparent);
    canvas_.SetFillColour(HeadMarkerColour);
    EnterMode(WindowMode::Heads);
    view_->Drawing()->setCursor(first ? Qt::CrossCursor : Qt::ArrowCursor);
}

void Grid_Frm::ShowEditedLayout(const LayoutEdit& /*edit*/, const EditingMark& mark)
{
    HeadEditing& editing = state_.Editing;
    // A head index held from before may stand for another head now.
    editing.PickedHead = -1;
    editing.Dragging = false;
    editing.DragSlot = SlotOfTool(state_.CurrentTool);
    // The fills start where they started when the step was made.
    editing.AnchorX = mark.AnchorX;
    editing.AnchorY = mark.AnchorY;

    // The window follows the mode the layout is in now.
    if (store_.HeadsMode && state_.Mode == WindowMode::Area) {
        ShowHeadsMode();
    } else if (!store_.HeadsMode && state_.Mode == WindowMode::Heads) {
        // Back to drawing the outlines, as Clear without heads leads there.
        state_.CurrentTool = 0;
        EnterMode(WindowMode::Area);
        view_->Drawing()->setCursor(Qt::CrossCursor);
        SetStatusText("");
    }
    SetFillsEnabled(AreaDetermined(state_) && mark.FillsEnabled);
}
