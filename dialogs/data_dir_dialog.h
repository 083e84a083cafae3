#pragma once

#include <map>
#include <string>

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Host;
struct Store;

// The data directory dialog (Data_Dir): a drive list and the directory tree
// of the chosen drive. Close reads the chosen directory's settings file into
// the lists, the units, the printer font and the placement option.
// The drives are the file system's mount points: "/" and each mounted volume;
// the directory list opens at the volume's root when another drive is chosen.
class Data_Dir : public QDialog {
    Q_OBJECT
  public:
    Data_Dir(Store& store, Host& host, QWidget* parent = nullptr);

    // The directory the list shows open, and the one highlighted in it.
    std::string OpenDirectory() const { return openDir_; }
    std::string HighlightedDirectory() const;
    // Opens `dir` in the directory list (Enter, a double-click).
    void OpenInList(const std::string& dir);
    // Chooses drive `index` of the drive list.
    void ChooseDrive(int index);

    void PerformClose();
    void PerformCancel();
    void reject() override;

    // The chosen directory's settings were read (or it was accepted without
    // any): the lists and options are the new directory's.
    bool SettingsReplaced() const { return replaced_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void FillDrives();
    // The drive list's entry of the volume holding `dir`.
    int DriveIndexOf(const std::string& dir) const;

    Store& store_;
    Host& host_;
    std::string previousDir_;
    std::string openDir_;
    int driveIndex_ = 0;
    bool replaced_ = false;
    // The directory last open on each drive, where the list returns to it.
    std::map<std::string, std::string> driveDirs_;

    QLabel* lblDrive_ = nullptr;
    QComboBox* drive1_ = nullptr;
    QLabel* lblDir_ = nullptr;
    QListWidget* dir1_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
