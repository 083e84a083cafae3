#pragma once

class Host;
class ProgramSettings;
class QWidget;
class ResultsView;
class UiDialogs;
struct PrinterChoice;
struct Store;

// File ▸ Printer Setup and Printer Font, and the results view's Print: the
// print dialog with the ticks and sub-heading of its last Print, which
// velmora.conf keeps for the next run (ProgramSettings).
class PrinterCommands {
  public:
    // `window`: the main window, over which the print dialog opens.
    PrinterCommands(Store& store, Host& host, UiDialogs& dialogs, ProgramSettings& settings, ResultsView& results,
                    QWidget& window);

    // The program's printer (its QtHost's), which Print starts from; until
    // one is given, and under the tests' host, Print starts from no choice.
    void UsePrinter(const PrinterChoice& printer) { printer_ = &printer; }

    void PrinterSetupCommand();
    // The printer font as the data directory's settings keep it.
    void PrinterFontCommand();
    // The results view's Print; what was printed goes into the status line.
    void PrintCommand();

  private:
    Store& store_;
    Host& host_;
    UiDialogs& dialogs_;
    ProgramSettings& settings_;
    ResultsView& results_;
    QWidget& window_;
    const PrinterChoice* printer_ = nullptr;
};
