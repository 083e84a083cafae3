// The window's printer path on a real queue: Printer Setup lists the queue of
// a print scheduler of the test's own, and Print sends the ticked reports to
// it through QPrinter.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "core/store.h"
#include "dialogs/print_frm.h"
#include "platform/printer_output.h"
#include "platform/printer_setup.h"
#include "reports/print_scheduler.h"
#include "tests/scripted_host.h"

namespace fs = std::filesystem;

namespace {

// The print system of this process talks to the scheduler, as it was afterwards.
class ServerOfThisProcess {
  public:
    explicit ServerOfThisProcess(const std::string& socket)
    {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("CUPS_SERVER"))
            old_ = old;
        setenv("CUPS_SERVER", socket.c_str(), 1);
        // The variable serves code that reads the environment itself; this call changes the server
        // the CUPS library uses in this thread, which it may have settled on already.
        cupsSetServer(socket.c_str());
    }
    ~ServerOfThisProcess()
    {
        if (old_.empty())
            unsetenv("CUPS_SERVER");
        else
            setenv("CUPS_SERVER", old_.c_str(), 1);
        // Null drops the explicit server, so the library goes back to its default.
        cupsSetServer(nullptr);
    }

  private:
    // Empty means there was no earlier value to put back, and the destructor then removes the
    // variable.
    std::string old_;
};

// Finds a job's files by name prefix in the PDF folder of the effective user's home, taken from
// the password database and not from HOME. With the error code passed, a missing folder gives an
// empty list instead of an exception.
std::vector<std::string> QueueOutput(const std::string& job)
{
    std::vector<std::string> found;
    const passwd* user = getpwuid(geteuid());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(user ? user->pw_dir : "/root") / "PDF", ec))
        if (entry.path().filename().string().rfind(job, 0) == 0)
            found.push_back(entry.path().string());
    return found;
}

// Call this before opening the dialog, as the timer fires in the dialog's event loop. The action
// is captured by value because this function has returned by then.
void OnNextModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

TEST(PrintQueueWindow, PrinterSetupListsTheQueueAndPrintSendsTheReportsThere)
{
    PrivateScheduler scheduler;
    if (!scheduler.Running())
        GTEST_SKIP() << "No print scheduler of the test's own could be started, so printing is not tested: "
                     << scheduler.WhyNot();
    // AddPdfQueue returns an error text, empty on success.
    ASSERT_EQ(scheduler.AddPdfQueue("Plotter"), "");
    // Declared after the scheduler, so the old server setting is restored before the scheduler is
    // destroyed.
    ServerOfThisProcess server(scheduler.Socket());
    ASSERT_TRUE(PrinterNames().contains("Plotter")) << PrinterNames().join(", ").toStdString();

    PrinterChoice choice;
    OnNextModal([](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>("Cmb_Printer");
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findText("Plotter"));
        modal->findChild<QRadioButton*>("Opt_Printer")->setChecked(true);
        modal->findChild<QPushButton*>("Cmd_OK")->click();
    });
    ASSERT_TRUE(RunPrinterSetup(choice, nullptr));
    EXPECT_EQ(choice.printerName, "Plotter");
    // With a printer chosen, Print must not take the PDF path, which would ask for a file name.
    EXPECT_FALSE(ReportsToPdf(choice));

    // A small analysed field, named for this run: the queue names its files after the jobs.
    Store store;
    store.GridWidth = store.LayoutWidth = 10;
    store.GridHeight = store.LayoutHeight = 8;
    ResetAppRate(store);
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 10; ++x)
            store.Rates(x, y) = 100;
    LoadEnglishUnits(store.Units);
    // The process id keeps files of other runs apart. For process 4321 the base is PW4321 and the
    // sprinkler list's job name starts with PW4321-list.
    const std::string base = "PW" + std::to_string(getpid());
    store.LayoutFile = "/fields/" + base + ".LYT";
    ScriptedHost host;
    OnNextModal([](QWidget* modal) {
        modal->findChild<QCheckBox*>("Chk_Prnt(1)")->setChecked(true);
        modal->findChild<QCheckBox*>("Chk_Prnt(3)")->setChecked(true);
        modal->findChild<QPushButton*>("Cmd_Print")->click();
    });
    EXPECT_EQ(ShowPrintDialog(store, host, host, choice, nullptr),
              "Reports sent to Plotter: Sprinkler List, Grid Listing");
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage();
    EXPECT_TRUE(host.fileRequests.empty()) << "a printer asks for no file";
    // The dialog returns once the jobs are handed over, so the output folder can be read only
    // after the scheduler has finished them.
    ASSERT_TRUE(scheduler.WaitForJobs(120)) << scheduler.LogTail();

    std::vector<std::string> written;
    for (const char* suffix : {"list", "grid"}) {
        const std::vector<std::string> files = QueueOutput(base + "-" + suffix);
        EXPECT_EQ(files.size(), 1u) << suffix << "\n" << scheduler.LogTail();
        // Collected even if the count above is wrong, so the clean-up still removes what was
        // found.
        written.insert(written.end(), files.begin(), files.end());
    }
    EXPECT_TRUE(QueueOutput(base + "-layout").empty());
    // These files lie in the user's home, not in a temporary directory, so the test deletes them
    // itself.
    for (const std::string& file : written)
        fs::remove(file);
}

} // namespace
