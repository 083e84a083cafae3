/*
 * Runs a private cupsd on configuration written into a temporary folder and drives it with the
 * CUPS command-line programs over its own socket. The constructor tries to bring the scheduler up
 * and ends either with running_ set or with the reason in whyNot_. pid_ is nonzero just while a
 * child has still to be waited for, which lets Stop be called again without effect. The queue
 * methods need a running scheduler and return command errors as text, empty on success.
 */
#include "reports/print_scheduler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/cli_support.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The constructor checks these paths before it starts anything, so a missing program gives a
// reason in whyNot_ rather than a failed command later.
const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kLpadmin = "/usr/sbin/lpadmin";
const char* const kLpstat = "/usr/bin/lpstat";
const char* const kCupsReject = "/usr/sbin/cupsreject";
const char* const kCupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
const char* const kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// The temporary stream is closed at the end of the statement, so the file is complete on return.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

PrivateScheduler::PrivateScheduler()
{
    for (const char* needed : {kCupsd, kLpadmin, kLpstat, kCupsReject, kCupsPdfBackend, kCupsPdfPpd}) {
        if (!fs::exists(needed)) {
            whyNot_ = std::string(needed) + " is missing (scripts/install-deps.sh installs cups and "
                                            "printer-driver-cups-pdf)";
            return;
        }
    }
    if (geteuid() != 0) {
        // The cups-pdf backend runs only under a scheduler started as root.
        whyNot_ = "the cups-pdf backend needs a scheduler started as root; the tests run as an ordinary user";
        return;
    }

    const std::string root = dir_.Path();
    // A Unix socket path has to fit into about 100 bytes, so the temporary folder's path must stay
    // short.
    socket_ = root + "/cups.sock";
    // The filters run as lp: they pass through the folder and write into tmp.
    chmod(root.c_str(), 0755);
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
        fs::create_directory(root + "/" + sub);
    // The sticky bit lets every user create files here but not remove those of others. Unlike a
    // mode given at creation, chmod is not cut down by the umask.
    chmod((root + "/tmp").c_str(), 01777);
    // The socket is the sole Listen address and browsing is off, so no network port is opened and
    // no queue announced. Without authentication the tests' commands can manage queues with no
    // password prompt.
    WriteText(root + "/cupsd.conf", "LogLevel info\n"
                                    "Listen " +
                                        socket_ +
                                        "\n"
                                        "Browsing No\n"
                                        "BrowseLocalProtocols none\n"
                                        "DefaultAuthType None\n"
                                        "WebInterface No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
    // Spool, cache, state and logs all lie under root, apart from the machine's own scheduler.
    // LogTail reads the error_log named here.
    WriteText(root + "/cups-files.conf",
              "User lp\nGroup lp\nSystemGroup root\n"
              "ServerRoot " +
                  root + "\nRequestRoot " + root + "/spool\nCacheDir " + root + "/cache\nStateDir " + root +
                  "/state\nTempDir " + root + "/tmp\nAccessLog " + root + "/log/access_log\nErrorLog " + root +
                  "/log/error_log\nPageLog " + root + "/log/page_log\nFileDevice No\nSandboxing Relaxed\n");

    const std::string conf = root + "/cupsd.conf";
    const std::string files = root + "/cups-files.conf";
    const std::string out = root + "/log/cupsd.out";
    // With -f cupsd stays in the foreground, so pid_ is the scheduler itself. Otherwise it would
    // detach, and the process waited for would end at once.
    std::vector<std::string> words{kCupsd, "-f", "-c", conf, "-s", files};
    // These pointers lead into words, which must not change until the spawn call is done.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added: output 1 must be open before 2 is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // A failed spawn leaves pid_ unspecified; 0 keeps Stop from signalling some other process.
        pid_ = 0;
        whyNot_ = "cupsd could not be started";
        return;
    }

    // It answers on its socket within a few seconds, or it cannot start here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // This call has already collected an ended child, and its number may be reused, so pid_ is
        // cleared before anything could signal it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            whyNot_ = "cupsd ended at start-up: " + ReadFileBytes(out) + LogTail();
            return;
        }
        RunResult r = RunProgram(kLpstat, {"-h", socket_, "-r"}, 10);
        // The text is checked as well as the status: "is not running" does not contain "is
        // running".
        if (r.status == 0 && r.out.find("is running") != std::string::npos) {
            running_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    whyNot_ = "cupsd did not answer on its socket: " + LogTail();
    Stop();
}

PrivateScheduler::~PrivateScheduler()
{
    // Members are destroyed after this body, so cupsd has ended before dir_ goes.
    Stop();
}

void PrivateScheduler::Stop()
{
    if (pid_ == 0)
        return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // waitpid gives 0 while the child still runs. After 10 seconds SIGKILL, which cannot be
    // caught, makes the blocking wait below sure to follow an end.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = 0;
    running_ = false;
}

// The place of -E matters: after -p it enables the queue and lets it accept jobs, while before it
// lpadmin takes it as a request for encryption.
std::string PrivateScheduler::AddPdfQueue(const std::string& name)
{
    // pdftocairo turns the jobs into the PostScript that cups-pdf takes with
    // their text kept readable.
    RunResult r = RunProgram(kLpadmin,
                             {"-h", socket_, "-p", name, "-E", "-v", "cups-pdf:/", "-P", kCupsPdfPpd, "-o",
                              "pdftops-renderer-default=pdftocairo"},
                             30);
    if (r.status == 0)
        return {};
    return "lpadmin: " + r.err + r.out;
}

// The queue stays listed, so a program still finds it by name and is refused only when it submits
// a job.
std::string PrivateScheduler::RejectJobs(const std::string& name)
{
    RunResult r = RunProgram(kCupsReject, {"-h", socket_, name}, 30);
    return r.status == 0 ? std::string() : "cupsreject: " + r.err + r.out;
}

// Call this after submitting, since an empty list counts as done even if no job was ever sent. A
// failed lpstat counts as not done yet. The deadline is tested between calls, so the wait can
// overrun it by one call and one pause.
bool PrivateScheduler::WaitForJobs(int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        RunResult r = RunProgram(kLpstat, {"-h", socket_, "-W", "not-completed", "-o"}, 10);
        if (r.status == 0 && r.out.empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Cuts by bytes, so the first line may be partial: a log of 5000 bytes is returned from offset
// 3000.
std::string PrivateScheduler::LogTail() const
{
    const std::string log = ReadFileBytes(dir_.File("log/error_log"));
    return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
}
