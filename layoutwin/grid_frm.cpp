#include "layoutwin/grid_frm.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

#include "core/host.h"
#include "core/numtext.h"
#include "core/slot_geometry.h"
#include "core/store.h"
#include "core/units.h"
#include "datafiles/settings_file.h"
#include "dialogs/about_box.h"
#include "dialogs/dialog_rules.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/outline_editing.h"
#include "files/dir_listing.h"
#include "layoutwin/command_guard.h"
#include "layoutwin/grid_frm_widgets.h"
#include "layoutwin/tool_pictures.h"
#include "platform/canvas_widget.h"
#include "platform/help_context.h"
#include "platform/help_viewer.h"
#include "platform/program_icon.h"
#include "platform/qt_host.h"
#include "platform/qt_text.h"

namespace {

constexpr const char* kHelpFileName = "VELMORA.HLP";
constexpr int kToolBarHeight = 24;
constexpr int kToolWidth = 24;
constexpr int kToolHeight = 22;
constexpr int kScrollBarThickness = 17;
constexpr int kGrayBoxSize = 17;
// The designed size of the window before start-up sizes it to the screen.
constexpr int kDesignWidth = 630;
constexpr int kDesignHeight = 434;

const QColor kToolBarColour(0xC0, 0xC0, 0xC0);
const QColor kStartScreenColour(0x40, 0x40, 0x40);

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QString Indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

} // namespace

Grid_Frm::Grid_Frm(Store& store, Host& host, UiDialogs& dialogs, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), store_(store), host_(host), dialogs_(dialogs),
      programDir_(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir)
{
    setObjectName("Grid_Frm");
    setWindowTitle(kWindowTitle);
    setWindowIcon(ProgramIcon());
    resize(kDesignWidth, kDesignHeight);

    BuildControls();
    BuildMenus();
    ConnectCommands();
    SetTabOrder();
    SetHelpContexts();

    helpViewer_ = new HelpViewer(host_, this);
    helpKeys_ = new HelpKeyFilter([this](int context) { ShowHelpContext(context); }, this);
    qApp->installEventFilter(helpKeys_);

    // In the program the host is a QtHost: its dialogs belong to this window,
    // the engine's status texts appear in the tool bar, and the Help buttons
    // of the file dialogs open this window's help.
    if (auto* qtHost = dynamic_cast<QtHost*>(&host_)) {
        qtHost->SetWindow(this);
        qtHost->SetStatusHandler([this](const std::string& text) { SetStatusText(text); });
        qtHost->SetHelpHandler([this](int context) { ShowHelpContext(context); });
    }
}

Grid_Frm::~Grid_Frm()
{
    if (auto* qtHost = dynamic_cast<QtHost*>(&host_)) {
        qtHost->SetStatusHandler(nullptr);
        qtHost->SetHelpHandler(nullptr);
    }
    qApp->removeEventFilter(helpKeys_);
    // The picture widget outlives this body; it must let go of the canvas first.
    gridDrawing_->SetCanvas(nullptr);
}

// ---- Controls ----------------------------------------------------------------------

void Grid_Frm::BuildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName("Grid_Frm_Client");
    SetBackground(client_, kStartScreenColour);
    setCentralWidget(client_);

    BuildGridView();
    BuildStartScreen();
    BuildToolBar();
}

