// velmora-cli on files that are damaged, foreign or hostile: every one ends
// with a message on standard error and exit status 1, never with a crash, a
// hang or a huge allocation. Each run has a time limit and an address-space
// limit of 2 GB.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/profile_record.h"
#include "test_support.h"

namespace {

constexpr int kSecondsAllowed = 30;
constexpr rlim_t kAddressSpace = rlim_t{2} << 30;

struct LimitedRun {
    bool exited = false; // ended by exit(), not by a signal or the time limit
    int status = -1;
    bool timedOut = false;
    int signal = 0;
    std::string out;
    std::string err;
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs velmora-cli with `args` under the limits, as an ordinary user when
// `ordinaryUser` (permissions do not hold for root), its standard output into
// `stdoutTo` when given; a run past its time is killed.
LimitedRun RunLimited(const std::vector<std::string>& args, bool ordinaryUser = false, rlim_t fileSize = RLIM_INFINITY,
                      const std::string& stdoutTo = {})
{
    TempDir io;
    const std::string outPath = stdoutTo.empty() ? io.File("stdout") : stdoutTo;
    const std::string errPath = io.File("stderr");
    std::vector<std::string> words{VELMORA_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    LimitedRun run;
    const pid_t pid = fork();
    if (pid == 0) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reserves far more address space than any limit; its
        // allocator enforces the same bound and fails the allocation instead.
        std::string options = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        options += ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(kAddressSpace >> 20);
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#else
        struct rlimit as {
            kAddressSpace, kAddressSpace
        };
        setrlimit(RLIMIT_AS, &as);
#endif
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (fileSize != RLIM_INFINITY) {
            // As under `ulimit -f`: standard output and error are open already.
            struct rlimit fsize {
                fileSize, fileSize
            };
            setrlimit(RLIMIT_FSIZE, &fsize);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (ordinaryUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsAllowed);
    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.exited = !run.timedOut && WIFEXITED(wstatus);
    run.status = run.exited ? WEXITSTATUS(wstatus) : -1;
    run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    run.out = stdoutTo.empty() ? FileText(outPath) : std::string();
    run.err = FileText(errPath);
    return run;
}

bool CliHasCommand(const std::string& name)
{
    static const std::string usage = RunLimited({"--help"}).out;
    return usage.find("velmora-cli " + name + " ") != std::string::npos;
}

// ---- Files ---------------------------------------------------------------------

std::string Garbage(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

std::string Grid(const std::string& sizes, const std::string& values, const std::string& code = "1")
{
    return sizes + "\r\n" + code + "\r\nH1\r\n01/01/95\r\nH3\r\nMaker\r\n40\r\n3.0\r\n60\r\nH8\r\nH9\r\nNozzle\r\n" +
           values + "\r\n360\r\nT2\r\nModel\r\nLab\r\nNote\r\n";
}

const std::string kGoodGrid = Grid("3,3,5", "10,20,10\r\n20,9999,20\r\n10,20,10");

std::string Record(const char* type, const char* points)
{
    ProfileRecord r;
    r.Manufacturer = "Maker";
    r.TestMinutes = "60";
    r.Arc = "360";
    r.SpacingCode = "3";
    r.ProfileType = type;
    r.PointCount = points;
    std::string values;
    for (int i = 0; i < ProfileRecord::kRadialCount; ++i)
        values += i < 10 ? "  50 " : "   0 ";
    r.RadialValues = values;
    ProfileRecord::Bytes b = r.ToBytes();
    return std::string(b.data(), b.size());
}

// A layout of a 20 × 20 field with one full-circle head of `file`, after `heads`
// (the head count and anything before it) as given.
std::string Layout(const std::string& file, const std::string& headCount = "1")
{
    return "20,20,10,1,1\r\n0\r\n0,0\r\n0,0\r\n" + headCount +
           "\r\n10\r\n10\r\n3\r\n0\r\n0\r\n6.283032\r\n0\r\n0\r\n\"" + file + "\"\r\n0\r\n20\r\n100\r\n-1\r\n";
}

struct MalformedCase {
    const char* name;
    const char* command; // "grid", "profile" or "analyze"
    const char* fileName;
    std::string bytes;
    // The words after the command; "@" is the file's path, "%" the data directory.
    std::vector<std::string> args;
    // The message names the file (the fill names the sprinkler instead).
    bool namesTheFile = true;
};

void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<MalformedCase> Cases()
{
    const std::string good = kGoodGrid;
    return {
        // Data-grid files.
        {"GridTruncatedInTheValues", "grid", "A.DT1", good.substr(0, good.find("9999")), {"@"}},
        {"GridTruncatedInTheHeader", "grid", "A.DT1", good.substr(0, 12), {"@"}},
        {"GridEmpty", "grid", "A.DT1", "", {"@"}},
        {"GridTextForAValue", "grid", "A.DT1", Grid("3,1,5", "1,two,3"), {"@"}},
        {"GridTextForTheSize", "grid", "A.DT1", Grid("three,1,5", "1,2,3"), {"@"}},
        {"GridHugeSize", "grid", "A.DT1", Grid("32000,32000,1", "1,2,3"), {"@"}},
        {"GridSizeBeyondSixteenBits", "grid", "A.DT1", Grid("1E9,1,1", "1"), {"@"}},
        {"GridNegativeSize", "grid", "A.DT1", Grid("-3,-3,5", "1"), {"@"}},
        {"GridValueBeyondASingle", "grid", "A.DT1", Grid("1,1,1", "3E65"), {"@"}},
        {"GridBinaryGarbage", "grid", "A.DT1", Garbage(3000, 1), {"@"}},
        {"GridNulBytes", "grid", "A.DT1", std::string(600, '\0'), {"@"}},
        {"GridIsADirectory", "grid", nullptr, "", {"%"}},
        {"GridProfileOfGarbage", "profile", "A.DT1", Garbage(2000, 2), {"@", "0", "--slot", "3", "--rotate", "45"}},
        // Library files.
        {"LibraryOneByteShort", "profile", "L.PRF", Record(" 1", " 10").substr(0, 499), {"@", "1", "--slot", "0"}},
        {"LibraryOneByteOver", "profile", "L.PRF", Record(" 1", " 10") + "x", {"@", "2", "--slot", "0"}},
        {"LibraryHalfARecordMore",
         "profile",
         "L.PRF",
         Record(" 1", " 10") + Record(" 2", " 10").substr(0, 250),
         {"@", "2", "--slot", "3"}},
        {"LibraryRecordBeyondTheEnd", "profile", "L.PRF", Record(" 1", " 10"), {"@", "2", "--slot", "3"}},
        {"LibraryNegativePointCount", "profile", "L.PRF", Record(" 1", " -9"), {"@", "1", "--slot", "3"}},
        {"LibraryPointCountNotANumber", "profile", "L.PRF", Record(" 4", "abc"), {"@", "1", "--slot", "3"}},
        {"LibraryEmpty", "profile", "L.PRF", "", {"@", "1", "--slot", "1"}},
        {"LibraryBinaryGarbageNotWhole", "profile", "L.PRF", Garbage(1234, 3), {"@", "1", "--slot", "2"}},
        // Layout files, analysed with the good grid in the data directory.
        {"LayoutTruncated", "analyze", "A.LYT", Layout("GOOD.DT1").substr(0, 40), {"@", "--data", "%"}},
        {"LayoutEmpty", "analyze", "A.LYT", "", {"@", "--data", "%"}},
        {"LayoutTextForANumber",
         "analyze",
         "A.LYT",
         "20,twenty,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n",
         {"@", "--data", "%"}},
        {"LayoutHugeCountOfHeads", "analyze", "A.LYT", Layout("GOOD.DT1", "32000"), {"@", "--data", "%"}},
        {"LayoutNegativeCountOfHeads", "analyze", "A.LYT", Layout("GOOD.DT1", "-4"), {"@", "--data", "%"}},
        {"LayoutHugePolygonList", "analyze", "A.LYT", "20,20,10,1,1\r\n0\r\n1,32000\r\n3,0\r\n", {"@", "--data", "%"}},
        {"LayoutHugeGrid",
         "analyze",
         "A.LYT",
         "30000,30000,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n",
         {"@", "--data", "%"}},
        {"LayoutBinaryGarbage", "analyze", "A.LYT", Garbage(4000, 4), {"@", "--data", "%"}},
        {"LayoutDataFileUpTheTree", "analyze", "A.LYT", Layout("..\\GOOD.DT1"), {"@", "--data", "%"}},
        {"LayoutDataFileInASubdirectory", "analyze", "A.LYT", Layout("sub/GOOD.DT1"), {"@", "--data", "%"}},
        {"LayoutDataFileAbsolute", "analyze", "A.LYT", Layout("/etc/passwd"), {"@", "--data", "%"}},
        {"LayoutDataFileWithADrive", "analyze", "A.LYT", Layout("C:GOOD.DT1"), {"@", "--data", "%"}},
        {"LayoutDataFileMissing", "analyze", "A.LYT", Layout("NONE.DT1"), {"@", "--data", "%"}, false},
        {"LayoutDataFileIsGarbage", "analyze", "A.LYT", Layout("JUNK.DT1"), {"@", "--data", "%"}},
        {"LayoutDataFileIsAShortLibrary", "analyze", "A.LYT", Layout("SHORT.PRF"), {"@", "--data", "%"}, false},
    };
}

class MalformedFile : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFile, MessageAndStatusOne)
{
    const MalformedCase& c = GetParam();
    if (!CliHasCommand(c.command))
        GTEST_SKIP() << "velmora-cli has no " << c.command << " command in this build";
    TempDir dir;
    dir.Write("GOOD.DT1", kGoodGrid);
    dir.Write("JUNK.DT1", Garbage(900, 5));
    dir.Write("SHORT.PRF", Record(" 1", " 10").substr(0, 300));
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("sub/GOOD.DT1", kGoodGrid);
    const std::string path = c.fileName ? dir.Write(c.fileName, c.bytes) : dir.Path();

    std::vector<std::string> args{c.command};
    for (const std::string& a : c.args)
        args.push_back(a == "@" ? path : a == "%" ? dir.Path() : a);
    const LimitedRun run = RunLimited(args);

    ASSERT_FALSE(run.timedOut) << "no answer within " << kSecondsAllowed << " s";
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err, "") << "no message";
    EXPECT_EQ(run.err.find("usage:"), std::string::npos) << "a file is not a command line\n" << run.err;
    if (c.namesTheFile) {
        // The layout's own data file is named by its path in the data directory.
        const std::string junk = dir.File("JUNK.DT1");
        const bool named = run.err.find(path) != std::string::npos || run.err.find(junk) != std::string::npos;
        EXPECT_TRUE(named) << "the message does not name the file\n" << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, MalformedFile, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file velmora-cli writes (a data grid, the report PDFs, the rate grid,
// the results picture): a write that fails, for whatever reason, keeps the old
// file byte for byte, leaves nothing beside it and ends with a message naming
// the file and status 1. No name of the file a command reads is written to.
TEST(CliFailedOutput, KeepsTheOldFileAndFails)
{
    if (!CliHasCommand("analyze"))
        GTEST_SKIP() << "velmora-cli has no analyze command in this build";
    enum class Fault {
        ReadOnlyDirectory,
        ReadOnlyFile, // in a folder the user may write: --force and the rename do not override it
        TargetIsADirectory,
        MissingDirectory,
        FileSizeLimit,
        TargetIsTheSource
    };
    struct Writer {
        const char* name;
        // The command line that writes `target`; "@" stands for the layout, "%" for its directory.
        std::vector<std::string> args;
        const char* file; // the name it writes inside the output folder
    };
    const Writer writers[] = {
        {"DataGrid", {"spin", "%/TURN.DTA", "45", "--force", "--out", "#"}, "RESULT"},
        {"Pdf", {"report", "@", "--data", "%", "--reports", "list", "--out", "#dir"}, "A-list.pdf"},
        {"Csv", {"analyze", "@", "--data", "%", "--grid-csv", "#"}, "RESULT"},
        {"Png", {"analyze", "@", "--data", "%", "--densogram-png", "#"}, "RESULT"},
    };
    struct Row {
        std::string name;
        const Writer* writer;
        Fault fault;
        std::string source; // for TargetIsTheSource: the other name of the file read
    };
    std::vector<Row> rows;
    for (const Writer& w : writers) {
        rows.push_back({std::string(w.name) + "_ReadOnlyDirectory", &w, Fault::ReadOnlyDirectory, {}});
        rows.push_back({std::string(w.name) + "_ReadOnlyFile", &w, Fault::ReadOnlyFile, {}});
        rows.push_back({std::string(w.name) + "_Directory", &w, Fault::TargetIsADirectory, {}});
        rows.push_back({std::string(w.name) + "_FileSizeLimit", &w, Fault::FileSizeLimit, {}});
        // The report makes its folder; the others do not.
        if (std::string(w.name) != "Pdf")
            rows.push_back({std::string(w.name) + "_MissingDirectory", &w, Fault::MissingDirectory, {}});
    }
    // The file read, named another way: through "./", through a link.
    rows.push_back({"DataGridOverItsInput", &writers[0], Fault::TargetIsTheSource, "%/./TURN.DTA"});
    rows.push_back({"DataGridOverItsInputByALink", &writers[0], Fault::TargetIsTheSource, "%/LINK.DTA"});
    rows.push_back({"CsvOverTheLayout", &writers[2], Fault::TargetIsTheSource, "%/./A.LYT"});
    rows.push_back({"PngOverTheLayout", &writers[3], Fault::TargetIsTheSource, "%/LINK.LYT"});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        chmod(dir.Path().c_str(), 0755); // the ordinary user reads the layout and its data
        dir.Write("GOOD.DT1", kGoodGrid);
        const std::string layout = dir.Write("A.LYT", Layout("GOOD.DT1"));
        // A data grid larger than the file-size limit below.
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/samples/data/TURN270.DTA", dir.File("TURN.DTA"));
        std::filesystem::create_symlink(dir.File("TURN.DTA"), dir.File("LINK.DTA"));
        std::filesystem::create_symlink(dir.File("A.LYT"), dir.File("LINK.LYT"));
        std::string out = dir.File("out");
        std::filesystem::create_directory(out);
        std::string target = out + "/" + row.writer->file;
        const std::string old = "the old file\r\n";
        std::string kept = target; // the file that must be as it was
        switch (row.fault) {
        case Fault::ReadOnlyDirectory:
            dir.Write("out/" + std::string(row.writer->file), old);
            chmod(out.c_str(), 0555);
            break;
        case Fault::ReadOnlyFile:
            dir.Write("out/" + std::string(row.writer->file), old);
            chmod(target.c_str(), 0444);
            chmod(out.c_str(), 0777);
            break;
        case Fault::TargetIsADirectory:
            std::filesystem::create_directory(target);
            break;
        case Fault::MissingDirectory:
            out = dir.File("gone");
            target = out + "/" + row.writer->file;
            break;
        case Fault::FileSizeLimit:
            dir.Write("out/" + std::string(row.writer->file), old);
            break;
        case Fault::TargetIsTheSource:
            target = row.source;
            target.replace(0, 1, dir.Path());
            kept = std::filesystem::canonical(target).string();
            break;
        }
        const std::string keptBefore = FileText(kept);
        std::vector<std::string> args;
        for (const std::string& a : row.writer->args)
            args.push_back(a == "@"      ? layout
                           : a == "#"    ? target
                           : a == "#dir" ? out
                           : a[0] == '%' ? dir.Path() + a.substr(1)
                                         : a);
        const bool ordinary = row.fault == Fault::ReadOnlyDirectory || row.fault == Fault::ReadOnlyFile;
        const LimitedRun run = RunLimited(args, ordinary, row.fault == Fault::FileSizeLimit ? 256 : RLIM_INFINITY);
        chmod(out.c_str(), 0755);

        ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(target), std::string::npos) << "the message names the file\n" << run.err;
        if (row.fault == Fault::FileSizeLimit) {
            EXPECT_NE(run.err.find(target + ": Disk full"), std::string::npos) << run.err;
        }
        if (row.fault == Fault::ReadOnlyFile) {
            EXPECT_NE(run.err.find(target + ": Permission denied"), std::string::npos) << run.err;
        }
        if (row.fault == Fault::TargetIsADirectory) {
            EXPECT_TRUE(std::filesystem::is_directory(target));
        } else if (row.fault != Fault::MissingDirectory) {
            EXPECT_EQ(FileText(kept), keptBefore) << "the old file is byte for byte as it was";
        }
        if (row.fault == Fault::TargetIsTheSource) {
            EXPECT_EQ(EntriesIn(dir.Path()), 6u) << "nothing new beside the file read";
        } else if (row.fault == Fault::MissingDirectory) {
            EXPECT_FALSE(std::filesystem::exists(out));
        } else {
            EXPECT_EQ(EntriesIn(out), 1u) << "no temporary file is left behind";
        }
    }
}

// No output of analyze or report is written onto a file the run reads, by
// whatever name it is given: the layout's data file (another letter case, a
// path through another folder), the data directory's VELMORA.INI, the
// program's own settings, the layout through a link in the report folder.
// Two outputs of one run naming one file are a usage error.
TEST(CliOutputs, NeverReplaceAFileTheRunReads)
{
    if (!CliHasCommand("analyze"))
        GTEST_SKIP() << "velmora-cli has no analyze command in this build";
    TempDir dir;
    TempDir config;
    std::filesystem::create_directory(config.File("velmora"));
    const std::string programIni = config.Write("velmora/VELMORA.INI", "the program's settings\r\n");
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    const std::string keptConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);

    const std::string settings =
        std::string("[Velmora settings]\r\n0\r\n\".\"\r\n\".\"\r\nDejaVu Sans\r\n10\r\n0\r\n") +
        "0,-1\r\n0,-1\r\n0,-1\r\n0,-1\r\n0,-1\r\n0,-1\r\n0,-1,15\r\n";
    dir.Write("VELMORA.INI", settings);
    dir.Write("GOOD.DT1", kGoodGrid);
    const std::string layout = dir.Write("A.LYT", Layout("GOOD.DT1"));
    std::filesystem::create_directory(dir.File("other"));
    std::filesystem::create_directory(dir.File("rep"));
    std::filesystem::create_symlink(layout, dir.File("rep/A-layout.pdf"));
    const std::vector<std::string> files{"A.LYT", "GOOD.DT1", "VELMORA.INI"};
    std::map<std::string, std::string> before;
    for (const std::string& name : files)
        before[name] = dir.Read(name);

    const std::string d = dir.Path();
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"CsvOverTheDataFile", {"analyze", layout, "--grid-csv", d + "/GOOD.DT1"}, 1, "is read by this run"},
        {"CsvOverTheDataFileInLowerCase", {"analyze", layout, "--grid-csv", d + "/good.dt1"}, 1, "GOOD.DT1"},
        {"PngOverTheSettings", {"analyze", layout, "--densogram-png", d + "/other/../VELMORA.INI"}, 1, "VELMORA.INI"},
        {"CsvOverTheProgramSettings", {"analyze", layout, "--grid-csv", programIni}, 1, programIni},
        {"DataGivenAnotherWay", {"analyze", layout, "--data", d + "/./", "--grid-csv", d + "/GOOD.DT1"}, 1, "GOOD.DT1"},
        {"ReportThroughALinkToTheLayout", {"report", layout, "--out", d + "/rep"}, 1, "A.LYT"},
        {"BothOutputsOneFile",
         {"analyze", layout, "--grid-csv", d + "/X", "--densogram-png", d + "/other/../X"},
         2,
         "--grid-csv and --densogram-png name the same file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitedRun run = RunLimited(c.args);
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing is analysed";
        for (const std::string& name : files)
            EXPECT_EQ(dir.Read(name), before[name]) << name << " is as it was";
        EXPECT_EQ(FileText(programIni), "the program's settings\r\n");
        EXPECT_EQ(EntriesIn(d), 5u) << "nothing new beside the files read";
        EXPECT_EQ(EntriesIn(d + "/rep"), 1u);
    }
    // The same outputs under names of their own are written.
    const LimitedRun fine = RunLimited({"analyze", layout, "--grid-csv", d + "/other/X.CSV"});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(d + "/other/X.CSV"));

