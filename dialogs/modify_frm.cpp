#include "dialogs/modify_frm.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/errors.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/store.h"
#include "analysis/spacing_study.h"
#include "datafiles/grid_spin.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/drives.h"
#include "dialogs/import_csv_frm.h"
#include "draw/canvas.h"
#include "draw/qt_text.h"
#include "files/atomic_file.h"
#include "files/dir_listing.h"
#include "platform/canvas_widget.h"
#include "platform/command_guard.h"
#include "platform/help_context.h"
#include "platform/ui_dialogs.h"
#include "platform/window_commands.h"

namespace {

constexpr int kHelpContext = 1204;
constexpr const char* kGridPattern = "*.DT?";
// Controls stand left of this line (twips); the picture is centred right of it.
constexpr int kControlsRight = 3120;
// Items in the directory list show an indented short name, so the full path travels with each item
// under this role.
constexpr int kPathRole = Qt::UserRole;

// The header picture's designed place, in twips.
constexpr int kHeaderLeft = kControlsRight, kHeaderTop = 3360, kHeaderWidth = 5295, kHeaderHeight = 1935;
// The test-data checks under it.
constexpr int kChecksLeft = kControlsRight + 60, kChecksTop = 5355, kChecksWidth = 6600, kChecksHeight = 3600;

// A button's access key clicks it at once: the animated click merges presses
// that come quicker than its animation, and each press of a step button is a step.
class ClickAtOnceFilter : public QObject {
  public:
    // The button is also the filter's parent, so Qt deletes the filter together with the button.
    explicit ClickAtOnceFilter(QPushButton* button) : QObject(button), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::Shortcut)
            return false;
        if (button_->isEnabled()) {
            button_->setFocus(Qt::ShortcutFocusReason);
            button_->click();
        }
        // Returning true consumes the shortcut, so the button's own animated click does not follow
        // and count a second step. A disabled button swallows its key without acting.
        return true;
    }

  private:
    QPushButton* button_;
};

// Whether a directory can be listed (an unreadable drive cannot).
bool Readable(const std::string& dir)
{
    // The error_code form reports a failed open through `error` instead of throwing, so an
    // unreadable directory is an ordinary false.
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    return !error;
}