void Grid_Frm::BuildToolBar()
{
    auto* toolBar = new PictureControl(client_);
    picToolBar_ = toolBar;
    picToolBar_->setObjectName("Pic_ToolBar");
    picToolBar_->setGeometry(0, 0, kDesignWidth, kToolBarHeight);
    picToolBar_->setFont(LegacyFont("MS Sans Serif", 8));
    SetBackground(picToolBar_, kToolBarColour);
    connect(toolBar, &PictureControl::pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double) {
                RunGuarded(host_, [&] {
                    SelectTool(button == Qt::RightButton ? 2 : 1, 0, static_cast<float>(x / kToolWidth), 0);
                });
            });

    // The pictures of the eleven tools, released and pressed, kept as hidden images.
    for (int k = 0; k < kToolPictureCount; ++k) {
        imgUp_[k] = new QLabel(client_);
        imgUp_[k]->setObjectName(Indexed("Img_Up", k));
        imgUp_[k]->setPixmap(ToolPicture(k, false));
        imgUp_[k]->hide();
        imgDwn_[k] = new QLabel(client_);
        imgDwn_[k]->setObjectName(Indexed("Img_Dwn", k));
        imgDwn_[k]->setPixmap(ToolPicture(k, true));
        imgDwn_[k]->hide();
    }
    for (int i = 0; i < 8; ++i) {
        auto* image = new ImageControl(picToolBar_);
        image->setObjectName(Indexed("Img_Tools", i));
        image->setGeometry(kToolWidth * i, 0, kToolWidth, kToolHeight);
        connect(image, &ImageControl::pressed, this,
                [this, i](Qt::MouseButton) { RunGuarded(host_, [&] { ToolClick(i); }); });
        imgTools_[i] = image;
    }

    cmdSpr_ = MakeButton(picToolBar_, "Cmd_Spr", "Dra&w Sprinklers", {72, 0, 121, kToolHeight});
    cmdClear_ = MakeButton(picToolBar_, "Cmd_Clear", "C&lear", {192, 0, 41, kToolHeight});
    cmdClose_ = MakeButton(picToolBar_, "Cmd_Close", "&Done", {232, 0, 41, kToolHeight});
    cmdClose_->hide();

    picXY_ = new QWidget(picToolBar_);
    picXY_->setObjectName("Pic_XY");
    picXY_->setGeometry(272, 0, 177, 25);
    lblXy_[0] = MakeLabel(picXY_, "Lbl_Xy(0)", "&X", {0, 3, 16, 16});
    txtXY_[0] = new QLineEdit(picXY_);
    txtXY_[0]->setObjectName("Txt_XY(0)");
    txtXY_[0]->setGeometry(16, 1, 41, 19);
    lblXy_[2] = MakeLabel(picXY_, "Lbl_Xy(2)", "&Y", {56, 3, 16, 16});
    txtXY_[1] = new QLineEdit(picXY_);
    txtXY_[1]->setObjectName("Txt_XY(1)");
    txtXY_[1]->setGeometry(72, 1, 41, 19);
    lblXy_[0]->setBuddy(txtXY_[0]);
    lblXy_[2]->setBuddy(txtXY_[1]);
    cmdAnchor_ = MakeButton(picXY_, "Cmd_Anchor", "&Anchor", {120, 1, 50, 19});
    picXY_->hide();

    // Only digits, the point and erase-left reach the coordinate fields; Enter
    // moves on from X and places from Y.
    for (QLineEdit* field : txtXY_)
        SelectAllOnFocus(field);
    KeyRule xRule;
    xRule.accepted = kDigitsAndPoint;
    xRule.enter = KeyRule::Enter::MoveFocus;
    xRule.enterFocus = txtXY_[1];
    InstallKeyFilter(txtXY_[0], xRule);
    KeyRule yRule;
    yRule.accepted = kDigitsAndPoint;
    yRule.enter = KeyRule::Enter::Perform;
    yRule.enterAction = [this] { RunGuarded(host_, [this] { AnchorCommand(); }); };
    InstallKeyFilter(txtXY_[1], yRule);

    const QFont small = LegacyFont("Small Fonts", 6.75f);
    lblXy_[1] = MakeLabel(picToolBar_, "Lbl_Xy(1)", QString(), {200, 5, 240, 14});
    lblXy_[1]->setFont(small);
    lblXy_[1]->hide();
    lblXy_[4] = MakeLabel(picToolBar_, "Lbl_Xy(4)", QString(), {448, 5, 177, 14});
    lblXy_[4]->setFont(small);
    lblXy_[4]->setTextFormat(Qt::PlainText);
    lblXy_[1]->setTextFormat(Qt::PlainText);

    cmdCopy_ = MakeButton(picToolBar_, "Cmd_Copy", "C&opy", {448, 0, 41, kToolHeight});
    cmdCopy_->hide();
    cmdSC_ = MakeButton(picToolBar_, "Cmd_SC", "&Sched. Coeff.", {488, 0, 89, kToolHeight});
    cmdSC_->hide();

    picToolBar_->hide();
    picToolBar_->raise();
}

