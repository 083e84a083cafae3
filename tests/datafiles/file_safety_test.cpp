// Failed saves and failed opens, writer by writer and reader by reader: a save
// that cannot be completed leaves the old file as it was and tells the user; a
// file that cannot be read leaves everything that was open as it was.
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/layout_file.h"
#include "datafiles/library_file.h"
#include "datafiles/settings_file.h"
#include "files/atomic_file.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace fs = std::filesystem;

namespace {

// Everything the readers may change, as text, so that a difference shows where it is.
std::string StoreDump(const Store& s)
{
    // Text is put in brackets so that empty strings and trailing blanks show up in a comparison.
    std::ostringstream o;
    o << "field " << s.GridWidth << "x" << s.GridHeight << " layout " << s.LayoutWidth << "x" << s.LayoutHeight
      << " unit " << s.UnitLength << " snap " << s.SnapStep << " cell " << s.CellPixels << " saved cell "
      << s.SavedCellPixels << " heads mode " << s.HeadsMode << " saved " << s.LayoutSaved << " file [" << s.LayoutFile
      << "]\n";
    // The loops take their bounds from the array, so a grid that was resized differs in the dump
    // even if its cells hold equal values.
    for (int x = s.AppRate.FirstLow(); x <= s.AppRate.FirstHigh(); ++x)
        for (int y = s.AppRate.SecondLow(); y <= s.AppRate.SecondHigh(); ++y)
            o << s.AppRate(x, y) << (y == s.AppRate.SecondHigh() ? '\n' : ' ');
    o << "polygons " << s.Polygons.size() << ":";
    for (const Polygon& polygon : s.Polygons) {
        o << " [" << polygon.Style;
        for (const PointS& p : polygon.Vertices)
            o << ' ' << p.X << ',' << p.Y;
        o << " closed " << polygon.Closing.X << ',' << polygon.Closing.Y << ']';
    }
    for (const PointS& p : s.PolygonListEnd)
        o << ' ' << p.X << ',' << p.Y;
    o << "\noutline " << std::ssize(s.OutlinePoints) << ":";
    for (const OutlinePoint& p : s.OutlinePoints)
        o << ' ' << p.X << ',' << p.Y << ',' << p.Continued;
    o << "\nheads " << std::ssize(s.Heads) << ":";
    for (const PlacedHead& h : s.Heads)
        o << " [" << h.X << ',' << h.Y << ',' << SlotNumber(h.Slot) << ',' << h.Rotation << ',' << h.StartAngle << ','
          << h.EndAngle << ',' << h.FarX << ',' << h.FarY << ',' << h.DataFile.Str() << ',' << h.RecordNo << ','
          << h.Radius << ',' << h.RunPercent << ']';
    o << "\nsettings [" << s.SettingsReserved << "] metric " << s.MetricMode << " drive [" << s.DataDrive << "] dir ["
      << s.DataDir << "] font [" << s.PrinterFontName << "] " << s.PrinterFontSize << " outside " << s.OutsidePlacement
      << " rotate " << s.AutoRotate << ' ' << s.RotationStep << " units " << s.Units.LengthSymbol.Str() << ' '
      << s.Units.LengthFactor << " list size " << s.ListSize << '\n';
    for (int k = 0; k < 6; ++k) {
        o << "slot " << k << " index " << s.Slots[k].ListIndexField << " selected " << s.SprinklerLists[k].Selected;
        for (const std::string& item : s.SprinklerLists[k].Items)
            o << " [" << item << ']';
        for (int i = s.ListEntries.SecondLow(); i <= s.ListEntries.SecondHigh(); ++i)
            o << " (" << s.ListEntries(k, i).DataFile.Str() << ',' << s.ListEntries(k, i).RecordNo << ')';
        o << '\n';
    }
    return o.str();
}

// ---- Files good enough to be open before a failure ------------------------------

const std::string kGoodGrid =
    "3,2,1.5\r\n1\r\nHDR1\r\n01/02/93\r\nline three\r\nACME\r\n45\r\n2.5\r\n30\r\nh8\r\nh9\r\n"
    "N12\r\n1,2,3\r\n4,9999,6\r\n360\r\nt2\r\nMDL\r\nLAB\r\nnote\r\n";

const std::string kGoodSettings = "R\r\n-1\r\n\"C:\"\r\n\"C:\\D\"\r\nArial\r\n10\r\n1\r\n2,1\r\nFirst, \"one\"\r\n"
                                  "\"A.DT1\"\r\n0\r\nSecond\r\n\"B.PRF\"\r\n4\r\n0,-1\r\n0,-1\r\n0,-1\r\n0,-1\r\n"
                                  "0,-1\r\n-1,0,15\r\n";

// BadLayout searches the written form of these values: the sizes 12, 8 and 10, the one head with X
// 4, and the two outline points starting at X 6. Changing any of them means changing the search
// strings there.
LayoutData GoodLayout()
{
    LayoutData d;
    d.GridWidth = 12;
    d.GridHeight = 8;
    d.CellPixels = 10;
    d.SnapStep = 0.5f;
    d.UnitLength = 1;
    d.Polygons = {Polygon{{PointS{1, 1}, PointS{5, 1}, PointS{3, 4}}, PointS{1, 1}, 0}};
    d.Outline = {OutlinePoint{6, 6, false}, OutlinePoint{8, 6, true}};
    PlacedHead h;
    h.X = 4;
    h.Y = 3;
    h.Slot = Slot::FullCircle;
    h.EndAngle = TwoPi;
    h.DataFile = "A.DT1";
    h.Radius = 20;
    d.Heads = {h};
    d.HeadsMode = true;
    return d;
}

// A store with something in every part: a grid, a layout, settings and lists.
void OpenEverything(Store& s, const TempDir& dir)
{
    // Needs the three files from WriteGoodFiles in place. A failed ASSERT leaves this function but
    // not the caller, so the test would go on with a partly filled store.
    ScriptedHost host;
    ASSERT_TRUE(ReadStartupSettings(s, host, dir.Path())) << host.LastMessage();
    ASSERT_TRUE(ReadDataGrid(host, dir.File("GOOD.DT1"))) << host.LastMessage();
    ApplyLayout(s, ReadLayoutFile(dir.File("GOOD.LYT")));
    s.SavedCellPixels = s.CellPixels;
    s.LayoutFile = dir.File("GOOD.LYT");
    // Set after the layout is applied, as a cell that stands out: a reader that refills the grid
    // before failing would be caught by the dump.
    s.AppRate(2, 2) = 150;
    s.Slots[1].ListIndexField = 0;
}

// Has to run before OpenEverything. GOOD.DT1 also serves the writers, which look for it above
// their output directory.
void WriteGoodFiles(const TempDir& dir)
{
    dir.Write(kSettingsFileName, kGoodSettings);
    dir.Write("GOOD.DT1", kGoodGrid);
    dir.Write("GOOD.LYT", LayoutFileText(GoodLayout()));
}

// ---- Failed saves ------------------------------------------------------------

// One writer of the program: the file it writes in a directory, and the save
// itself, which returns the error code it raised or -1 when it reported the
// failure through the host (0: it wrote the file).
struct Writer {
    // Becomes part of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // The test builds the expected path from this, so it must match the name that save writes.
    const char* file;
    std::function<int(Store&, ScriptedHost&, const std::string& dir)> save;
};

// The file the last raised error named.
std::string raisedFile;

// Runs f and turns a VelmoraError into its code; an exception of another type passes through and
// fails the test. When f returns normally raisedFile keeps its earlier value, so read it only
// after a non-zero result.
int Raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VelmoraError& e) {
        raisedFile = e.File();
        return e.Code();
    }
    return 0;
}