// `dir` and each directory above it, the root first.
std::vector<std::string> PathFromRoot(const std::string& dir)
{
    std::vector<std::string> chain;
    std::filesystem::path p = std::filesystem::path(dir).lexically_normal();
    // A trailing slash survives normalising and leaves an empty file name. Without this step
    // "/media/disk/" would give both "/media/disk/" and "/media/disk"; with it the chain is "/",
    // "/media", "/media/disk". The root has no file name either and is left alone.
    if (p.has_filename() == false && p != p.root_path())
        p = p.parent_path();
    while (true) {
        chain.push_back(p.string());
        // The root is its own parent, so the climb has to stop there or it would never end.
        if (p == p.root_path() || p.parent_path() == p || p.empty())
            break;
        p = p.parent_path();
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Indents by two spaces per level: "/media/disk" at level 2 reads as four spaces and "disk". The
// root has no file name, so its whole path is shown.
QString ItemName(const std::string& path, int level)
{
    std::string name = std::filesystem::path(path).filename().string();
    if (name.empty())
        name = path;
    return QString(level * 2, QLatin1Char(' ')) + QString::fromStdString(name);
}

void SingleSelection(QListWidget* list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

} // namespace

Modify_Frm::Modify_Frm(const Store& store, Host& host, UiDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store), host_(host), dialogs_(dialogs), units_(store.Units),
      headerCanvas_(std::make_unique<Canvas>(TwipsToPixels(5295), TwipsToPixels(1935))),
      gridCanvas_(std::make_unique<Canvas>())
{
    setObjectName("Modify_Frm");
    setWindowTitle("Modify File");
    SetHelpContext(this, kHelpContext);
    BuildControls();
    Load();
}

// Members are destroyed before the QWidget base deletes its child widgets, so the canvas widgets
// outlive the two images they were given.
Modify_Frm::~Modify_Frm()
{
    // The widgets show the canvases: let go of them before the canvases go.
    picSpr_->SetCanvas(nullptr);
    picDensogram_->SetCanvas(nullptr);
}

const Canvas& Modify_Frm::Densogram() const
{
    return *gridCanvas_;
}
const Canvas& Modify_Frm::Header() const
{
    return *headerCanvas_;
}

void Modify_Frm::BuildControls()
{
    setFont(DialogFont());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto button = [this](const char* name, const char* caption, int left, int top) {
        auto* b = MakeDialogButton(*this, name, caption, left, top, 735, 375);
        b->setAutoDefault(false);
        PressOnEnter(b);
        return b;
    };

    // One column of controls at the left, wide enough for the folders' names
    // and the buttons' captions in the dialogs' face: the designed column of
    // 1455 twips held only about 13 of its characters. Below the folder list
    // everything keeps its designed order and spacing.
    constexpr int left = 120;
    constexpr int width = kControlsRight - 2 * left;
    constexpr int half = (width - 105) / 2;
    constexpr int second = left + half + 105;
    constexpr int down = 600; // the folder list's extra height
    drive1_ = new QComboBox(this);
    drive1_->setObjectName("Drive1");
    PlaceTwips(*drive1_, left, 120, width, 315);
    dir1_ = new QListWidget(this);
    dir1_->setObjectName("Dir1");
    PlaceTwips(*dir1_, left, 480, width, 1380 + down);
    SingleSelection(dir1_);
    lblFileName_ = new QLabel("File &Name", this);
    lblFileName_->setObjectName("Lbl_File_Name");
    PlaceTwips(*lblFileName_, left, 2040 + down, width, 240);
    txtFileName_ = new QLineEdit(this);
    txtFileName_->setObjectName("Txt_File_Name");
    PlaceTwips(*txtFileName_, left, 2280 + down, width, 315);
    lblFileName_->setBuddy(txtFileName_);
    file1_ = new QListWidget(this);
    file1_->setObjectName("File1");
    // A little below the name field, so that the field is not read as the list's first line.
    PlaceTwips(*file1_, left, 2655 + down, width, 1455);
    SingleSelection(file1_);

    cmdView_ = button("Cmd_View", "&View", left, 4200 + down);
    PlaceTwips(*cmdView_, left, 4200 + down, half, 375);
    cmdSpin_ = button("Cmd_Spin", "S&pin", second, 4200 + down);
    PlaceTwips(*cmdSpin_, second, 4200 + down, half, 375);
    cmdRot_[0] = button("Cmd_Rot(0)", "C&lockwise", left, 4680 + down);
    PlaceTwips(*cmdRot_[0], left, 4680 + down, width, 375);
    label1_ = new QLabel("R&otate:", this);
    label1_->setObjectName("Label1");
    PlaceTwips(*label1_, left, 5160 + down, half, 315);
    txtRot_ = new QLineEdit(this);
    txtRot_->setObjectName("Txt_Rot");
    PlaceTwips(*txtRot_, second, 5160 + down, half, 315);
    label1_->setBuddy(txtRot_);
    cmdRot_[1] = button("Cmd_Rot(1)", "Counte&r-Clock", left, 5565 + down);
    PlaceTwips(*cmdRot_[1], left, 5565 + down, width, 375);
    cmdSave_ = button("Cmd_Save", "&Save", left, 6045 + down);
    PlaceTwips(*cmdSave_, left, 6045 + down, half, 375);
    cmdClose_ = button("Cmd_Close", "&Close", second, 6045 + down);
    PlaceTwips(*cmdClose_, second, 6045 + down, half, 375);
    lblMeasure_ = new QLabel(this);
    lblMeasure_->setObjectName("Lbl_Measure");
    PlaceTwips(*lblMeasure_, left, 6525 + down, width, 285);
    // The window's status line: what the last command did.
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("Lbl_Status");
    PlaceTwips(*lblStatus_, left, 6885 + down, kHeaderLeft + kHeaderWidth - left, 285);
    // Below the status line: readings from a spreadsheet.
    cmdImportCsv_ = button("Cmd_Import_Csv", "&Import CSV...", left, 7245 + down);
    PlaceTwips(*cmdImportCsv_, left, 7245 + down, width, 375);
    // The fields in the system's own colours: on the window's white their
    // frames would not show.
    for (QWidget* field : std::initializer_list<QWidget*>{drive1_, txtFileName_, txtRot_})
        field->setPalette(QGuiApplication::palette());
    for (QPushButton* step : cmdRot_)
        step->installEventFilter(new ClickAtOnceFilter(step));

    picSpr_ = new CanvasWidget(this);
    picSpr_->setObjectName("Pic_Spr");
    picSpr_->SetCanvas(headerCanvas_.get());
    PlaceTwips(*picSpr_, kHeaderLeft, kHeaderTop, kHeaderWidth, kHeaderHeight);
    // The checks of the test stand under its header.
    lblChecks_ = new QLabel(this);
    lblChecks_->setObjectName("Lbl_Checks");
    lblChecks_->setWordWrap(true);
    lblChecks_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblChecks_->setTextFormat(Qt::PlainText);
    PlaceTwips(*lblChecks_, kChecksLeft, kChecksTop, kChecksWidth, kChecksHeight);
    lblChecks_->hide();
    picDensogram_ = new CanvasWidget(this);
    picDensogram_->setObjectName("Pic_Densogram");
    picDensogram_->SetCanvas(gridCanvas_.get());
    PlaceTwips(*picDensogram_, kControlsRight, 120, 7695, 5175);
    picDensogram_->hide();

    SelectAllOnFocus(txtFileName_);
    SelectAllOnFocus(txtRot_);
    KeyRule typed;
    typed.chars = KeyRule::Chars::Any;
    typed.enter = KeyRule::Enter::Perform;
    typed.enterAction = [this] {
        WindowCommands::Running running(commands_);
        RunGuarded(host_, [this] { OpenTypedName(); });
    };
    InstallKeyFilter(txtFileName_, typed, &host_);
    KeyRule angle;
    angle.accepted = kDigits;
    angle.length = KeyRule::Length::NumberBelowLimit;
    angle.limit = 360;
    angle.enter = KeyRule::Enter::Perform;
    angle.enterAction = [this] {
        WindowCommands::Running running(commands_);
        RunGuarded(host_, [this] { SpinCommand(); });
        txtRot_->selectAll();
    };
    InstallKeyFilter(txtRot_, angle, &host_);

    // Every action reports its own failure and goes no further, and the
    // window stays until it has returned.
    auto guarded = [this](auto action) {
        return [this, action](auto&&...) {
            WindowCommands::Running running(commands_);
            RunGuarded(host_, action);
        };
    };
    connect(drive1_, &QComboBox::currentIndexChanged, this,
            [this, guarded](int index) { guarded([this, index] { ChangeDrive(index); })(); });
    connect(dir1_, &QListWidget::itemActivated, this, [this, guarded](QListWidgetItem* item) {
        const std::string path = ToPathText(item->data(kPathRole).toString());
        guarded([this, path] { OpenDirectory(path); })();
    });
    connect(file1_, &QListWidget::currentRowChanged, this,
            [this, guarded](int row) { guarded([this, row] { ShowHeader(row); })(); });
    connect(file1_, &QListWidget::itemDoubleClicked, this, guarded([this] { ViewCommand(); }));
    connect(cmdView_, &QPushButton::clicked, this, guarded([this] { ViewCommand(); }));
    connect(cmdSpin_, &QPushButton::clicked, this, guarded([this] { SpinCommand(); }));
    connect(cmdRot_[0], &QPushButton::clicked, this, guarded([this] { RotateCommand(0); }));
    connect(cmdRot_[1], &QPushButton::clicked, this, guarded([this] { RotateCommand(1); }));
    connect(txtRot_, &QLineEdit::textChanged, this, guarded([this] { TurnTextChanged(); }));
    connect(cmdSave_, &QPushButton::clicked, this, guarded([this] { SaveCommand(); }));
    connect(cmdImportCsv_, &QPushButton::clicked, this, guarded([this] { ImportCsvCommand(); }));
    connect(cmdClose_, &QPushButton::clicked, this, [this] { close(); });
}

// Sizes the window and opens the starting directory. ListDrives has to run before OpenDirectory,
// because DriveOf and the drive box both work from drives_.
void Modify_Frm::Load()
{
    // The whole screen from its top-left corner.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect area = screen->availableGeometry();
        setGeometry(area.left(), area.top(), area.width(), area.height());
    }
    headerCanvas_->SetScale(0, 0.5f, 40, 8.5f);
    ListDrives();
    std::string dir = store_.DataDir.empty() ? std::string("/") : store_.DataDir;
    // A data directory that cannot be read gives way to the drive it lies on.
    OpenDirectory(Readable(dir) ? dir : DriveOf(dir, drives_));
}

void Modify_Frm::ListDrives()
{
    drives_ = SystemDrives();
    // Adding the first entry makes it current. Unblocked, that signal would reach ChangeDrive and
    // open the root before Load has chosen a directory.
    QSignalBlocker quiet(drive1_);
    drive1_->clear();
    for (const std::string& drive : drives_)
        drive1_->addItem(QString::fromStdString(drive));
}

void Modify_Frm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        commands_.Closing();
}