void Grid_Frm::BuildStartScreen()
{
    imgZIR_ = new QLabel(client_);
    imgZIR_->setObjectName("Img_ZIR");
    imgZIR_->setPixmap(StartLogoPicture());
    imgZIR_->setGeometry(0, 0, kLogoWidth, kLogoHeight);
    imgLyt_ = new QLabel(client_);
    imgLyt_->setObjectName("Img_Lyt");
    imgLyt_->setPixmap(StartLayoutPicture());
    imgLyt_->setGeometry(88, 136, kLayoutPictureWidth, kLayoutPictureHeight);
    cmdNew_ = MakeButton(client_, "Cmd_New", "&New Layout", {272, 400, 81, 25});

    frmSprs_ = new QGroupBox("Current Sprinklers", client_);
    frmSprs_->setObjectName("Frm_Sprs");
    frmSprs_->setGeometry(71, 137, 513, 257);
    SetBackground(frmSprs_, kToolBarColour);
    frmSprs_->hide();

    picTemp_ = new QWidget(client_);
    picTemp_->setObjectName("Pic_Temp(0)");
    picTemp_->hide();
}

void Grid_Frm::BuildGridView()
{
    picGrid_ = new QFrame(client_);
    picGrid_->setObjectName("Pic_Grid");
    picGrid_->setFrameStyle(QFrame::Box | QFrame::Plain);
    picGrid_->setLineWidth(PictureBorderPixels);
    QPalette border = picGrid_->palette();
    border.setColor(QPalette::WindowText, Qt::black);
    picGrid_->setPalette(border);
    gridDrawing_ = new CanvasWidget(picGrid_);
    gridDrawing_->setObjectName("Pic_Grid_Drawing");
    gridDrawing_->move(PictureBorderPixels, PictureBorderPixels);
    gridDrawing_->SetCanvas(&canvas_);
    gridDrawing_->setCursor(Qt::CrossCursor);
    picGrid_->setFocusProxy(gridDrawing_);
    canvas_.SetFont("Small Fonts", 5.25f);
    picGrid_->hide();

    lblGrid_ = new QLabel(gridDrawing_);
    lblGrid_->setObjectName("Lbl_Grid");
    lblGrid_->setFont(LegacyFont("Small Fonts", 6.75f));
    SetBackground(lblGrid_, QColor(0x80, 0x80, 0x80));
    lblGrid_->setBuddy(gridDrawing_);
    lblGrid_->move(0, 0);

    hScroll_ = new QScrollBar(Qt::Horizontal, client_);
    hScroll_->setObjectName("HScroll1");
    vScroll_ = new QScrollBar(Qt::Vertical, client_);
    vScroll_->setObjectName("VScroll1");
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    hScroll_->setRange(-1, -1);
    hScroll_->setFixedHeight(kScrollBarThickness);
    vScroll_->setRange(-2, -2);
    vScroll_->setFixedWidth(kScrollBarThickness);

    for (int k = 0; k < 3; ++k) {
        picGray_[k] = new PictureControl(client_);
        picGray_[k]->setObjectName(Indexed("Pic_Gray", k));
        picGray_[k]->setFixedSize(kGrayBoxSize, kGrayBoxSize);
        SetBackground(picGray_[k], kToolBarColour);
        picGray_[k]->hide();
    }
}

void Grid_Frm::SetTabOrder()
{
    QWidget::setTabOrder(gridDrawing_, txtXY_[0]);
    QWidget::setTabOrder(txtXY_[0], txtXY_[1]);
    QWidget::setTabOrder(txtXY_[1], cmdAnchor_);
    QWidget::setTabOrder(cmdAnchor_, cmdSpr_);
    QWidget::setTabOrder(cmdSpr_, cmdClear_);
    QWidget::setTabOrder(cmdClear_, cmdClose_);
}

void Grid_Frm::SetHelpContexts()
{
    SetHelpContext(this, 1000);
    for (QLabel* image : imgTools_)
        SetHelpContext(image, 1301);
    SetHelpContext(cmdAnchor_, 1301);
    SetHelpContext(cmdSpr_, 1302);
    SetHelpContext(picXY_, 1302);
    SetHelpContext(cmdSC_, 1300);
    SetHelpContext(cmdNew_, 1202);
    SetHelpContext(cmdClose_, 1202);
    SetHelpContext(cmdCopy_, 1401);
    SetHelpContext(cmdClear_, 1502);
    SetHelpContext(picToolBar_, 1503);
    SetHelpContext(frmSprs_, 1201);
}

