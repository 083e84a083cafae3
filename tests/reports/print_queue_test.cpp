// velmora-cli report --printer against a print scheduler of the test's own
// with a cups-pdf queue: the four reports become four jobs, and the PDF files
// the queue writes hold the figures of velmora-cli analyze.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "reports/print_scheduler.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// CUPS_SERVER for the programs this test starts, as it was afterwards.
class ServerEnvironment {
  public:
    explicit ServerEnvironment(const std::string& socket)
    {
        if (const char* old = std::getenv("CUPS_SERVER"))
            old_ = old;
        setenv("CUPS_SERVER", socket.c_str(), 1);
    }
    ~ServerEnvironment()
    {
        if (old_.empty())
            unsetenv("CUPS_SERVER");
        else
            setenv("CUPS_SERVER", old_.c_str(), 1);
    }

  private:
    std::string old_;
};

// The sample data in a folder of the test's own, the layout under a name no
// other run of this test uses: cups-pdf names its files after the jobs.
std::string CopySample(const TempDir& dir, const std::string& base)
{
    const fs::path data = fs::path(VELMORA_SOURCE_DIR) / "samples" / "data";
    for (const auto& entry : fs::directory_iterator(data))
        fs::copy_file(entry.path(), dir.File(entry.path().filename().string()));
    fs::rename(dir.File("SAMPLE.LYT"), dir.File(base + ".LYT"));
    return dir.File(base + ".LYT");
}

// The files cups-pdf wrote for the jobs named `job`: "<job>…-job_N.pdf" in
// the submitting user's ~/PDF.
std::vector<std::string> QueueOutput(const std::string& job)
{
    std::vector<std::string> found;
    const passwd* user = getpwuid(geteuid());
    const fs::path out = fs::path(user ? user->pw_dir : "/root") / "PDF";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec))
        if (entry.path().filename().string().rfind(job, 0) == 0)
            found.push_back(entry.path().string());
    return found;
}

// Whatever the queue wrote for this run is removed, however the test ends.
struct QueueOutputRemover {
    std::string job;
    ~QueueOutputRemover()
    {
        std::error_code ec;
        for (const std::string& file : QueueOutput(job))
            fs::remove(file, ec);
    }
};

TEST(PrintQueue, TheFourReportsPrintOnACupsPdfQueue)
{
    PrivateScheduler scheduler;
    if (!scheduler.Running())
        GTEST_SKIP() << "No print scheduler of the test's own could be started, so printing is not tested: "
                     << scheduler.WhyNot();
    ASSERT_EQ(scheduler.AddPdfQueue("PDF"), "");
    ServerEnvironment server(scheduler.Socket());

    TempDir dir;
    const std::string base = "PQ" + std::to_string(getpid());
    const std::string layout = CopySample(dir, base);
    const QueueOutputRemover remover{base + "-"};
    // "DU = 64% CU = 79% SC = 2.0"
    RunResult analyze = RunCli({"analyze", layout, "--sc", "100"});
    ASSERT_EQ(analyze.status, 0) << analyze.err;
    std::string du, cu, word;
    std::stringstream(analyze.out) >> word >> word >> du >> word >> word >> cu;

    RunResult run = RunProgram(VELMORA_CLI, {"report", layout, "--printer", "PDF", "--sc", "100"}, 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.status, 0) << run.err << scheduler.LogTail();
    EXPECT_EQ(run.out, "PDF: " + base + "-list\nPDF: " + base + "-layout\nPDF: " + base + "-grid\nPDF: " + base +
                           "-densogram\n");
    ASSERT_TRUE(scheduler.WaitForJobs(120)) << scheduler.LogTail();

    for (const char* suffix : {"list", "layout", "grid", "densogram"}) {
        const std::vector<std::string> files = QueueOutput(base + "-" + suffix);
        ASSERT_EQ(files.size(), 1u) << suffix << "\n" << scheduler.LogTail();
        RunResult text = RunProgram("/usr/bin/pdftotext", {"-layout", files[0], "-"}, 60);
        EXPECT_NE(text.out.find("Sprinkler Layout Analysis"), std::string::npos) << suffix << ": " << text.out;
        if (std::string(suffix) == "grid" || std::string(suffix) == "densogram") {
            EXPECT_NE(text.out.find(": " + du), std::string::npos) << suffix << ": DU " << du << "\n" << text.out;
            EXPECT_NE(text.out.find(": " + cu), std::string::npos) << suffix << ": CU " << cu << "\n" << text.out;
        }
    }
}

// A queue that is not there, and one that refuses every job: each report is
// a "Printer Error" naming the queue, and the program fails.
TEST(PrintQueue, AQueueThatIsNotThereOrRefusesJobsIsAPrinterErrorNamingIt)
{
    PrivateScheduler scheduler;
    if (!scheduler.Running())
        GTEST_SKIP() << "No print scheduler of the test's own could be started: " << scheduler.WhyNot();
    ASSERT_EQ(scheduler.AddPdfQueue("Closed"), "");
    ASSERT_EQ(scheduler.RejectJobs("Closed"), "");
    ServerEnvironment server(scheduler.Socket());
    const std::string layout = std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.LYT";
    for (const std::string queue : {"Nowhere", "Closed"}) {
        RunResult run = RunProgram(VELMORA_CLI, {"report", layout, "--printer", queue, "--reports", "list,grid"}, 60);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 1) << queue;
        EXPECT_EQ(run.out, "") << queue;
        EXPECT_EQ(run.err, "Velmora: Printer Error: " + queue + "\nVelmora: Printer Error: " + queue + "\n");
    }
}

} // namespace
