// The menus of the main window and the wiring of its commands.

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
#include "layoutwin/grid_window.h"
#include "layoutwin/head_commands.h"
#include "layoutwin/head_tools.h"
#include "layoutwin/layout_commands.h"
#include "layoutwin/program_settings.h"
#include "layoutwin/results_commands.h"
#include "layoutwin/results_view.h"
#include "layoutwin/side_windows.h"
#include "layoutwin/sprinkler_panel.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"

namespace {

// Builds the caption of one recent-layout entry. Index 0 with the path "A&B" gives "&1 A&&B",
// which Qt shows as "1 A&B" with the 1 underlined as the access key.
QString MenuText(std::size_t index, const std::string& path)
{
    QString text = FromEngineText(path);
    // Qt takes a single ampersand in a caption as the mark of an access key and hides it, so each
    // ampersand of the path is doubled to show up as itself.
    text.replace('&', "&&");
    // The path goes in with the last arg call. Put in first, a path containing "%2" or another
    // place marker would have part of itself replaced by the later call.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(text);
}

// Creates a top-level menu and gives the name and the help number both to the menu and to its
// entry in the menu bar, which are separate Qt objects. AddAction later reads the number back from
// the menu, so it must be set before the menu gets its entries.
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption, int helpContext)
{
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    SetHelpContext(menu, helpContext);
    SetHelpContext(menu->menuAction(), helpContext);
    return menu;
}

// Turns a Qt button into the bit number that PlaceAt takes: left 1, right 2, middle 4. Other
// buttons give 0.
int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Packs the modifier keys into one number by adding bits: Shift 1, Ctrl 2, Alt 4. Shift with Alt
// gives 5; no modifier, or only others such as the keypad flag, gives 0.
int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

// Adds one entry to the end of a menu. The name is turned into a QString here, so callers may pass
// the text of a short-lived QByteArray, as the loops in BuildMenus do. A null shortcut leaves the
// entry without a key.
QAction* Grid_Frm::AddAction(QMenu* menu, const char* name, const QString& caption, const char* shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // The program's own keys act while any of its controls has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // A new entry starts with the help number of its menu. An entry that needs its own number must
    // get it after this call, or it would be overwritten here.
    SetHelpContext(action, HelpContextOf(menu));
    return action;
}

void Grid_Frm::AddSeparator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(name);
}