bool Modify_Frm::event(QEvent* e)
{
    // Coming back to the window, the file list has the focus when it holds a grid file.
    if (e->type() == QEvent::WindowActivate && file1_->currentItem() &&
        file1_->currentItem()->text().toUpper().contains(QLatin1String(".DT")))
        file1_->setFocus();
    return QWidget::event(e);
}

void Modify_Frm::ChangeDrive(int index)
{
    // A combo box reports -1 when it has no current entry.
    if (index < 0 || index >= static_cast<int>(drives_.size()))
        return;
    const std::string drive = drives_[static_cast<std::size_t>(index)];
    // Save then finds no chosen file until a row is selected again.
    shownFile_.clear();
    ShowHeaderPicture(false);
    if (!Readable(drive)) {
        ReportMessage(host_, "Device " + drive + " Unavailable");
        // Putting the box back must not signal, or ChangeDrive would be entered again from inside
        // itself.
        QSignalBlocker quiet(drive1_);
        const std::string back = DriveOf(store_.DataDir.empty() ? dir_ : store_.DataDir, drives_);
        drive1_->setCurrentIndex(drive1_->findText(QString::fromStdString(back)));
        return;
    }
    OpenDirectory(drive);
}

void Modify_Frm::OpenDirectory(const std::string& dir)
{
    dir_ = dir;
    shownFile_.clear();
    txtFileName_->clear();
    {
        QSignalBlocker quiet(drive1_);
        drive1_->setCurrentIndex(drive1_->findText(QString::fromStdString(DriveOf(dir, drives_))));
    }

    // The directories from the root down to this one, then the ones inside it.
    dir1_->clear();
    const std::vector<std::string> chain = PathFromRoot(dir);
    int level = 0;
    for (const std::string& path : chain) {
        auto* item = new QListWidgetItem(ItemName(path, level++), dir1_);
        item->setData(kPathRole, QString::fromStdString(path));
        item->setToolTip(QString::fromStdString(path));
    }
    dir1_->setCurrentRow(dir1_->count() - 1);
    for (const std::string& name : ListDirectories(dir)) {
        const std::string path = JoinPath(dir, name);
        auto* item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + QString::fromStdString(name), dir1_);
        item->setData(kPathRole, QString::fromStdString(path));
        item->setToolTip(QString::fromStdString(path));
    }

    ListGridFiles();
    if (file1_->count() == 0) {
        ShowHeaderPicture(false);
        return;
    }
    // A new directory opens on its first file.
    file1_->setCurrentRow(0);
}

