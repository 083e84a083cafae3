#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "reports/report_output.h"

class Host;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class UiDialogs;
struct PrinterChoice;
struct Store;

// What the print dialog keeps for the rest of the session: its ticks, the
// sub-heading and, per layout, the folder and base name the PDF files went to.
struct PrintMemory {
    std::array<bool, 5> Ticked{}; // Chk_Prnt(0..4)
    std::string Heading;          // as typed (UTF-8)
    std::string FilesLayout;      // the layout Files were chosen for
    std::optional<ReportFiles> Files;
};

// The print dialog of the results view: which reports to print, the
// sub-heading and whether the densogram numbers the heads. Print runs the
// ticked reports in their fixed order (Sprinkler List, Layout, Grid Listing,
// Densogram), each a job of its own, with its progress shown in the dialog;
// Cancel stops the reports not yet started.
class Frm_Print : public QDialog {
    Q_OBJECT
  public:
    // With `memory` the dialog starts as it was left and keeps its choices there.
    Frm_Print(Store& store, Host& host, ReportOutput& output, QWidget* parent = nullptr, PrintMemory* memory = nullptr);

    // The sub-heading and heads option of the last Print, as the reports read them.
    const ReportOptions& Options() const { return options_; }
    // What became of the reports of the last Print.
    const PrintOutcome& Outcome() const { return outcome_; }

  private:
    void BuildControls();
    void PrintChosen();
    // Print is offered once a report is ticked; until then the status line says so.
    void FollowTicks();

    Store& store_;
    Host& host_;
    ReportOutput& output_;
    PrintMemory* memory_ = nullptr;
    ReportOptions options_;
    // Cancel was pressed during this Print: the reports not yet begun are skipped.
    bool cancelled_ = false;
    PrintOutcome outcome_;
    std::array<QCheckBox*, 5> chkPrnt_{};
    QLineEdit* txtHeading_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// Asks once where the PDF files of the chosen reports go: a save dialog for
// the folder and base name (proposing `proposed`), then, when any of the
// files exists, one "File Exists, Overwrite?" naming them; No asks again.
// None when the user cancels.
std::optional<ReportFiles> AskReportFiles(Host& host, UiDialogs& dialogs, const std::vector<ReportKind>& chosen,
                                          const ReportFiles& proposed);

// What a print did, in a line for the status text: the folder and the PDF
// files written ("Reports written to /fields: FIELD-list.pdf, FIELD-grid.pdf"),
// or the reports sent to the printer; empty when nothing was printed.
std::string PrintedText(const PrintOutcome& outcome, const std::optional<ReportFiles>& files,
                        const QString& printerName);

// The Print command of the results view: the reports go to the printer of
// Printer Setup or, without one (or when Printer Setup chose PDF), to PDF
// files in one folder under one base name, asked for once when Print is
// pressed (default: the layout's folder and name). Returns PrintedText of
// what it printed.
std::string ShowPrintDialog(Store& store, Host& host, UiDialogs& dialogs, const PrinterChoice& printer, QWidget* parent,
                            PrintMemory* memory = nullptr);