// Creates the menu actions that the rest of the window works with. It has to run before
// ConnectCommands, which connects to these actions, and before UpdateRecentMenu, which fills in
// the recent entries. Entries appear on screen in the order they are added, so moving a call moves
// its entry.
void Grid_Frm::BuildMenus()
{
    QMenuBar* bar = menuBar();

    mnuFile_ = AddMenu(bar, "Mnu_File", "&File", 1100);
    mnuNew_ = AddAction(mnuFile_, "Mnu_New", "&New");
    mnuOpen_ = AddAction(mnuFile_, "Mnu_Open", "&Open...", "Ctrl+F12");
    mnuSave_[0] = AddAction(mnuFile_, "Mnu_Save(0)", "&Save", "Shift+F12");
    mnuSave_[1] = AddAction(mnuFile_, "Mnu_Save(1)", "Save &As...", "F12");
    mnuEditLayout_ = AddAction(mnuFile_, "Mnu_Edit_Layout", "&Edit Layout");
    AddExportCommand();
    AddSeparator(mnuFile_, "Mnu_Modify(0)");
    mnuModify_ = AddAction(mnuFile_, "Mnu_Modify(1)", "&Modify Grid File...");
    AddSeparator(mnuFile_, "Mnu_Modify(3)");
    mnuPrinterSet_ = AddAction(mnuFile_, "Mnu_Printer_Set", "&Printer Setup...");
    mnuFonts_ = AddAction(mnuFile_, "Mnu_Fonts", "Printer &Font...");
    // The recent layouts, shown by UpdateRecentMenu.
    mnuRecentLine_ = mnuFile_->addSeparator();
    // This separator is kept in a member, unlike those made by AddSeparator, because
    // UpdateRecentMenu hides it when there are no recent layouts.
    mnuRecentLine_->setObjectName("Mnu_Recent(0)");
    for (std::size_t i = 0; i < mnuRecent_.size(); ++i) {
        // Number 0 of this name belongs to the separator, so the entries count from 1:
        // mnuRecent_[0] is named "Mnu_Recent(1)". The captions stay empty until UpdateRecentMenu
        // sets them.
        const QByteArray name = QStringLiteral("Mnu_Recent(%1)").arg(i + 1).toLatin1();
        mnuRecent_[i] = AddAction(mnuFile_, name.constData(), QString());
        // The digit keys have consecutive codes in Qt, so i = 0 gives Alt+1 and i = 2 gives Alt+3,
        // matching the number that MenuText puts before the path. The scheme covers nine entries,
        // since there is no digit key after Key_9.
        mnuRecent_[i]->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i))));
    }
    AddSeparator(mnuFile_, "Mnu_Exit(0)");
    mnuExit_ = AddAction(mnuFile_, "Mnu_Exit(1)", "E&xit", "Ctrl+F4");

    mnuEdit_ = AddMenu(bar, "Mnu_Edit", "&Edit", 1101);
    mnuUndo_ = AddAction(mnuEdit_, "Mnu_Undo", "&Undo", "Ctrl+Z");
    mnuRedo_ = AddAction(mnuEdit_, "Mnu_Redo", "&Redo", "Ctrl+Y");
    // setShortcuts replaces the whole list of keys, including the Ctrl+Y just set by AddAction.
    // Ctrl+Y is therefore repeated here; leaving it out would keep only Ctrl+Shift+Z.
    mnuRedo_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    AddSeparator(mnuEdit_, "Mnu_Data(0)");
    mnuData_ = AddAction(mnuEdit_, "Mnu_Data(1)", "&Data Directory...", "Ctrl+I");
    mnuHeads_ = AddAction(mnuEdit_, "Mnu_Heads", "&Change Heads...", "Ctrl+H");
    mnuGridSize_ = AddAction(mnuEdit_, "Mnu_Grid_Size", "&Grid...", "Ctrl+G");
    mnuRunTime_ = AddAction(mnuEdit_, "Mnu_Run_Time", "Run &Time...", "Ctrl+T");
    mnuEditSpr_ = AddAction(mnuEdit_, "Mnu_Edit_Spr", "&Sprinklers...", "Ctrl+S");
    mnuStudy_ = AddAction(mnuEdit_, "Mnu_Study", "Spacing Stud&y...");
    // These four entries replace the number 1101 they took over from the Edit menu.
    SetHelpContext(mnuStudy_, 1208);
    SetHelpContext(mnuData_, 1200);
    SetHelpContext(mnuEditSpr_, 1201);
    SetHelpContext(mnuGridSize_, 1202);

    mnuTool_ = AddMenu(bar, "Mnu_Tool", "&Tool", 1103);
    // The position of a caption is its tool number: it indexes mnuSpr_ and is what ConnectCommands
    // hands to MenuToolClick. Changing the order here without changing the tool numbers would make
    // an entry choose a different tool from the one it names.
    static const char* const kToolCaptions[] = {
        "&Bordered Polygon", "&Polygon", "&Non-Filled Polygon", "&Quarter",    "&Half",
        "&Three Quarter",    "&Full",    "Half &Strip",         "Full Stri&p", "&Eraser",
        "Po&inter"};
    for (int k = 0; k < 11; ++k) {
        const QByteArray name = QStringLiteral("Mnu_Spr(%1)").arg(k).toLatin1();
        mnuSpr_[k] = AddAction(mnuTool_, name.constData(), QString::fromLatin1(kToolCaptions[k]));
        // The three polygon entries, 0 to 2, share one help number; entries 3 to 10 share the
        // other.
        SetHelpContext(mnuSpr_[k], k < 3 ? 1301 : 1303);
        // The mark shows the current tool.
        mnuSpr_[k]->setCheckable(true);
    }

    mnuFill_ = AddMenu(bar, "Mnu_Fill", "F&ill", 1104);
    mnuAcross_ = AddAction(mnuFill_, "Mnu_Across", "&Across", "Ctrl+A");
    mnuDown_ = AddAction(mnuFill_, "Mnu_Down", "&Down", "Ctrl+D");
    mnuAandD_ = AddAction(mnuFill_, "Mnu_AandD", "A&cross and Down", "Ctrl+B");
    AddSeparator(mnuFill_, "Mnu_Deg(0)");
    mnuDeg_ = AddAction(mnuFill_, "Mnu_Deg(1)", "D&egree of Rotation...", "Ctrl+E");
    SetHelpContext(mnuDeg_, 1100);
    AddSeparator(mnuFill_, "Mnu_Rotate(0)");
    mnuRotate_ = AddAction(mnuFill_, "Mnu_Rotate(1)", "Auto &Rotate", "Ctrl+O");
    mnuRotate_->setCheckable(true);
    // Sets only the starting mark. setChecked does not emit triggered, so the handler that flips
    // store_.AutoRotate is not run by it.
    mnuRotate_->setChecked(true);
    mnuOutside_ = AddAction(mnuFill_, "Mnu_Outside", "&Outside Placement", "Ctrl+P");
    mnuOutside_->setCheckable(true);

    mnuUnits_ = AddMenu(bar, "Mnu_Units", "&Units", 1102);
    mnuEnglish_ = AddAction(mnuUnits_, "Mnu_English", "&English");
    mnuEnglish_->setCheckable(true);
    mnuMetric_ = AddAction(mnuUnits_, "Mnu_Metric", "&Metric");
    mnuMetric_->setCheckable(true);

    BuildViewMenu();

    mnuHlp_ = AddMenu(bar, "Mnu_Hlp", "&Help", 1105);
    static const char* const kHelpCaptions[] = {"&Search", "&Contents", "&Keyboard", "C&ommands", "&Using Help"};
    // k counts from 1 because the same number goes to HelpCommand, while the caption array starts
    // at 0. So k = 1 is "Search" and k = 5 is "Using Help".
    for (int k = 1; k <= 5; ++k) {
        const QByteArray name = QStringLiteral("Mnu_Help(%1)").arg(k).toLatin1();
        mnuHelp_[k] = AddAction(mnuHlp_, name.constData(), QString::fromLatin1(kHelpCaptions[k - 1]));
    }
    mnuGuide_ = AddAction(mnuHlp_, "Mnu_User_Guide", "User &Guide");
    AddSeparator(mnuHlp_, "Mnu_Help(6)");
    mnuAbout_ = AddAction(mnuHlp_, "Mnu_About", "&About...");
}