// The good grid of the nearest directory above the one written to.
SprinklerGrid GoodGridBeside(const std::string& dir)
{
    // The search starts at the parent because the directory itself may not exist. For out/gone it
    // tries out, finds no grid there, and moves up to the directory holding GOOD.DT1. It stops at
    // the root, where has_relative_path is false, and the read then fails by itself.
    fs::path up = fs::path(dir).parent_path();
    while (!fs::exists(up / "GOOD.DT1") && up.has_relative_path())
        up = up.parent_path();
    return ReadDataGridFile((up / "GOOD.DT1").string());
}

// Layout and Library let the error escape and yield its code, while Settings and ModifiedDataGrid
// return false and yield -1. The test checks these two ways of reporting separately.
const Writer kWriters[] = {
    {"Layout", "GOOD.LYT",
     [](Store& s, ScriptedHost&, const std::string& dir) {
         return Raised([&] { WriteLayoutFile(s, dir + "/GOOD.LYT"); });
     }},
    {"Settings", kSettingsFileName,
     [](Store& s, ScriptedHost& host, const std::string& dir) { return WriteSettings(s, host, dir) ? 0 : -1; }},
    {"ModifiedDataGrid", "GOOD.DTm",
     [](Store&, ScriptedHost& host, const std::string& dir) {
         // The answer must be queued before the call, since the question comes up in the middle of
         // the save.
         host.answers.push_back(IdYes); // "already exists!, Overwrite?"
         return WriteDataGrid(GoodGridBeside(dir), host, dir + "/GOOD.DTm") ? 0 : -1;
     }},
    {"Library", "LIB.PRF",
     [](Store&, ScriptedHost&, const std::string& dir) {
         // Read outside Raised, so that trouble with the good grid fails the test instead of
         // passing for the failed save under test.
         const ProfileRecord record = GoodGridBeside(dir).Profile;
         return Raised([&] { WriteLibraryFile(dir + "/LIB.PRF", {record, record}); });
     }},
};

