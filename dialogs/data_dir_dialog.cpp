/*
 * Lets the user pick a drive and a directory, then makes that directory the data directory and
 * loads its settings into the Store. Drive choices, double-clicks and Enter all lead to
 * OpenInList, which rebuilds the tree and remembers the open directory for the current drive. The
 * Store's DataDir is written when the dialog closes or cancels, but its DataDrive follows each
 * successful drive choice at once. PerformClose has three outcomes: accepted with settings
 * replaced, still open for another try, or rejected with the earlier directory restored.
 */
#include "dialogs/data_dir_dialog.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "core/errors.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/settings_file.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/drives.h"
#include "draw/qt_text.h"
#include "files/dir_listing.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1200;
// Each row keeps its full path under this role, since its text is indented and mostly shows just
// the last name.
constexpr int kPathRole = Qt::UserRole;

QString PathText(const std::string& path)
{
    return QString::fromStdString(path);
}

std::string PathOf(const QString& path)
{
    return path.toStdString();
}

// A directory as the lists name it: absolute and without a trailing separator
// (the root stays "/").
std::string Normalised(const std::string& dir)
{
    // Relative paths are resolved against the current directory, and "." and ".." are folded away:
    // "/data/a/../b/" becomes "/data/b". The comparisons with drive roots need this form.
    QString clean = QDir::cleanPath(QDir(PathText(dir)).absolutePath());
    return PathOf(clean);
}

bool IsUnder(const std::string& dir, const std::string& root)
{
    // The general test below looks for a separator right after the root, which "/" already is.
    if (root == "/")
        return true;
    // The separator check keeps siblings apart: "/mnt/a/b" is under "/mnt/a", but "/mnt/ab" is
    // not.
    return dir == root ||
           (dir.size() > root.size() && dir.compare(0, root.size(), root) == 0 && dir[root.size()] == '/');
}

} // namespace

Data_Dir::Data_Dir(Store& store, Host& host, QWidget* parent) : QDialog(parent), store_(store), host_(host)
{
    setObjectName("Data_Dir");
    setWindowTitle("Data Directory");
    setFont(DialogFont());
    ApplyDialogFrame(*this, 2910, 3975, false);
    BuildControls();
    // Runs after BuildControls, so that the controls exist and get the help context as well.
    for (QWidget* child : findChildren<QWidget*>())
        SetHelpContext(child, kHelpContext);
    SetHelpContext(this, kHelpContext);

    // Load: the list opens the data directory on its drive.
    previousDir_ = store_.DataDir;
    FillDrives();
    // With no data directory set, or one that has since gone, the list starts in the current
    // directory.
    std::string start = store_.DataDir.empty() ? PathOf(QDir::currentPath()) : Normalised(store_.DataDir);
    if (!QFileInfo(PathText(start)).isDir())
        start = PathOf(QDir::currentPath());
    // Set before OpenInList, which takes the tree's root from this index. ChooseDrive is not used
    // here, as it would also change the Store's DataDrive.
    driveIndex_ = DriveIndexOf(start);
    {
        const QSignalBlocker quiet(drive1_);
        drive1_->setCurrentIndex(driveIndex_);
    }
    OpenInList(start);
}

void Data_Dir::BuildControls()
{
    lblDrive_ = new QLabel("Dri&ves", this);
    lblDrive_->setObjectName("Lbl_Drive");
    PlaceTwips(*lblDrive_, 120, 120, 2655, 240);
    drive1_ = new QComboBox(this);
    drive1_->setObjectName("Drive1");
    PlaceTwips(*drive1_, 120, 360, 2655, 330);
    lblDrive_->setBuddy(drive1_);

    lblDir_ = new QLabel("Direc&tories", this);
    lblDir_->setObjectName("Lbl_Dir");
    PlaceTwips(*lblDir_, 120, 840, 2655, 240);
    dir1_ = new QListWidget(this);
    dir1_->setObjectName("Dir1");
    PlaceTwips(*dir1_, 120, 1080, 2655, 2175);
    dir1_->setIconSize(QSize(16, 16));
    // The filter makes Enter open the highlighted directory.
    dir1_->installEventFilter(this);
    lblDir_->setBuddy(dir1_);

    cmdCancel_ = MakeDialogButton(*this, "Cmd_Cancel", "C&ancel", 360, 3360, 975, 375);
    cmdClose_ = MakeDialogButton(*this, "Cmd_Close", "&Close", 1560, 3360, 975, 375);
    // No default button, so Enter in the lists does not close the dialog.
    SetDialogButtons(*this, nullptr);
    PressOnEnter(cmdCancel_);
    PressOnEnter(cmdClose_);

    setTabOrder(drive1_, dir1_);
    setTabOrder(dir1_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdClose_);

    // activated comes from the user's choices, not from setCurrentIndex, and also when the same
    // drive is picked again.
    connect(drive1_, &QComboBox::activated, this, [this](int index) { ChooseDrive(index); });
    connect(dir1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenInList(PathOf(item->data(kPathRole).toString())); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { PerformCancel(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { PerformClose(); });
}

void Data_Dir::FillDrives()
{
    // The entry's text is the bare root path; other methods read it back as a path, so nothing may
    // be added to it.
    for (const std::string& root : SystemDrives())
        drive1_->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), PathText(root));
}