// Fills the callbacks through which the head tools reach the main window, then creates the tools.
// Each tool is constructed from *headToolWindow_, so that object has to exist, with its callbacks
// set, before the first tool is made.
void Grid_Frm::BuildHeadTools()
{
    headToolWindow_ = std::make_unique<HeadToolWindow>();
    headToolWindow_->redrawPicture = [this] { RedrawLayout(); };
    headToolWindow_->setStatus = [this](const std::string& text) { SetStatusText(text); };
    headToolWindow_->setFillsEnabled = [this](bool on) { SetFillsEnabled(on); };
    // The cursor changes only while the sprinkler panel is hidden. With the panel open the request
    // is dropped, not remembered.
    headToolWindow_->showEraserCursor = [this] {
        if (frmSprs_->isHidden())
            gridDrawing_->setCursor(eraserCursor_);
    };
    // Each slot's tool is stored at the index ToolOfSlot gives, so headTools_ is looked up by tool
    // number, not by slot. Only the slot tools, the eraser and the pointer are set here; entries
    // for other tool numbers are left as they were.
    for (Slot slot : kAllSlots)
        headTools_[static_cast<std::size_t>(ToolOfSlot(slot))] = std::make_unique<HeadSlotTool>(slot, *headToolWindow_);
    headTools_[kEraserTool] = std::make_unique<EraserTool>(*headToolWindow_);
    headTools_[kPointerTool] = std::make_unique<PointerTool>(*headToolWindow_);
}