// A new value needs a branch in SaveCaseName, ExpectedCode and the test's switch, and an entry in
// the list in SaveCases.
enum class Failure { ReadOnlyDirectory, TargetIsADirectory, MissingDirectory, FileSizeLimit };

struct SaveCase {
    Writer writer;
    Failure failure;
};

// Gives names such as Layout_ReadOnlyDirectory. They must be unique within the suite, or
// GoogleTest refuses to register the cases.
std::string SaveCaseName(const SaveCase& c)
{
    switch (c.failure) {
    case Failure::ReadOnlyDirectory:
        return std::string(c.writer.name) + "_ReadOnlyDirectory";
    case Failure::TargetIsADirectory:
        return std::string(c.writer.name) + "_Directory";
    case Failure::MissingDirectory:
        return std::string(c.writer.name) + "_MissingDirectory";
    case Failure::FileSizeLimit:
        return std::string(c.writer.name) + "_FileSizeLimit";
    }
    return c.writer.name;
}

// One code per failure, whichever writer runs: writers that raise must raise it, and the others
// must show its ErrorText.
int ExpectedCode(Failure failure)
{
    switch (failure) {
    case Failure::ReadOnlyDirectory:
        return ErrPermissionDenied;
    case Failure::TargetIsADirectory:
        return ErrPathFileAccess;
    case Failure::MissingDirectory:
        return ErrPathNotFound;
    case Failure::FileSizeLimit:
        return ErrDiskFull;
    }
    return 0;
}

// Files may not grow beyond a few bytes while `f` runs, as under `ulimit -f`;
// the program ignores the signal that would otherwise end it.
template <class F> auto UnderFileSizeLimit(F f)
{
    // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
    // whereas with the signal ignored the write fails with an error that the program can report.
    IgnoreFileSizeSignal();
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is changed. An ordinary process may raise that again up to the hard
    // limit, but could not raise a lowered hard limit.
    struct rlimit small = saved;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is held in a variable so that the old limit is back before the caller checks or
    // writes anything.
    auto result = f();
    setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

// GoogleTest finds this overload by argument type and uses it in failure messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << SaveCaseName(c);
}