int Data_Dir::DriveIndexOf(const std::string& dir) const
{
    std::vector<std::string> roots;
    for (int i = 0; i < drive1_->count(); ++i)
        roots.push_back(PathOf(drive1_->itemText(i)));
    const auto found = std::find(roots.begin(), roots.end(), DriveOf(dir, roots));
    // A directory on no listed volume falls back to the first entry.
    return found == roots.end() ? 0 : static_cast<int>(found - roots.begin());
}

void Data_Dir::ChooseDrive(int index)
{
    if (index < 0 || index >= drive1_->count())
        return;
    const std::string root = PathOf(drive1_->itemText(index));
    // An unreadable drive changes nothing: the box returns to the earlier entry, and the tree and
    // DataDrive stay as they were.
    if (!QDir(PathText(root)).isReadable()) {
        ReportMessage(host_, "Device " + root + " Unavailable");
        const QSignalBlocker quiet(drive1_);
        drive1_->setCurrentIndex(driveIndex_);
        return;
    }
    driveIndex_ = index;
    // The data drive follows the choice at once, also when the dialog is cancelled.
    store_.DataDrive = DataDriveOf(root);
    // After "/mnt/a/x" was open, going to another drive and back to "/mnt/a" opens "/mnt/a/x"
    // again.
    const auto last = driveDirs_.find(root);
    OpenInList(last != driveDirs_.end() ? last->second : root);
}

// The tree of the open directory: its ancestors from the drive's root down to
// it, then its subdirectories, each indented one step further.
void Data_Dir::OpenInList(const std::string& dir)
{
    // Copied before driveDirs_ is written, because ChooseDrive can pass a reference into that map.
    const std::string open = Normalised(dir);
    openDir_ = open;
    const std::string root = PathOf(drive1_->itemText(driveIndex_));
    driveDirs_[root] = open;

    dir1_->clear();
    std::vector<std::string> chain;
    // Walks upwards, putting each parent in front. Root "/mnt/a" and directory "/mnt/a/x/y" give
    // "/mnt/a", "/mnt/a/x", "/mnt/a/x/y", and the subdirectories follow at depth 3, six blanks in.
    // A directory outside the drive stands alone. An empty parent becomes "/", which ends the
    // loop.
    for (std::string d = open;; d = DirectoryOf(d).empty() ? "/" : DirectoryOf(d)) {
        chain.insert(chain.begin(), d);
        if (d == root || d == "/" || !IsUnder(d, root))
            break;
    }
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const std::string& d : chain) {
        const std::string name = d == chain.front() ? d : FileTitleOf(d);
        auto* item = new QListWidgetItem(openIcon, QString(depth * 2, QLatin1Char(' ')) + FromEngineText(name), dir1_);
        item->setData(kPathRole, PathText(d));
        current = item;
        ++depth;
    }
    for (const std::string& sub : ListDirectories(open)) {
        auto* item = new QListWidgetItem(closedIcon, QString(depth * 2, QLatin1Char(' ')) + FromEngineText(sub), dir1_);
        item->setData(kPathRole, PathText(JoinPath(open, sub)));
    }
    // The open directory itself is highlighted, so Close takes it unless another row is chosen.
    dir1_->setCurrentItem(current);
}

std::string Data_Dir::HighlightedDirectory() const
{
    const QListWidgetItem* item = dir1_->currentItem();
    return item ? PathOf(item->data(kPathRole).toString()) : openDir_;
}

bool Data_Dir::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dir1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The path comes back as a string of its own, so it outlives the rows that OpenInList
            // deletes.
            OpenInList(HighlightedDirectory());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Data_Dir::PerformClose()
{
    // The outcome is kept and reported after the block, when the busy guard has gone.
    std::optional<ErrorReport> failure;
    std::optional<SettingsData> read;
    {
        BusyGuard busy(host_);
        // Stored before reading and kept after a failure while the dialog stays open; cancelling
        // puts the earlier directory back.
        store_.DataDir = HighlightedDirectory();
        try {
            read = ReadSettingsFile(store_.DataDir);
            ApplyDataDirSettings(store_, *read, store_.DataDir);
            replaced_ = true;
        } catch (...) {
            failure = CurrentErrorReport();
        }
    }
    if (!failure) {
        ReportBadSelections(host_, *read);
        accept();
        return;
    }
    // A missing settings file is not an error here but leads to the question below.
    if (failure->Code != ErrFileNotFound) {
        // The dialog stays open for another choice; the file stays as it is.
        ReportUnreadableSettings(store_, host_, *failure, store_.DataDir);
        return;
    }
    switch (ReportMessage(host_, NoSettingsQuestion(store_.DataDir), MbYesNoCancel | MbIconExclamation)) {
    case IdNo:
        return; // another directory can be chosen
    case IdYes:
        AcceptDirectoryWithoutSettings(store_, store_.DataDir);
        replaced_ = true;
        accept();
        return;
    default:
        // Back to the directory the dialog opened with, and to its drive.
        store_.DataDir = previousDir_;
        // Unlike Cancel, this answer also takes back a drive chosen meanwhile.
        store_.DataDrive = DataDriveOf(store_.DataDir);
        QDialog::reject();
        return;
    }
}

void Data_Dir::PerformCancel()
{
    // Nothing was read: the lists still belong to the directory the dialog
    // opened with, which stays the data directory.
    // A drive chosen meanwhile stays the data drive.
    store_.DataDir = previousDir_;
    // The base class's version, since this class's own reject() leads back here and would recurse
    // without end.
    QDialog::reject();
}

// QDialog calls this for Esc and for closing the window, so both restore the directory just as the
// Cancel button does.
void Data_Dir::reject()
{
    PerformCancel();
}