    if (oldConfig)
        setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// A result that did not reach standard output (a full disk, the file-size
// limit) is a failure that says so, not a cut table with status 0.
TEST(CliStandardOutput, AFailedWriteEndsWithItsReasonAndStatusOne)
{
    TempDir dir;
    const std::string grid = std::string(VELMORA_SOURCE_DIR) + "/samples/data/TURN270.DTA";
    const std::string study = std::string(VELMORA_SOURCE_DIR) + "/samples/data/FULL1.DT1";
    dir.Write("GOOD.DT1", kGoodGrid);
    const std::string layout = dir.Write("A.LYT", Layout("GOOD.DT1"));
    std::vector<std::vector<std::string>> commands{
        {"grid", grid},
        {"check", grid, "--json"},
        {"study", study, "--pattern", "square", "--spacing", "20:60:1", "--csv"},
        {"study", study, "--pattern", "square", "--spacing", "20:60:1", "--json"},
        {"--help"},
    };
    if (CliHasCommand("analyze"))
        commands.push_back({"analyze", layout});
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + (args.size() > 2 ? " " + args.back() : ""));
        const LimitedRun full = RunLimited(args, false, RLIM_INFINITY, "/dev/full");
        ASSERT_TRUE(full.exited) << full.err;
        EXPECT_EQ(full.status, 1) << full.err;
        EXPECT_NE(full.err.find("Velmora: standard output: Disk full"), std::string::npos) << full.err;
    }
    // Cut short by the file-size limit part way through the table.
    const std::string cut = dir.File("cut.txt");
    const LimitedRun limited = RunLimited({"grid", grid}, false, 1024, cut);
    ASSERT_TRUE(limited.exited) << limited.err;
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(limited.err.find("Velmora: standard output: Disk full"), std::string::npos) << limited.err;
    EXPECT_EQ(FileText(cut).size(), 1024u);
    const LimitedRun whole = RunLimited({"grid", grid}, false, RLIM_INFINITY, cut);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_GT(FileText(cut).size(), 1024u);
}