// Crosses every writer with every failure: 4 writers and 4 failures give 16 cases.
std::vector<SaveCase> SaveCases()
{
    std::vector<SaveCase> cases;
    for (const Writer& w : kWriters)
        for (Failure f : {Failure::ReadOnlyDirectory, Failure::TargetIsADirectory, Failure::MissingDirectory,
                          Failure::FileSizeLimit})
            cases.push_back({w, f});
    return cases;
}

class FailedSave : public ::testing::TestWithParam<SaveCase> {};

// Opens a full set of data, takes a dump, makes one save fail in the chosen way, then checks the
// disk, the report and the store. The switch only sets up the failure and looks at the target; the
// checks after it hold for all writers.
TEST_P(FailedSave, KeepsTheOldFileAndTellsTheUser)
{
    const SaveCase& c = GetParam();
    TempDir dir;
    WriteGoodFiles(dir);
    Store s;
    OpenEverything(s, dir);
    s.LayoutSaved = false; // changed since it was opened
    const std::string before = StoreDump(s);

    // The output gets a directory of its own, so the entry count below sees nothing but the target
    // and whatever the save leaves behind.
    const std::string out = dir.File("out");
    fs::create_directory(out);
    const std::string target = out + "/" + c.writer.file;
    const std::string old = "the old file\r\n";
    int code = 0;
    ScriptedHost host;
    // Reads the target anew at each call. If the file has vanished the result is empty, which
    // differs from the old text and fails the check.
    auto kept = [&] {
        std::ifstream in(target, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string named = target;
    switch (c.failure) {
    case Failure::ReadOnlyDirectory:
        std::ofstream(target, std::ios::binary) << old;
        // Without write permission on the directory no file can be created, renamed or deleted in
        // it, although the old file itself stays readable.
        chmod(out.c_str(), 0555);
        {
            // Root is not held back by permission bits, so the save runs under this object; the
            // inner block ends its life before the mode is restored.
            AsOrdinaryUser user;
            code = c.writer.save(s, host, out);
        }
        // Entries can be deleted from the directory again only once it is writable.
        chmod(out.c_str(), 0755);
        EXPECT_EQ(kept(), old) << "the old file is intact";
        break;
    case Failure::TargetIsADirectory:
        fs::create_directory(target);
        code = c.writer.save(s, host, out);
        EXPECT_TRUE(fs::is_directory(target));
        break;
    case Failure::MissingDirectory:
        // The directory gone is never created, and the error must name the full path inside it.
        named = out + "/gone/" + c.writer.file;
        code = c.writer.save(s, host, out + "/gone");
        break;
    case Failure::FileSizeLimit:
        // Written before the limit applies, since its 14 bytes would not fit into the 8 allowed.
        std::ofstream(target, std::ios::binary) << old;
        code = UnderFileSizeLimit([&] { return c.writer.save(s, host, out); });
        EXPECT_EQ(kept(), old) << "the old file is intact";
        break;
    }
    // The one entry is the old file, or the directory standing in its place. A second would be a
    // leftover temporary file; with the missing directory, even one is too many, as the save must
    // not create gone.
    EXPECT_EQ(EntriesIn(out), c.failure == Failure::MissingDirectory ? 0u : 1u) << "no temporary file is left behind";
    EXPECT_NE(code, 0) << "the save did not fail";

    const int expected = ExpectedCode(c.failure);
    if (code == -1) {
        // Reported through the host: the beep, then the file and the system's error text.
        ASSERT_FALSE(host.messages.empty());
        // The last message is the one to check, because a question about overwriting may have come
        // before it.
        const ScriptedHost::Message& m = host.messages.back();
        EXPECT_EQ(m.text, named + ": " + ErrorText(expected));
        EXPECT_EQ(m.title, "Velmora");
        EXPECT_GE(host.beeps, 1);
    } else {
        // Raised for the command that saves, which reports it (the window's Save).
        EXPECT_EQ(code, expected);
        EXPECT_EQ(raisedFile, named) << "the error names the file";
        EXPECT_TRUE(host.messages.empty());
    }
    EXPECT_FALSE(s.LayoutSaved) << "the layout is still unsaved";
    // The dump holds LayoutSaved too, so the whole store must equal its state just before the
    // save, whichever file was being written.
    EXPECT_EQ(StoreDump(s), before);
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedSave, ::testing::ValuesIn(SaveCases()),
                         [](const auto& info) { return SaveCaseName(info.param); });

// ---- Failed opens ------------------------------------------------------------

enum class Bad { Truncated, BinaryGarbage, HugeSize, NegativeSize, WrongItemKind };

const char* BadName(Bad b)
{
    switch (b) {
    case Bad::Truncated:
        return "Truncated";
    case Bad::BinaryGarbage:
        return "BinaryGarbage";
    case Bad::HugeSize:
        return "HugeSize";
    case Bad::NegativeSize:
        return "NegativeSize";
    case Bad::WrongItemKind:
        return "WrongItemKind";
    }
    return "";
}

std::string Garbage()
{
    // The seed is fixed and the standard defines the output of mt19937, so the same 700 bytes come
    // out on every run and a failure can be repeated.
    std::mt19937 random(1993);
    std::string bytes(700, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Changes the first match only. A search string that is not found fails the test, since the text
// would otherwise go on unchanged as a good file. EXPECT is used because ASSERT cannot stand in a
// function that returns a value.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// One reader of the program: its bad files and the read, which returns the
// error code it raised or -1 when it reported the failure through the host.
struct Reader {
    const char* name;
    const char* file;
    // Returns the whole content of the damaged file, which the test then writes under the name in
    // file.
    std::function<std::string(Bad)> badFile;
    std::function<int(Store&, ScriptedHost&, const std::string& dir)> read;
};

std::string BadGrid(Bad b)
{
    switch (b) {
    case Bad::Truncated:
        // Ends after the complete row 1,2,3, so the header promises two rows and only one is
        // there.
        return kGoodGrid.substr(0, kGoodGrid.find("4,9999"));
    case Bad::BinaryGarbage:
        return Garbage();
    case Bad::HugeSize:
        // Asks for 900 million cells while the file still holds six, so the size must be refused
        // or the missing data noticed.
        return Replaced(kGoodGrid, "3,2,1.5", "30000,30000,1.5");
    case Bad::NegativeSize:
        return Replaced(kGoodGrid, "3,2,1.5", "3,-2,1.5");
    case Bad::WrongItemKind:
        // Turns the row into 4,"x",6, with a quoted text where a number belongs.
        return Replaced(kGoodGrid, "4,9999", "4,\"x\"");
    }
    return "";
}

std::string BadLayout(Bad b)
{
    const std::string good = LayoutFileText(GoodLayout());
    switch (b) {
    case Bad::Truncated:
        return good.substr(0, good.size() / 2);
    case Bad::BinaryGarbage:
        return Garbage();
    case Bad::HugeSize:
        // The search matches the count 1 followed by the head's X of 4. The new count promises
        // 30000 heads with data for one.
        return Replaced(good, "\r\n1\r\n4\r\n", "\r\n30000\r\n4\r\n"); // the head count
    case Bad::NegativeSize:
        // Matches the count 2 followed by the first point's X of 6.
        return Replaced(good, "\r\n2\r\n6\r\n", "\r\n-2\r\n6\r\n"); // the outline point count
    case Bad::WrongItemKind:
        return Replaced(good, "12,8,10", "12,\"eight\",10");
    }
    return "";
}

std::string BadSettings(Bad b)
{
    switch (b) {
    case Bad::Truncated:
        // The first list announces two entries, but the text stops before the second.
        return kGoodSettings.substr(0, kGoodSettings.find("Second"));
    case Bad::BinaryGarbage:
        return Garbage();
    case Bad::HugeSize:
        // The 10 is part of the search because 1 with its line end would first match the -1 on the
        // second line.
        return Replaced(kGoodSettings, "10\r\n1\r\n", "10\r\n40000\r\n");
    case Bad::NegativeSize:
        // Makes the entry count of the first filled list negative.
        return Replaced(kGoodSettings, "2,1\r\n", "-2,1\r\n");
    case Bad::WrongItemKind:
        return Replaced(kGoodSettings, "R\r\n-1\r\n", "R\r\nyes\r\n");
    }
    return "";
}

// LayoutOpen raises its error and yields the code; the other three report through the host and
// yield -1. Both settings rows use the same bad files, because start-up and a change of data
// directory are separate ways into the reading.
const Reader kReaders[] = {
    {"LayoutOpen", "BAD.LYT", BadLayout,
     [](Store& s, ScriptedHost&, const std::string& dir) {
         // Open applies the layout only once the whole file is read.
         return Raised([&] { ApplyLayout(s, ReadLayoutFile(dir + "/BAD.LYT")); });
     }},
    {"DataGrid", "BAD.DT1", BadGrid,
     [](Store&, ScriptedHost& host, const std::string& dir) { return ReadDataGrid(host, dir + "/BAD.DT1") ? 0 : -1; }},
    {"StartUpSettings", kSettingsFileName, BadSettings,
     [](Store& s, ScriptedHost& host, const std::string& dir) { return ReadStartupSettings(s, host, dir) ? 0 : -1; }},
    {"DataDirectorySettings", kSettingsFileName, BadSettings,
     [](Store& s, ScriptedHost& host, const std::string& dir) {
         // The file exists, so nothing is asked; a failure is reported. The
         // directory becomes the data directory all the same; nothing else changes.
         const std::string previous = s.DataDir;
         // A true result does not count as success if a message was shown, so both are looked at.
         if (ReadSettings(s, host, dir) && host.messages.empty())
             return 0;
         EXPECT_EQ(s.DataDir, dir);
         // Put back once checked, so that the dump comparison shared by all readers does not trip
         // over the one change that is expected.
         s.DataDir = previous;
         return -1;
     }},
};

struct OpenCase {
    Reader reader;
    Bad bad;
};

std::string OpenCaseName(const OpenCase& c)
{
    return std::string(c.reader.name) + "_" + BadName(c.bad);
}

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << OpenCaseName(c);
}

// 4 readers and 5 kinds of damage give 20 cases.
std::vector<OpenCase> OpenCases()
{
    std::vector<OpenCase> cases;
    for (const Reader& r : kReaders)
        for (Bad b : {Bad::Truncated, Bad::BinaryGarbage, Bad::HugeSize, Bad::NegativeSize, Bad::WrongItemKind})
            cases.push_back({r, b});
    return cases;
}

class FailedOpen : public ::testing::TestWithParam<OpenCase> {};

// Follows the pattern of the failed saves: open good data, dump, read one bad file, and compare.
// For a raised error only a non-zero code is required, because the code differs with the kind of
// damage.
TEST_P(FailedOpen, LeavesWhatWasOpenAsItWas)
{
    const OpenCase& c = GetParam();
    TempDir dir;
    WriteGoodFiles(dir);
    Store s;
    OpenEverything(s, dir);
    const std::string before = StoreDump(s);

    // The bad settings file has the same name as the good one, so it needs a separate directory.
    const std::string bad = dir.File("bad");
    fs::create_directory(bad);
    std::ofstream(bad + "/" + c.reader.file, std::ios::binary) << c.reader.badFile(c.bad);
    ScriptedHost host;
    const int code = c.reader.read(s, host, bad);

    EXPECT_NE(code, 0) << "the bad file was read";
    if (code == -1) {
        // Exactly one message and one beep: a failure reported twice, at two levels, would fail
        // here.
        ASSERT_EQ(host.messages.size(), 1u) << host.LastMessage();
        EXPECT_EQ(host.messages[0].title, "Velmora");
        EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
        EXPECT_EQ(host.beeps, 1);
        // The busy state must be left on the failure path as well, or the depth would stay above
        // zero.
        EXPECT_EQ(host.busyDepth, 0);
    }
    EXPECT_EQ(StoreDump(s), before);
}

INSTANTIATE_TEST_SUITE_P(Readers, FailedOpen, ::testing::ValuesIn(OpenCases()),
                         [](const auto& info) { return OpenCaseName(info.param); });

} // namespace
