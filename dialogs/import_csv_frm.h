#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "analysis/test_data_checks.h"
#include "datafiles/data_grid_file.h"
#include "exchange/grid_csv_import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Canvas;
class CanvasWidget;
class Host;

// Import CSV of the Modify File window: catch-can readings from a spreadsheet
// with the fields of velmora-cli import-grid, and a preview of the data-grid
// file they make (its densogram and header as View shows them, and the
// test-data checks) that follows every change. Import writes the file into
// the window's directory, asking before it replaces one, and reads it back;
// nothing is written while the readings or the fields are at fault, and the
// fault (with the spreadsheet's row and column) stands under the preview.
class ImportCsv_Frm : public QDialog {
    Q_OBJECT
  public:
    // `csv` is the spreadsheet's bytes as read from `csvPath`; the file is
    // written into `dir`.
    ImportCsv_Frm(const std::string& csvPath, const std::string& csv, const std::string& dir, bool metric, Host& host,
                  QWidget* parent = nullptr);
    ~ImportCsv_Frm() override;

    // The grid the readings and fields make now, or none (Fault() says why).
    const std::optional<SprinklerGrid>& Preview() const { return preview_; }
    const std::string& Fault() const { return fault_; }
    const std::optional<TestDataReport>& Checks() const { return checks_; }
    const Canvas& Densogram() const;
    const Canvas& Header() const;
    // The file written by Import (empty before).
    const std::string& Written() const { return written_; }
    // The name the file gets: the typed name and the extension of its code.
    std::string TargetName() const;

    // Cmd_Import.
    void ImportCommand();

  private:
    void BuildControls();
    void UpdatePreview();
    GridImportFields TypedFields(std::string& fault) const;
    std::string TypedName() const;

    std::string csvPath_;
    std::string dir_;
    Host& host_;
    std::optional<CsvReadings> readings_;
    std::string readFault_;
    std::optional<SprinklerGrid> preview_;
    std::optional<TestDataReport> checks_;
    std::string fault_;
    std::string written_;
    std::unique_ptr<Canvas> gridCanvas_;
    std::unique_ptr<Canvas> headerCanvas_;

    QRadioButton* optUnits_[2] = {nullptr, nullptr};
    QLineEdit* txtSpacing_ = nullptr;
    QLineEdit* txtMinutes_ = nullptr;
    QComboBox* cmbDepth_ = nullptr;
    QCheckBox* chkHead_ = nullptr;
    QLineEdit* txtHeadRow_ = nullptr;
    QLineEdit* txtHeadCol_ = nullptr;
    QLineEdit* txtFlow_ = nullptr;
    QLineEdit* txtArc_ = nullptr;
    QLineEdit* txtMaker_ = nullptr;
    QLineEdit* txtModel_ = nullptr;
    QLineEdit* txtNozzle_ = nullptr;
    QLineEdit* txtPressure_ = nullptr;
    QLineEdit* txtTestedBy_ = nullptr;
    QLineEdit* txtDate_ = nullptr;
    QLineEdit* txtNote_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLabel* lblExtension_ = nullptr;
    QLabel* lblPreview_ = nullptr;
    CanvasWidget* picPreview_ = nullptr;
    CanvasWidget* picHeader_ = nullptr;
    QPushButton* cmdImport_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