// ---- Start-up ----------------------------------------------------------------------

void Grid_Frm::StartUp()
{
    AboutBox splash(this);
    {
        BusyGuard busy(host_);
        splash.ShowAsSplash();

        helpViewer_->OpenHelp(programDir_ + "/" + kHelpFileName);

        // The program's own settings: where the program keeps them now, else
        // the copy that came with the program.
        const std::string programDir = ToPathText(programDir_);
        std::string settingsDir = ProgramSettingsDirectory(programDir);
        if (!FindFile(settingsDir, kSettingsFileName))
            settingsDir = programDir;
        const bool settingsRead = ReadStartupSettings(store_, host_, settingsDir);
        ApplyStartupDefaults(settingsRead);

        // Full screen, the start screen centred in it.
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            setGeometry(area);
            setWindowState(windowState() | Qt::WindowMaximized);
            picToolBar_->resize(area.width(), kToolBarHeight);
        }
        CentreStartScreen();

        ResetTools();
        ClearOutlines(store_);
        ShowStartScreenState();

        state_.AuxLibraryLoaded = auxLibrary_.Load(programDir_);
        eraserCursor_ = auxLibrary_.EraserCursor();
    }
    splash.close();
}

void Grid_Frm::ApplyStartupDefaults(bool settingsRead)
{
    if (!settingsRead) {
        // Without stored settings: empty lists, English units, Auto Rotate on,
        // Outside Placement off; the marks show it.
        store_.MetricMode = false;
        LoadEnglishUnits(store_.Units);
        store_.AutoRotate = true;
        store_.OutsidePlacement = false;
        store_.Marks = MenuMarks{false, true, true, false};
    }
    ApplyMenuMarks();

    store_.UnitLength = store_.MetricMode ? 0.5f : 1.0f;
    state_.FillAcrossStep = store_.Slots[0].Radius / store_.UnitLength;
    state_.ActiveSlot = 0;
    state_.PickedHead = -1;

    // Slot geometry: quarter, half and full circle as the palette gives them;
    // until a list selection the part circle is the quarter from -π to -π/2.
    for (int slot : {0, 1, 3}) {
        const SlotArc arc = CircleSlotArc(slot, 0);
        store_.Slots[slot].StartAngle = arc.StartAngle;
        store_.Slots[slot].EndAngle = arc.EndAngle;
    }
    store_.Slots[2].StartAngle = -PiValue;
    store_.Slots[2].EndAngle = -HalfPi;
    for (int slot : {0, 1, 2, 4, 5})
        store_.Slots[slot].SlotTurn = 0;

    state_.SlotArcs = {90, 180, 0, 360, 180, 360};
    store_.CellPixels = 10;
    store_.SnapStep = 1;
    state_.SearchArc = 90;
}

void Grid_Frm::ApplyMenuMarks()
{
    mnuMetric_->setChecked(store_.Marks.Metric);
    mnuEnglish_->setChecked(store_.Marks.English);
    mnuRotate_->setChecked(store_.Marks.AutoRotate);
    mnuOutside_->setChecked(store_.Marks.Outside);
}

void Grid_Frm::CentreStartScreen()
{
    const int width = client_->width() > 1 ? client_->width() : this->width();
    for (QWidget* widget : std::initializer_list<QWidget*>{imgZIR_, imgLyt_, frmSprs_, cmdNew_})
        widget->move((width - widget->width()) / 2, widget->y());
}

void Grid_Frm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    picToolBar_->resize(client_->width(), kToolBarHeight);
    // The status text may use the tool bar up to its right end.
    lblXy_[4]->resize(std::max(177, client_->width() - lblXy_[4]->x() - 4), lblXy_[4]->height());
    CentreStartScreen();
    if (!picGrid_->isHidden())
        RunGuarded(host_, [this] { ArrangeView(); });
}

// ---- Modes -------------------------------------------------------------------------