// The directory's grid files, listed without a selection change of their own.
void Modify_Frm::ListGridFiles()
{
    QSignalBlocker quiet(file1_);
    file1_->clear();
    for (const std::string& name : ListFiles(dir_, kGridPattern))
        file1_->addItem(QString::fromStdString(name));
}

void Modify_Frm::ShowHeader(int row)
{
    QListWidgetItem* item = file1_->item(row);
    if (!item)
        return;
    const std::string name = ToPathText(item->text());
    shownFile_ = JoinPath(dir_, name);
    txtFileName_->setText(item->text());
    setWindowTitle("Modify File");
    lblStatus_->clear();
    picDensogram_->hide();
    PlaceTwips(*picSpr_, kHeaderLeft, kHeaderTop, kHeaderWidth, kHeaderHeight);
    PlaceTwips(*lblChecks_, kChecksLeft, kChecksTop, kChecksWidth, kChecksHeight);
    grid_ = ReadDataGrid(host_, shownFile_);
    checks_.reset();
    strip_ = false;
    if (grid_) {
        checks_ = CheckDataGrid(*grid_);
        strip_ = WetsAStrip(*grid_);
    }
    ShowHeaderPicture(true);

    // A metric file is shown in metric units whatever the main window's.
    units_ = store_.Units;
    lblMeasure_->setText(store_.MetricMode ? "Metric" : "English");
    if (grid_ && IsMetricGridFile(*grid_)) {
        LoadMetricUnits(units_);
        lblMeasure_->setText("Metric");
    }
    DrawHeader();
}

