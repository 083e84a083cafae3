#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "analysis/study_job.h"
#include "core/slot.h"
#include "platform/window_commands.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Host;
class UiDialogs;
struct Store;

// What the study window keeps for the rest of the session once it closes:
// the pattern and the ranges as they were typed.
struct StudyMemory {
    bool Kept = false;
    int Pattern = 0; // Cmb_Pattern's index
    std::array<QString, 3> Spacing;
    std::array<QString, 3> Rows;
    QString SCArea;
};

// The spacing study window: one sprinkler (a palette slot's, or a data-grid
// file or library record chosen here) repeated in a square, rectangular or
// triangular pattern over a range of spacings. A sortable table of the
// figures of every spacing, a plot of CU, DU lq and DU lh against the
// spacing, the overlapped cell of the selected spacing in the densogram's
// shades, and Use for Fill, which hands the selected spacing to the layout
// window's fills. Modeless beside the main window; the figures are those of
// `velmora-cli study` and nothing of the store changes.
class Study_Frm : public QWidget {
    Q_OBJECT
  public:
    // Use for Fill: the spacing along the rows, between the rows and the
    // shift of every other row, in the active length unit.
    using UseForFill = std::function<void(float across, float down, float rowOffset)>;

    // With `memory` the window starts with the pattern and ranges it was closed
    // with and keeps them there when it closes.
    Study_Frm(const Store& store, Host& host, UiDialogs& dialogs, UseForFill useForFill, QWidget* parent = nullptr,
              StudyMemory* memory = nullptr);
    ~Study_Frm() override;

    // The sprinkler of the slot's selected line; a slot without one leaves the
    // window as it was and says so. False when nothing was loaded.
    bool StudySlot(Slot slot);
    // "Sprinkler &File...": a data-grid file or a library file (then the record
    // of the Record field) chosen with the file dialog.
    void ChooseFileCommand();
    // Reads and prepares `path` (record `record` of a library file). A file the
    // study cannot take is reported and the window keeps its sprinkler.
    bool LoadSprinkler(const std::string& path, int record);
    // "Ru&n": every spacing of the range, best CU first.
    void RunCommand();
    // "Use for Fi&ll": the selected row's spacing to the fills.
    void UseForFillCommand();

    // ---- What the window holds (for the tests) ------------------------------
    const std::vector<SpacingFigures>& Results() const { return results_; }
    // The figures of the selected table row.
    std::optional<SpacingFigures> Selected() const;
    SpacingPattern Pattern() const;
    const std::optional<StudySprinkler>& Sprinkler() const { return sprinkler_; }
    QChart* Chart() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void PatternChanged();
    void ShowTable();
    void ShowChart();
    void ShowCell();
    void ShowWarnings();
    // The sort arrow in the heading of the sorted column: ▲ smallest first, ▼ largest first.
    void ShowSortArrow(int column, Qt::SortOrder order);
    std::optional<TypedRange> RangeOfFields(QLineEdit* const (&fields)[3], const char* what, bool optional,
                                            bool& failed);

    const Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    UseForFill useForFill_;
    StudyMemory* memory_ = nullptr;
    std::optional<StudySprinkler> sprinkler_;
    std::string path_;
    bool library_ = false;
    int record_ = 0;
    std::vector<SpacingFigures> results_;
    SpacingPattern studied_ = SpacingPattern::Square; // the pattern of the results shown
    int scArea_ = 0;
    // Closed while a command runs, the window waits for it before it goes.
    WindowCommands commands_{*this};

    QLabel* lblSprinkler_ = nullptr;
    QLabel* lblNote_ = nullptr; // what the study makes of the sprinkler, when it is worth a word
    QPushButton* cmdFile_ = nullptr;
    QLineEdit* txtRecord_ = nullptr;
    QComboBox* cmbPattern_ = nullptr;
    QLineEdit* txtSpacing_[3] = {nullptr, nullptr, nullptr};
    QLineEdit* txtRows_[3] = {nullptr, nullptr, nullptr};
    QLabel* lblRows_ = nullptr;
    QLineEdit* txtSC_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    QTableWidget* grdResults_ = nullptr;
    QChartView* chartView_ = nullptr;
    QLabel* picCell_ = nullptr;
    QLabel* lblCell_ = nullptr;
    QLabel* lblWarnings_ = nullptr;
    QPushButton* cmdUse_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
