#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "analysis/test_data_checks.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"
#include "draw/grid_file_view.h"
#include "platform/window_commands.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Canvas;
class CanvasWidget;
class Host;
class UiDialogs;
struct Store;

// The Modify File window: browse a directory for data-grid files, read the
// header of the one clicked, view its catch grid, turn the sprinkler to the
// angle its tested arc stands at, spin the grid to that angle and save it as
// the part-circle file whose name ends in "m", or make a data-grid file of a
// spreadsheet's readings (Import CSV). Modeless beside the main
// window; it reads the store's data directory and units and changes nothing in
// the store: a metric file is shown with the window's own metric unit values.
class Modify_Frm : public QWidget {
    Q_OBJECT
  public:
    Modify_Frm(const Store& store, Host& host, UiDialogs& dialogs, QWidget* parent = nullptr);
    ~Modify_Frm() override;

    // ---- Browsing ----------------------------------------------------------
    // Drive1 changed to the drive at `index`; an unreadable drive is reported
    // and the list returns to the data directory's drive.
    void ChangeDrive(int index);
    // Dir1 opens `dir`: the file list shows its grid files, the first selected.
    void OpenDirectory(const std::string& dir);
    // A file of File1 clicked (or selected): its header is shown.
    void ShowHeader(int row);
    // Enter in Txt_File_Name: the typed file is looked up, selected and viewed.
    void OpenTypedName();

    // ---- The picture -------------------------------------------------------
    // Cmd_View, or a double click on a file.
    void ViewCommand();
    // Cmd_Rot(0) Clockwise (+1) and Cmd_Rot(1) Counter-Clock (-1).
    void RotateCommand(int index);
    // Cmd_Spin: the file read again and turned to the angle shown.
    void SpinCommand();
    // Cmd_Save: the grid as it stands written under the "m" name.
    void SaveCommand();
    // Cmd_Import_Csv: a spreadsheet of catch-can readings chosen, made into a
    // data-grid file of the directory shown (ImportCsv_Frm), which is then
    // selected and viewed.
    void ImportCsvCommand();

    // ---- What the window holds (for its callers and the tests) -------------
    const std::string& ShownFile() const { return shownFile_; }
    const std::string& CurrentDirectory() const { return dir_; }
    int SpinAngle() const { return spinAngle_; }
    const std::optional<SprinklerGrid>& Grid() const { return grid_; }
    const GridFileView& View() const { return view_; }
    const UnitTable& Units() const { return units_; }
    const Canvas& Densogram() const;
    const Canvas& Header() const;
    // The test-data checks of the file shown (none when it could not be read).
    const std::optional<TestDataReport>& Checks() const { return checks_; }
    // Whether the file shown is a strip test (drawn as its strip).
    bool ShowsStrip() const { return strip_; }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void Load();
    void ListDrives();
    void ViewGrid();
    void TurnTextChanged();
    void DrawHeader();
    void ShowChecks();
    void ShowHeaderPicture(bool shown);
    void SelectFile(const std::string& name);
    void ListGridFiles();
    void PlaceDensogram();
    void PlaceHeaderBesideDensogram();

    const Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    std::vector<std::string> drives_;
    std::string drive_;
    std::string dir_;
    std::string shownFile_;
    int spinAngle_ = 0;
    std::optional<SprinklerGrid> grid_;
    std::optional<TestDataReport> checks_;
    // The file shown is a strip test: its picture shows the strip, not a wedge.
    bool strip_ = false;
    GridFileView view_;
    UnitTable units_;
    std::unique_ptr<Canvas> headerCanvas_;
    std::unique_ptr<Canvas> gridCanvas_;
    // Closed while a command runs, the window waits for it before it goes.
    WindowCommands commands_{*this};

    QComboBox* drive1_ = nullptr;
    QListWidget* dir1_ = nullptr;
    QLabel* lblFileName_ = nullptr;
    QLineEdit* txtFileName_ = nullptr;
    QListWidget* file1_ = nullptr;
    QPushButton* cmdView_ = nullptr;
    QPushButton* cmdSpin_ = nullptr;
    QPushButton* cmdRot_[2] = {nullptr, nullptr};
    QLabel* label1_ = nullptr;
    QLineEdit* txtRot_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdImportCsv_ = nullptr;
    QLabel* lblMeasure_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    CanvasWidget* picSpr_ = nullptr;
    QLabel* lblChecks_ = nullptr;
    CanvasWidget* picDensogram_ = nullptr;
};