void Modify_Frm::DrawHeader()
{
    Canvas& c = *headerCanvas_;
    c.SetPersistent(true);
    c.ClearImage();
    if (!grid_)
        return;
    DrawGridFileHeader(grid_->Profile, c);
}

// Shows or hides the header and its checks together. The checks also need a result in checks_, so
// a file that could not be read shows none.
void Modify_Frm::ShowHeaderPicture(bool shown)
{
    picSpr_->setVisible(shown);
    ShowChecks();
    lblChecks_->setVisible(shown && checks_.has_value());
}

void Modify_Frm::ShowChecks()
{
    if (!checks_) {
        lblChecks_->clear();
        return;
    }
    const std::string recovered = RecoveredText(*checks_);
    // With a recovered text R the first line reads "Test-data checks: no warnings; R." or, when
    // there are warnings, "Test-data checks: R." Notes follow one to a line, and the warnings come
    // last.
    std::string text = checks_->Warnings.empty() ? "Test-data checks: no warnings" : "Test-data checks:";
    if (!recovered.empty())
        text += (checks_->Warnings.empty() ? "; " : " ") + recovered + ".";
    for (const std::string& note : checks_->Notes)
        text += "\nNote: " + note + ".";
    if (!checks_->Warnings.empty())
        text += "\n" + WarningLines(*checks_);
    lblChecks_->setText(QString::fromStdString(text));
    QPalette colours = lblChecks_->palette();
    // Warnings turn the whole text dark red; notes alone leave it black.
    colours.setColor(QPalette::WindowText, checks_->Warnings.empty() ? QColor(Qt::black) : QColor(160, 0, 0));
    lblChecks_->setPalette(colours);
}

void Modify_Frm::ViewCommand()
{
    if (!grid_)
        return;
    BusyGuard busy(host_);
    ViewGrid();
}

// Draws grid_ from scratch with the turn at 0. It dereferences grid_ unchecked, so callers must
// make sure there is a grid, as ViewCommand and SpinCommand do.
void Modify_Frm::ViewGrid()
{
    {
        // The field is emptied silently, as view_ and the canvas still belong to the previous
        // drawing. Emptying also matters later: "0" set over "0" would be no change, and
        // textChanged would not fire.
        QSignalBlocker quiet(txtRot_);
        txtRot_->clear();
    }
    spinAngle_ = 0;
    picDensogram_->hide();
    view_ = MakeGridFileView(*grid_);
    setWindowTitle(QString::fromStdString(GridFileCaption(*grid_, units_)));

    // Keeps the canvas at least one pixel wide and high even when the view has no size.
    const int pixels = std::max(1, view_.PicturePixels());
    gridCanvas_->Resize(pixels, pixels);
    gridCanvas_->SetPixelScale();
    DrawGridFileView(view_, *gridCanvas_);
    PlaceDensogram();
    picDensogram_->show();
    // Needs the picture's final geometry, so it follows PlaceDensogram.
    PlaceHeaderBesideDensogram();

    // Setting the text fires TurnTextChanged, which draws the tested arc at 0. It does so only
    // when the picture is not hidden, so show() has to come first.
    txtRot_->setText("0");
    txtRot_->setFocus();
}