void Grid_Frm::ResetTools()
{
    cmdClear_->setText("C&lear");
    SetStatusText("");
    PlaceToolButtons(cmdSpr_->x() + cmdSpr_->width());
    store_.SchedCoeff = -1;
    state_.ToolSetOffset = 0;
    cmdSpr_->show();
    SetHelpContext(cmdAnchor_, 1301);
    cmdAnchor_->setText("&Anchor");
    cmdClose_->setText("&Done");
    cmdClose_->hide();
    cmdSC_->hide();
    store_.CurrentTool = 0;
    state_.GridLeft = store_.CellPixels;
    state_.GridTop = store_.CellPixels * GridViewOf(store_).MarginCells;
    canvas_.SetDrawStyle(DrawStyle::Dotted);
    SetToolPictures(0);
    for (QLabel* image : imgTools_)
        SetHelpContext(image, 1301);
    for (int k = 0; k < kToolPictureCount; ++k)
        mnuSpr_[k]->setVisible(k < 3);
    mnuFill_->menuAction()->setVisible(false);
    // Change Heads has nothing to work on outside heads mode.
    mnuHeads_->setEnabled(false);
    host_.PumpEvents();
    gridDrawing_->setCursor(Qt::CrossCursor);
    store_.AppRate.Resize(-1, store_.GridWidth + 1, -1, store_.GridHeight + 1, std::int16_t{0});
    store_.SCWindowWidth = 0;
    store_.SCWindowHeight = 0;
}

// Cmd_Clear at `clearLeft`, Cmd_Close at its right edge.
void Grid_Frm::PlaceToolButtons(int clearLeft)
{
    cmdClear_->move(clearLeft, 0);
    cmdClose_->move(cmdClear_->x() + cmdClear_->width(), 0);
}

// The tool buttons of the current set: `pressed` shows its pressed picture,
// the others their released ones. Buttons outside the set show nothing.
void Grid_Frm::SetToolPictures(int pressed)
{
    const int count = state_.ToolSetOffset == 0 ? 3 : 8;
    for (int i = 0; i < 8; ++i) {
        if (i >= count) {
            imgTools_[i]->setPixmap(QPixmap());
            continue;
        }
        const int picture = i + state_.ToolSetOffset;
        imgTools_[i]->setPixmap(i == pressed ? imgDwn_[picture]->pixmap() : imgUp_[picture]->pixmap());
    }
}

void Grid_Frm::ShowStartScreenState()
{
    picToolBar_->hide();
    picGrid_->hide();
    hScroll_->hide();
    vScroll_->hide();
    for (QWidget* box : picGray_)
        box->hide();
    frmSprs_->hide();
    imgZIR_->show();
    imgLyt_->show();
    cmdNew_->show();

    mnuTool_->menuAction()->setVisible(false);
    mnuFill_->menuAction()->setVisible(false);
    mnuEdit_->menuAction()->setVisible(true);
    mnuUnits_->menuAction()->setVisible(true);
    for (QAction* save : mnuSave_)
        save->setEnabled(false);
    SetUndoEnabled(false);
    mnuHeads_->setEnabled(false);
    mnuGridSize_->setEnabled(false);
    mnuRunTime_->setEnabled(false);
    mnuAcross_->setEnabled(false);
    mnuDown_->setEnabled(false);
    mnuAandD_->setEnabled(false);
}

void Grid_Frm::ShowHeadsModeTools()
{
    mnuFill_->menuAction()->setVisible(true);
    PlaceToolButtons(imgTools_[7]->x() + imgTools_[7]->width());
    cmdClose_->setText("&Done");
    cmdClose_->show();
    cmdSpr_->hide();
    state_.ToolSetOffset = 3;
    for (QLabel* image : imgTools_)
        image->show();
    SetToolPictures(store_.CurrentTool);
    cmdAnchor_->setText("&Place");
    SetHelpContext(cmdAnchor_, 1302);
    mnuHeads_->setEnabled(true);
    for (int k = 0; k < kToolPictureCount; ++k)
        mnuSpr_[k]->setVisible(k >= 3);
    for (QLabel* image : imgTools_)
        SetHelpContext(image, 1303);
}

void Grid_Frm::ShowResultsViewTools()
{
    for (QWidget* box : picGray_)
        box->hide();
    hScroll_->hide();
    vScroll_->hide();
    for (QLabel* image : imgTools_)
        image->hide();
    cmdClose_->move(0, 0);
    cmdClose_->setText("E&xit");
    cmdClear_->move(cmdClose_->x() + cmdClose_->width(), 0);
    cmdClear_->setText("&Print");
    cmdCopy_->move(cmdClear_->x() + cmdClear_->width(), 0);
    cmdSC_->move(cmdCopy_->x() + cmdCopy_->width(), 0);
    cmdSpr_->hide();
    mnuFill_->menuAction()->setVisible(false);
    mnuTool_->menuAction()->setVisible(false);
    mnuEdit_->menuAction()->setVisible(false);
    picXY_->hide();
    lblGrid_->hide();
    cmdSC_->show();
    cmdClose_->show();
    cmdClear_->show();
    cmdCopy_->show();
}