// Switches the three fill directions together. The rotation and outside placement entries of the
// same menu are not touched.
void Grid_Frm::SetFillsEnabled(bool on)
{
    for (QAction* action : {mnuAcross_, mnuDown_, mnuAandD_})
        action->setEnabled(on);
}

// Brings the File menu and the start screen buttons in line with the stored list of recent
// layouts. ProgramSettings calls it through the callback given in BuildCommands. It reads
// settings_, so it must not run before that member has been assigned.
void Grid_Frm::UpdateRecentMenu()
{
    const std::vector<std::string> recent = settings_->RecentLayouts();
    for (std::size_t i = 0; i < mnuRecent_.size(); ++i) {
        // With two recent layouts, entries 0 and 1 are shown and the rest are hidden and emptied.
        // Hiding an action also switches off its Alt+digit key in Qt. Layouts beyond the number of
        // entries are left out.
        mnuRecent_[i]->setVisible(i < recent.size());
        mnuRecent_[i]->setText(i < recent.size() ? MenuText(i, recent[i]) : QString());
    }
    mnuRecentLine_->setVisible(!recent.empty());
    // The start screen offers the same layouts.
    for (std::size_t i = 0; i < cmdRecent_.size(); ++i) {
        QPushButton* button = cmdRecent_[i];
        const QString path = i < recent.size() ? FromEngineText(recent[i]) : QString();
        // A long path keeps its file name and loses its middle; the tooltip has it whole.
        QString text = button->fontMetrics().elidedText(path, Qt::ElideMiddle, button->width() - 16);
        // Doubled only after the text has been shortened. Doing it earlier would count ampersands
        // that are not drawn towards the width, and the cut could split a pair.
        text.replace('&', "&&");
        button->setText(text);
        // Tooltips have no access keys, so the path goes in without doubled ampersands.
        button->setToolTip(path.isEmpty() ? QString() : QStringLiteral("Open ") + path);
    }
    // cmdNew_ serves as the sign that the start screen is up. When it is hidden, the recent
    // buttons still get their new text but are not shown, so a change to the list cannot make them
    // appear over a layout being edited.
    if (!cmdNew_->isHidden()) {
        lblRecent_->setVisible(!recent.empty());
        for (std::size_t i = 0; i < cmdRecent_.size(); ++i)
            cmdRecent_[i]->setVisible(i < recent.size());
    }
}