// The reports of one run go into place together: when one of them cannot be
// written, the folder keeps the set it held, byte for byte, and nothing else.
TEST(CliReports, GoIntoPlaceAllTogetherOrNotAtAll)
{
    if (!CliHasCommand("report"))
        GTEST_SKIP() << "velmora-cli has no report command in this build";
    TempDir dir;
    dir.Write("GOOD.DT1", kGoodGrid);
    const std::string layout = dir.Write("A.LYT", Layout("GOOD.DT1"));
    std::filesystem::create_directory(dir.File("rep"));
    const char* old[] = {"A-list.pdf", "A-layout.pdf", "A-grid.pdf"};
    for (const char* name : old)
        dir.Write(std::string("rep/") + name, std::string("old ") + name);
    // The densogram, written last, cannot be.
    std::filesystem::create_directory(dir.File("rep/A-densogram.pdf"));

    const LimitedRun failed = RunLimited({"report", layout, "--data", dir.Path(), "--out", dir.File("rep")});
    ASSERT_TRUE(failed.exited) << failed.err;
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_NE(failed.err.find(dir.File("rep/A-densogram.pdf")), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("none of this run was put in place"), std::string::npos) << failed.err;
    EXPECT_EQ(failed.out, "") << "no file is announced that is not in place";
    for (const char* name : old)
        EXPECT_EQ(dir.Read(std::string("rep/") + name), std::string("old ") + name);
    EXPECT_EQ(EntriesIn(dir.File("rep")), 4u) << "no temporary file is left behind";

    std::filesystem::remove(dir.File("rep/A-densogram.pdf"));
    const LimitedRun written = RunLimited({"report", layout, "--data", dir.Path(), "--out", dir.File("rep")});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, dir.File("rep/A-list.pdf") + "\n" + dir.File("rep/A-layout.pdf") + "\n" +
                               dir.File("rep/A-grid.pdf") + "\n" + dir.File("rep/A-densogram.pdf") + "\n");
    for (const char* name : old)
        EXPECT_EQ(dir.Read(std::string("rep/") + name).rfind("%PDF", 0), 0u) << name;
    EXPECT_EQ(EntriesIn(dir.File("rep")), 4u);
}

} // namespace