void Modify_Frm::PlaceDensogram()
{
    // Centred in the free area right of the controls, a little above the middle.
    const double pictureTwips = static_cast<double>(view_.PicturePixels()) * kTwipsPerPixel;
    const double widthTwips = static_cast<double>(width()) * kTwipsPerPixel;
    const double heightTwips = static_cast<double>(height()) * kTwipsPerPixel;
    // For a window of 15000 by 10000 twips and a picture of 3000, left is 1680 + 6660 - 1500 =
    // 6840 and top is 4500 - 1500 = 3000. The picture's centre is then 500 twips above the middle
    // of the window.
    const double left = kControlsRight + ((widthTwips - kControlsRight) / 2 - pictureTwips / 2);
    const double top = (heightTwips - 1000) / 2 - pictureTwips / 2;
    const int side = std::max(1, view_.PicturePixels());
    picDensogram_->setGeometry(static_cast<int>(std::lround(left / kTwipsPerPixel)),
                               static_cast<int>(std::lround(top / kTwipsPerPixel)), side, side);
}

// The header stays in view beside the picture: under it where the window has
// room, else at its right.
void Modify_Frm::PlaceHeaderBesideDensogram()
{
    const QRect picture = picDensogram_->geometry();
    const int gap = TwipsToPixels(120);
    // The checks keep their designed place under the header.
    const QPoint checks(TwipsToPixels(kChecksLeft - kHeaderLeft), TwipsToPixels(kChecksTop - kHeaderTop));
    const int needed = lblChecks_->isVisible() ? checks.y() + lblChecks_->height() : picSpr_->height();
    QPoint at(picture.left(), picture.bottom() + 1 + gap);
    if (at.y() + needed > height()) {
        at = QPoint(picture.right() + 1 + gap, picture.top());
        // Where the header does not fit at the right either, the picture
        // moves left to make room, as far as the controls allow.
        const int over = at.x() + std::max(picSpr_->width(), lblChecks_->width() + checks.x()) - width();
        if (over > 0) {
            const int shift = std::min(over, picture.left() - TwipsToPixels(kControlsRight));
            if (shift > 0) {
                picDensogram_->move(picture.left() - shift, picture.top());
                at.rx() -= shift;
            }
        }
    }
    picSpr_->move(at);
    picSpr_->raise();
    lblChecks_->move(at + checks);
    lblChecks_->raise();
}

void Modify_Frm::TurnTextChanged()
{
    gridCanvas_->Clear();
    const QString text = txtRot_->text();
    spinAngle_ = EntryIntegerHeld(text);
    if (!grid_ || picDensogram_->isHidden())
        return;
    // A strip test is shown as the strip it wets, a circle's as the wedge of its arc.
    if (strip_)
        DrawTestedStrip(view_, EntryValueHeld(text), *gridCanvas_);
    else
        DrawTestedArc(view_, EntryValueHeld(text), LeadingNumber(grid_->Profile.Arc.Str()), *gridCanvas_);
}

// Steps the angle up for index 0 (Clockwise) and down for index 1 (Counter-Clock). Setting the
// text then brings in TurnTextChanged, which draws the arc at the new angle.
void Modify_Frm::RotateCommand(int index)
{
    gridCanvas_->Clear();
    spinAngle_ = StepSpinAngle(spinAngle_, index == 0 ? 1 : -1);
    txtRot_->setText(QString::fromStdString(FormatMask(spinAngle_, "##0")));
}