// Creates the command objects and gives each the callbacks it needs from the window. The callbacks
// capture this and look up members such as resultsCommands_ only when called, so they may name
// objects created further down, but those must not be called until this function has finished.
// history_ and results_ are dereferenced here and must already exist.
void Grid_Frm::BuildCommands()
{
    settings_ = std::make_unique<ProgramSettings>(store_, host_, paths_, [this] { UpdateRecentMenu(); });
    sideWindows_ =
        std::make_unique<SideWindows>(store_, host_, dialogs_, this, [this](float across, float down, float rowOffset) {
            UseSpacingForFill(across, down, rowOffset);
        });

    gridWindow_ = std::make_unique<GridWindow>();
    // This one set of callbacks is handed to the head, layout and results commands. It is filled
    // completely before the first of them is constructed.
    GridWindow& grid = *gridWindow_;
    grid.enterMode = [this](WindowMode mode) { EnterMode(mode); };
    grid.resetTools = [this] { ResetTools(); };
    grid.setStatus = [this](const std::string& text) { SetStatusText(text); };
    grid.loadSlotSprinkler = [this](Slot slot) { LoadSlotSprinkler(slot); };
    grid.setFillsEnabled = [this](bool on) { SetFillsEnabled(on); };
    grid.setArrowCursor = [this](bool arrow) { gridDrawing_->setCursor(arrow ? Qt::ArrowCursor : Qt::CrossCursor); };
    grid.sizeGridPicture = [this] { SizeGridPicture(); };
    grid.redrawGridBase = [this] { RedrawGridBase(); };
    grid.drawOutlines = [this] { DrawOutlinesOnGrid(); };
    grid.redrawLayout = [this] { RedrawLayout(); };
    grid.arrangeView = [this] { ArrangeView(); };
    grid.scrollBarsToMinimum = [this] { ScrollBarsToMinimum(); };
    grid.setGridCaption = [this] { SetGridCaption(); };
    grid.showGrid = [this] { picGrid_->show(); };
    grid.focusGrid = [this] {
        if (!picGrid_->isHidden())
            picGrid_->setFocus();
    };

    HeadCommandWindow headWindow;
    // Places a head as a left click without modifier keys would: 1 is ButtonCode for the left
    // button and 0 is ShiftCode for no keys. The coordinates are passed by reference, so a change
    // PlaceAt makes to them gets back to the caller.
    headWindow.placeAt = [this](float& x, float& y) { PlaceAt(1, 0, x, y); };
    headWindow.followPointerAgain = [this] { FollowPointerAgain(); };
    headCommands_ =
        std::make_unique<HeadCommands>(store_, host_, state_, canvas_, *history_, this, grid, std::move(headWindow));

    DataDirectoryWindow dataWindow;
    dataWindow.applyMenuMarks = [this] { ApplyMenuMarks(); };
    dataWindow.loadAllSlots = [this] { frmSprs_->LoadAllSlots(); };
    dataWindow.showStoredSprinklers = [this] { ShowStoredSprinklers(); };
    dataWindow.setGridCaptionText = [this](const std::string& text) {
        lblGrid_->setText(FromEngineText(text));
        // setText alone does not resize a label that no layout manages, so a longer caption could
        // be cut off without this.
        lblGrid_->adjustSize();
    };
    dataWindow.choosePointer = [this] { ToolClick(kPointerTool); };
    dataDirectoryCommands_ =
        std::make_unique<DataDirectoryCommands>(store_, host_, state_, this, std::move(dataWindow));

    LayoutCommandWindow layoutWindow;
    layoutWindow.hidePanel = [this] { frmSprs_->hide(); };
    layoutWindow.determineArea = [this] { headCommands_->DetermineArea(); };
    // resultsCommands_ is created only at the end of this function. This works because the pointer
    // is read when the callback runs, not when it is stored.
    layoutWindow.forgetResults = [this] { resultsCommands_->ForgetLayoutBeforeResults(); };
    layoutWindow.showStoredSprinklers = [this] { ShowStoredSprinklers(); };
    layoutWindow.useUnits = [this](bool metric) { dataDirectoryCommands_->UseUnits(metric); };
    layoutWindow.updateTitle = [this] { UpdateTitle(); };
    layoutWindow.rememberLayout = [this](const std::string& path) { settings_->RememberLayout(path); };
    layoutWindow.recentLayouts = [this] { return settings_->RecentLayouts(); };
    layoutWindow.forgetLayout = [this](const std::string& path) { settings_->ForgetLayout(path); };
    layoutCommands_ = std::make_unique<LayoutCommands>(store_, host_, dialogs_, state_, canvas_, *history_, this, grid,
                                                       std::move(layoutWindow));

    ResultsCommandWindow resultsWindow;
    // Shows or hides the grid, its buttons and the results as one group, so the results screen is
    // never left half open by this callback.
    resultsWindow.showResultsScreen = [this](bool shown) {
        picGrid_->setVisible(shown);
        cmdClose_->setVisible(shown);
        cmdClear_->setVisible(shown);
        results_->SetShown(shown, shown);
        cmdEditLayout_->setVisible(shown);
    };
    resultsWindow.sizeResultsPicture = [this] { SizeGridPicture(ResultsGridView); };
    resultsWindow.editingMark = [this] { return CurrentEditingMark(); };
    resultsCommands_ =
        std::make_unique<ResultsCommands>(store_, host_, state_, canvas_, *results_, grid, std::move(resultsWindow));
}

