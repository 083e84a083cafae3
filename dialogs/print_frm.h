#pragma once

#include <array>
#include <string>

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

// The print dialog of the results view: which reports to print, the
// sub-heading and whether the densogram numbers the heads. Print runs the
// ticked reports in their fixed order (Sprinkler List, Layout, Grid Listing,
// Densogram), each a job of its own, with its progress shown in the dialog;
// Cancel stops the reports not yet started.
// What the print dialog shows ticked and typed when it opens: the last
// choices, kept in velmora.conf between runs. Ticked by Chk_Prnt index.
struct PrintDialogChoices {
    std::array<bool, 5> Ticked{};
    std::string Heading;
    bool operator==(const PrintDialogChoices&) const = default;
};

class Frm_Print : public QDialog {
    Q_OBJECT
  public:
    Frm_Print(Store& store, Host& host, ReportOutput& output, QWidget* parent = nullptr);

    // Chk_Prnt(0..4): 0 Identify Sprinkler Heads, 1 Sprinkler List,
    // 2 Densogram, 3 Grid Listing, 4 Layout.
    QCheckBox* Choice(int index) const { return chkPrnt_[static_cast<std::size_t>(index)]; }
    // The sub-heading and heads option of the last Print, as the reports read them.
    const ReportOptions& Options() const { return options_; }
    PrintDialogChoices Choices() const;
    void SetChoices(const PrintDialogChoices& choices);

  private:
    void BuildControls();
    void PrintChosen();

    Store& store_;
    Host& host_;
    ReportOutput& output_;
    ReportOptions options_;
    std::array<QCheckBox*, 5> chkPrnt_{};
    QLineEdit* txtHeading_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// The Print command of the results view: the reports go to the printer of
// Printer Setup or, without one (or when Printer Setup chose PDF), each to a
// PDF file that the save dialog names (default "<layout>-<report>.pdf" beside
// the layout; cancelling it skips that report). With `remembered`, the dialog
// opens with those choices and leaves its own there when it closes.
void ShowPrintDialog(Store& store, Host& host, UiDialogs& dialogs, const PrinterChoice& printer, QWidget* parent,
                     PrintDialogChoices* remembered = nullptr);