void Modify_Frm::SpinCommand()
{
    std::optional<SprinklerGrid> read = ReadDataGrid(host_, shownFile_);
    if (!read)
        return;
    // A strip stays a strip, whatever angle it is turned to.
    strip_ = WetsAStrip(*read);
    grid_ = SpinGrid(*read, spinAngle_);
    // The checks speak of the grid shown, turned as it now stands.
    checks_ = CheckDataGrid(*grid_);
    ShowChecks();
    lblChecks_->setVisible(true);
    BusyGuard busy(host_);
    ViewGrid();
}

void Modify_Frm::SaveCommand()
{
    if (Trim(shownFile_).empty()) {
        ReportMessage(host_, "No grid file has been chosen: click a file in the list first", MbOk);
        return;
    }
    // From here on the window shows the file it saves.
    const std::string target = ModifiedGridName(shownFile_);
    shownFile_ = target;
    if (!grid_ || !WriteDataGrid(*grid_, host_, target))
        return;

    ListGridFiles();
    SelectFile(FileTitleOf(target));
    // The picture stays: it now shows the file just written.
    if (grid_) {
        BusyGuard busy(host_);
        ViewGrid();
    }
    lblStatus_->setText("Saved as " + QString::fromStdString(FileTitleOf(target)));
}

void Modify_Frm::SelectFile(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    for (int row = 0; row < file1_->count(); ++row) {
        if (file1_->item(row)->text() != wanted)
            continue;
        // Choosing the row that is already current emits no signal, so the file is loaded by a
        // direct call.
        if (file1_->currentRow() == row)
            ShowHeader(row);
        else
            file1_->setCurrentRow(row);
        return;
    }
}

// Finds the typed name in the current list, ignoring case, and views it. Names outside the list
// are reported as missing, so another directory has to be opened first.
void Modify_Frm::OpenTypedName()
{
    QString typed = txtFileName_->text();
    // A name without ".DT" gets the extension ".dta": "test1" becomes "test1.dta" and is compared
    // as "TEST1.DTA".
    if (!typed.toUpper().contains(QLatin1String(".DT"))) {
        typed += QLatin1String(".dta");
        txtFileName_->setText(typed);
    }
    const QString wanted = typed.toUpper();
    for (int row = 0; row < file1_->count(); ++row) {
        if (file1_->item(row)->text().toUpper() != wanted)
            continue;
        if (file1_->currentRow() == row)
            ShowHeader(row);
        else
            file1_->setCurrentRow(row);
        // The selection above has already run ShowHeader, since the signal is delivered directly,
        // so grid_ holds the chosen file by now.
        ViewCommand();
        // ViewGrid leaves the focus in the angle field; a file opened by name hands it to the list
        // instead.
        file1_->setFocus();
        return;
    }
    ReportMessage(host_, ToEngineText(wanted) + " does not exist!", MbIconExclamation, "Grid");
    txtFileName_->selectAll();
}

void Modify_Frm::ImportCsvCommand()
{
    FileDialogRequest request;
    request.title = "Import CSV";
    request.filter = "Spreadsheet Readings (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*)|*";
    request.defaultExt = "csv";
    request.initialDir = dir_;
    request.fileName = "*.csv";
    request.helpContext = kHelpContext;
    const std::optional<std::string> chosen = dialogs_.ChooseFile(request);
    // Closed while the dialog was up: nothing more to import into.
    if (!chosen || commands_.ClosedMeanwhile())
        return;
    std::string bytes;
    try {
        bytes = ReadWholeFile(*chosen);
    } catch (...) {
        ReportCurrentError(host_, *chosen);
        return;
    }
    ImportCsv_Frm form(*chosen, bytes, dir_, store_.MetricMode, host_, this);
    if (form.exec() != QDialog::Accepted || form.Written().empty())
        return;

    ListGridFiles();
    const std::string name = FileTitleOf(form.Written());
    SelectFile(name);
    ViewCommand();
    lblStatus_->setText("Imported as " + QString::fromStdString(name));
}