// Connects the menus, buttons, canvas and scroll bars to their commands. Runs after the widgets
// and actions exist, because connect needs both ends. Passing this as the context object ends each
// connection when the window is destroyed.
void Grid_Frm::ConnectCommands()
{
    // Wraps a command so that it runs through RunGuarded. The wrapper keeps its own copy of the
    // command, since it outlives this function, and takes no arguments, so Qt drops the checked
    // state or scroll value that the signal carries.
    auto guarded = [this](auto command) { return [this, command] { RunGuarded(host_, command); }; };

    connect(mnuNew_, &QAction::triggered, this, guarded([this] { layoutCommands_->New(); }));
    connect(cmdNew_, &QPushButton::clicked, this, guarded([this] { layoutCommands_->New(); }));
    connect(cmdOpen_, &QPushButton::clicked, this, guarded([this] { layoutCommands_->Open(); }));
    // Button i and menu entry i both pass the index counted from 0, so they open the same layout.
    // The "1" in the first menu caption is index 0.
    for (std::size_t i = 0; i < cmdRecent_.size(); ++i)
        connect(cmdRecent_[i], &QPushButton::clicked, this,
                guarded([this, i] { layoutCommands_->OpenRecent(static_cast<int>(i)); }));
    connect(mnuOpen_, &QAction::triggered, this, guarded([this] { layoutCommands_->Open(); }));
    connect(mnuSave_[0], &QAction::triggered, this, guarded([this] { layoutCommands_->Save(0); }));
    connect(mnuSave_[1], &QAction::triggered, this, guarded([this] { layoutCommands_->Save(1); }));
    connect(mnuModify_, &QAction::triggered, this, guarded([this] { sideWindows_->ShowModify(); }));
    connect(mnuPrinterSet_, &QAction::triggered, this, guarded([this] { PrinterSetupCommand(); }));
    connect(mnuFonts_, &QAction::triggered, this, guarded([this] { PrinterFontCommand(); }));
    connect(mnuExit_, &QAction::triggered, this, [this] { close(); });
    for (std::size_t i = 0; i < mnuRecent_.size(); ++i)
        connect(mnuRecent_[i], &QAction::triggered, this,
                guarded([this, i] { layoutCommands_->OpenRecent(static_cast<int>(i)); }));

    connect(mnuUndo_, &QAction::triggered, this, guarded([this] { history_->Undo(); }));
    connect(mnuRedo_, &QAction::triggered, this, guarded([this] { history_->Redo(); }));
    connect(mnuEditLayout_, &QAction::triggered, this, guarded([this] { resultsCommands_->EditLayout(); }));
    connect(cmdEditLayout_, &QPushButton::clicked, this, guarded([this] { resultsCommands_->EditLayout(); }));
    connect(mnuGridSize_, &QAction::triggered, this, guarded([this] { headCommands_->Grid(); }));
    connect(mnuRunTime_, &QAction::triggered, this, guarded([this] { headCommands_->RunTime(); }));
    // The number chooses the direction: 0 fills across, 1 down and 2 both.
    connect(mnuAcross_, &QAction::triggered, this, guarded([this] { headCommands_->Fill(0); }));
    connect(mnuDown_, &QAction::triggered, this, guarded([this] { headCommands_->Fill(1); }));
    connect(mnuAandD_, &QAction::triggered, this, guarded([this] { headCommands_->Fill(2); }));
    connect(mnuDeg_, &QAction::triggered, this, guarded([this] { headCommands_->DegreeOfRotation(); }));
    connect(cmdSpr_, &QPushButton::clicked, this, guarded([this] { headCommands_->DetermineArea(); }));
    connect(mnuData_, &QAction::triggered, this, guarded([this] { dataDirectoryCommands_->DataDirectory(); }));
    connect(mnuHeads_, &QAction::triggered, this, guarded([this] { ChangeHeadsCommand(); }));
    connect(mnuEditSpr_, &QAction::triggered, this, guarded([this] { SprinklersCommand(); }));
    // The study of the current tool's slot while placing heads, else of the active slot.
    connect(mnuStudy_, &QAction::triggered, this, guarded([this] {
                const std::optional<Slot> toolSlot = SlotOfTool(state_.CurrentTool);
                // Both conditions must hold before the optional is read. In Heads mode with a tool
                // that has no slot, or in any other mode, the active slot is used.
                sideWindows_->ShowStudy(state_.Mode == WindowMode::Heads && toolSlot ? *toolSlot : state_.ActiveSlot);
            }));
    for (int k = 0; k < 11; ++k)
        connect(mnuSpr_[k], &QAction::triggered, this, guarded([this, k] { MenuToolClick(k); }));
    connect(mnuRotate_, &QAction::triggered, this, [this] {
        // Flips the stored setting from its own value instead of reading the action's mark, which
        // Qt has already toggled by the time triggered arrives.
        store_.AutoRotate = !store_.AutoRotate;
        ApplyMenuMarks();
    });
    connect(mnuOutside_, &QAction::triggered, this, [this] {
        store_.OutsidePlacement = !store_.OutsidePlacement;
        ApplyMenuMarks();
        // Called after the flip, so that the new value is already in the store. The Auto Rotate
        // handler above makes no such call.
        NoteDataDirSettingsChange(store_, host_);
    });
    connect(mnuEnglish_, &QAction::triggered, this, guarded([this] { dataDirectoryCommands_->UseUnits(false); }));
    connect(mnuMetric_, &QAction::triggered, this, guarded([this] { dataDirectoryCommands_->UseUnits(true); }));
    for (int k = 1; k <= 5; ++k)
        connect(mnuHelp_[k], &QAction::triggered, this, guarded([this, k] { HelpCommand(k); }));
    connect(mnuGuide_, &QAction::triggered, this, guarded([this] { UserGuideCommand(); }));
    connect(mnuAbout_, &QAction::triggered, this, guarded([this] { sideWindows_->ShowAbout(); }));

    // What Cmd_Clear and Cmd_Close do follows the mode, not their captions.
    connect(cmdClear_, &QPushButton::clicked, this, guarded([this] { ClearButtonPressed(); }));
    connect(cmdClose_, &QPushButton::clicked, this, [this] { CloseButtonPressed(); });
    connect(results_->CopyButton(), &QPushButton::clicked, this, guarded([this] { results_->CopyToClipboard(); }));
    connect(results_->SCButton(), &QPushButton::clicked, this, guarded([this] { results_->RunSC(this); }));
    connect(cmdAnchor_, &QPushButton::clicked, this, guarded([this] { AnchorCommand(); }));

    connect(gridDrawing_, &CanvasWidget::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y) {
                RunGuarded(host_, [&] {
                    float fx = static_cast<float>(x);
                    float fy = static_cast<float>(y);
                    // PlaceAt takes its coordinates by reference, which is why they are first
                    // copied into local floats. Whatever it writes to them is dropped here, unlike
                    // in the placeAt callback of the head commands.
                    PlaceAt(ButtonCode(button), ShiftCode(modifiers), fx, fy);
                });
            });
    connect(gridDrawing_, &CanvasWidget::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                // Cleared before the move is handled, so GridMouseMove already finds no keyboard
                // position.
                keyboardCursor_.reset(); // the mouse leads again
                RunGuarded(host_, [&] { GridMouseMove(static_cast<float>(x), static_cast<float>(y)); });
            });
    connect(gridDrawing_, &CanvasWidget::doubleClicked, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double, double) {
                RunGuarded(host_, [&] { GridDoubleClick(); });
            });
    connect(gridDrawing_, &CanvasWidget::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
                RunGuarded(host_, [&] { GridMouseUp(static_cast<float>(x), static_cast<float>(y)); });
            });
    connect(gridDrawing_, &CanvasWidget::keyDown, this,
            [this](int key, Qt::KeyboardModifiers) { RunGuarded(host_, [&] { GridKeyDown(key); }); });
    connect(gridDrawing_, &CanvasWidget::keyTyped, this,
            [this](QChar character) { RunGuarded(host_, [&] { GridKeyTyped(character.unicode()); }); });

    // valueChanged also fires when code moves a scroll bar, not just when the user drags it.
    // Setting a new value elsewhere in the window therefore runs these handlers too, unless the
    // bar's signals are blocked.
    connect(hScroll_, &QScrollBar::valueChanged, this, guarded([this] { HScrollChanged(); }));
    connect(vScroll_, &QScrollBar::valueChanged, this, guarded([this] { VScrollChanged(); }));
}
