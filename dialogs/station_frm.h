#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "core/layout.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SprinklerSource;
struct Store;

// The lines of the run-time list, one per head in the order of Heads, and
// HeadSummary rebuilt for them: the trimmed manufacturer, a blank and the
// model in 27 characters, the nozzle in 20, two blanks, the pressure ("##0.0")
// right-aligned in 5, a blank and the arc ("###") right-aligned in 5. The arc
// is the head's own, or the record's for a strip head. A head whose data file
// cannot be read keeps its line: its file name and "(cannot be read)".
// The caller sorts the heads first.
std::vector<std::string> RunTimeLines(Store& store, SprinklerSource& source);

// Station_Frm, "Sprinkler Run Times": the list of the placed heads (line k is
// head k + 1) with extended multiple selection. Clicking a line shows its run
// time and position (as does moving to it with the keys); every change of the
// run-time text is taken at once for every selected head. There is nothing to
// cancel: the run times as the dialog closes (`RunTimes`) are those its command
// gives the heads.
class Station_Frm : public QDialog {
    Q_OBJECT
  public:
    Station_Frm(const std::vector<PlacedHead>& heads, const std::vector<std::string>& lines, QWidget* parent = nullptr);

    // The line clicked (0-based): its head's run time and position are shown.
    void ShowLine(int line);

    // The run time of every head, in the order of the heads given.
    std::vector<float> RunTimes() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PlaceHeadings();
    void RunTimeChanged(const QString& text);
    void FocusRunTime();

    std::vector<PlacedHead> heads_;
    QListWidget* lstSprs_ = nullptr;
    QLabel* lblPos_ = nullptr;
    QLineEdit* txtRuntime_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