void Grid_Frm::SetUndoEnabled(bool on)
{
    mnuUndo_->setEnabled(on);
}

void Grid_Frm::SetStatusText(const std::string& text)
{
    store_.StatusText = text;
    lblXy_[4]->setText(FromLegacyText(text));
}

// ---- Commands ----------------------------------------------------------------------

void Grid_Frm::ClearCommand()
{
    store_.LayoutSaved = false;
    // As "&Print" the button belongs to the results view.
    if (cmdClear_->text() != "C&lear")
        return;
    {
        BusyGuard busy(host_);
        if (store_.OutlineCount == 0 && store_.PolygonCount == 0)
            SetUndoEnabled(false);
        if (!store_.HeadsMode) {
            ResetTools();
            ClearOutlines(store_);
            cmdClose_->hide();
        }
        ApplyGridScale(store_, GridViewOf(store_), canvas_);
        if (store_.HeadCount == 0) {
            store_.HeadsMode = false;
            ResetTools();
        }
        RedrawGridBase();
        DrawOutlines(store_, GridViewOf(store_), canvas_);
        canvas_.SetPersistent(false);
        if (store_.HeadsMode) {
            ResizeHeads(store_, 0);
            store_.HeadCount = 0;
        }
        store_.OutlineOpen = false;
        ScrollBarsToMinimum();
        if (!picGrid_->isHidden())
            picGrid_->setFocus();
    }
}

void Grid_Frm::UseEnglishUnits()
{
    store_.MetricMode = false;
    store_.Marks.English = true;
    store_.Marks.Metric = false;
    ApplyMenuMarks();
    LoadEnglishUnits(store_.Units);
}

void Grid_Frm::UseMetricUnits()
{
    store_.MetricMode = true;
    store_.Marks.English = false;
    store_.Marks.Metric = true;
    ApplyMenuMarks();
    LoadMetricUnits(store_.Units);
}

void Grid_Frm::PrinterSetupCommand()
{
    // Cancelling the printer setup is not an error.
    dialogs_.PrinterSetup();
}

void Grid_Frm::PrinterFontCommand()
{
    const std::optional<FontChoice> font =
        dialogs_.ChooseFont(FontChoice{store_.PrinterFontName, static_cast<float>(store_.PrinterFontSize)});
    if (!font)
        return;
    store_.PrinterFontName = font->name;
    store_.PrinterFontSize = ToInt16(font->size);
}

void Grid_Frm::HelpCommand(int item)
{
    switch (item) {
    case 1:
        helpViewer_->SearchKeyword(QString());
        break;
    case 2:
    case 3:
    case 4:
        helpViewer_->ShowContext(item);
        break;
    case 5:
        helpViewer_->HelpOnHelp();
        break;
    default:
        break;
    }
}

void Grid_Frm::ShowHelpContext(int context)
{
    if (context == HelpViewer::kHelpOnHelpContext)
        helpViewer_->HelpOnHelp();
    else if (context > 0)
        helpViewer_->ShowContext(context);
    else
        helpViewer_->ShowContents();
}

void Grid_Frm::AboutCommand()
{
    AboutBox::OpenAbout(this);
}

bool Grid_Frm::CloseMainWindow()
{
    if (!ConfirmSave())
        return false;
    auxLibrary_.Free();
    state_.AuxLibraryLoaded = false;
    helpViewer_->QuitHelp();
    WriteSettings(store_, host_, ProgramSettingsDirectory(ToPathText(programDir_)));
    // Before a data directory is known there is nothing to keep there.
    if (!store_.DataDir.empty())
        WriteSettings(store_, host_, store_.DataDir);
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
    bool close = false;
    RunGuarded(host_, [&] { close = CloseMainWindow(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void Grid_Frm::ReportError(int code)
{
    ReportMessage(host_, ErrorText(code));
}
