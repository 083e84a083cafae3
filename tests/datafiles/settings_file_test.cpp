#include "datafiles/settings_file.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/units.h"
#include "files/dir_listing.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace fs = std::filesystem;

namespace {

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// A host that also notes whether the hourglass was showing when a box appeared.
class PointerHost : public ScriptedHost {
  public:
    // The depth is noted before the box is passed on, so it is the state the user would see; 0
    // means the hourglass was off.
    int MessageBox(const std::string& text, int flags, const std::string& title) override
    {
        busyAtMessage.push_back(busyDepth);
        return ScriptedHost::MessageBox(text, flags, title);
    }
    std::vector<int> busyAtMessage;
};

bool SameUnits(const UnitTable& a, const UnitTable& b)
{
    return a.LengthSymbol == b.LengthSymbol && a.RateFormat == b.RateFormat && a.RateScale == b.RateScale &&
           a.RateUnit == b.RateUnit && a.PressureFactor == b.PressureFactor && a.PressureUnit == b.PressureUnit &&
           a.LengthFactor == b.LengthFactor && a.DisplayScale == b.DisplayScale;
}

UnitTable Metric()
{
    UnitTable t;
    LoadMetricUnits(t);
    return t;
}

UnitTable English()
{
    UnitTable t;
    LoadEnglishUnits(t);
    return t;
}

// Everything a settings read may change, to compare a store before and after.
struct SettingsState {
    std::string Reserved, Drive, Dir, Font;
    bool MetricMode = false, Outside = false, AutoRotate = false;
    std::int16_t FontSize = 0, ListSize = 0, RotationStep = 0;
    Array2D<ListEntry> Entries;
    std::array<SprinklerList, 6> Lists;
    std::array<float, 6> ListIndex{};
    float UnitLength = 0;
    bool UnitsMetric = false;
    // Compares member by member. A member added here must also be copied in StateOf, or it stays
    // at its default in both snapshots and a change goes unnoticed.
    bool operator==(const SettingsState&) const = default;
};

SettingsState StateOf(const Store& s)
{
    SettingsState st;
    st.Reserved = s.SettingsReserved;
    st.Drive = s.DataDrive;
    st.Dir = s.DataDir;
    st.Font = s.PrinterFontName;
    st.MetricMode = s.MetricMode;
    st.Outside = s.OutsidePlacement;
    st.AutoRotate = s.AutoRotate;
    st.FontSize = s.PrinterFontSize;
    st.ListSize = s.ListSize;
    st.RotationStep = s.RotationStep;
    st.Entries = s.ListEntries;
    st.Lists = s.SprinklerLists;
    for (int k = 0; k < 6; ++k)
        st.ListIndex[k] = s.Slots[k].ListIndexField;
    st.UnitLength = s.UnitLength;
    // The unit table is reduced to one flag, so a snapshot tells metric from not metric, but not
    // English from some other table.
    st.UnitsMetric = SameUnits(s.Units, Metric());
    return st;
}

// ListEntries must already be sized to hold the entries of slot k, so callers resize it first.
// There may be fewer entries than items; the remaining ones are left as they are.
void SetList(Store& s, int k, std::vector<std::string> items, int selected, std::vector<ListEntry> entries)
{
    s.SprinklerLists[k].Items = std::move(items);
    s.SprinklerLists[k].Selected = selected;
    for (std::size_t i = 0; i < entries.size(); ++i)
        s.ListEntries(k, static_cast<int>(i)) = entries[i];
}

// A store at the end of a metric run with lists in four slots; item texts
// carry commas, quotes and blanks, one file name fills all 12 characters.
void FillRunStore(Store& s)
{
    s.SettingsReserved = "Velmora settings, \"reserved\"";
    s.MetricMode = true;
    s.DataDrive = "D:";
    s.DataDir = "D:\\SPRINK\\DATA";
    s.PrinterFontName = "Courier New";
    s.PrinterFontSize = 12;
    // The list size is the highest item index, not a count: 2 leaves room for the three items of
    // slot 0, and matches the upper bound of the table on the next line.
    s.ListSize = 2;
    s.ListEntries.Resize(0, 5, 0, 2);
    SetList(s, 0, {"Maker \"X\", 5/32, 40 psi", "Plain", "  blanks, both ends  "}, 2,
            {{"A.DT1", 0}, {"LIBRARY1.PRF", 7}, {"B.DT2", 0}});
    SetList(s, 2, {"Part, circle"}, 0, {{"PART.DT3", 0}});
    SetList(s, 3, {"Full \"one\"", "Full, two"}, -1, {{"F.PRF", 1}, {"F.PRF", 2}});
    SetList(s, 5, {""}, 0, {{"STRIP.DT5", 0}});
    s.OutsidePlacement = true;
    s.AutoRotate = false;
    s.RotationStep = 45;
}

// A small file: list size 1, one item in slot 0, the other slots empty.
std::string SmallFile(const char* listSize, const char* slot0, const char* lastLine = "-1,0,15")
{
    // The order is reserved line, metric flag, drive, directory, font, font size and list size,
    // followed by the six slots. A slot starts with its item count and selected index, then has
    // three lines per item: text, file name and record number. The last line holds outside
    // placement, automatic rotation and rotation step, where -1 is true and 0 false, so "-1,0,15"
    // means on, off, 15.
    return Lines({"R", "0", "\"C:\"", "\"C:\\D\"", "Arial", "10", listSize, slot0, "Text, \"q\"", "\"A.DT1\"", "0",
                  "0,-1", "0,-1", "0,-1", "0,-1", "0,-1", lastLine});
}

TEST(SettingsFileTest, WritesTheExactBytes)
{
    struct Row {
        const char* name;
        const char* reserved;
        const char* firstLine;
    };
    const Row rows[] = {
        {"HeldReservedLine", "R", "R"},
        {"EmptyReservedLine", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Store s;
        s.SettingsReserved = row.reserved;
        s.MetricMode = false;
        s.DataDrive = "C:";
        s.DataDir = "C:\\D";
        s.PrinterFontName = "Arial";
        s.PrinterFontSize = 10;
        s.ListSize = 1;
        s.ListEntries.Resize(0, 5, 0, 1);
        SetList(s, 0, {"Text, \"q\""}, 0, {{"A.DT1", 0}});
        s.OutsidePlacement = true;
        s.AutoRotate = false;
        s.RotationStep = 15;
        ScriptedHost host;
        TempDir dir;
        ASSERT_TRUE(WriteSettings(s, host, dir.Path()));
        EXPECT_TRUE(host.messages.empty());
        // Empty slots are one "0,-1" line each, directly followed by the next slot's line.
        std::string expected = SmallFile("1", "1,0");
        // SmallFile starts with the one-character reserved line "R". Replacing it with nothing
        // leaves an empty first line, which must still be written so that the lines after it keep
        // their places.
        expected.replace(0, 1, row.firstLine);
        EXPECT_EQ(dir.Read(kSettingsFileName), expected);
        // ... and reads back as it was written.
        Store back;
        ASSERT_TRUE(ReadStartupSettings(back, host, dir.Path()));
        EXPECT_EQ(back.SettingsReserved, row.reserved);
    }
}

TEST(SettingsFileTest, EndOfRunFileRestoresEverythingAtStartUp)
{
    Store run;
    FillRunStore(run);
    ScriptedHost host;
    TempDir first, second;
    ASSERT_TRUE(WriteSettings(run, host, first.Path()));

    Store next;
    // Starts the slots at 0 so that the -1 expected later can only come from the read.
    for (SlotInfo& slot : next.Slots)
        slot.ListIndexField = 0;
    ASSERT_TRUE(ReadStartupSettings(next, host, first.Path()));
    EXPECT_TRUE(host.messages.empty());

    EXPECT_EQ(next.SettingsReserved, run.SettingsReserved);
    EXPECT_TRUE(next.MetricMode);
    EXPECT_TRUE(SameUnits(next.Units, Metric()));
    EXPECT_EQ(next.UnitLength, 0.5f);
    EXPECT_EQ(next.DataDrive, "D:");
    EXPECT_EQ(next.DataDir, "D:\\SPRINK\\DATA");
    EXPECT_EQ(next.PrinterFontName, "Courier New");
    EXPECT_EQ(next.PrinterFontSize, 12);
    EXPECT_EQ(next.ListSize, 2);
    EXPECT_EQ(next.ListEntries, run.ListEntries);
    EXPECT_EQ(next.SprinklerLists, run.SprinklerLists);
    EXPECT_EQ(next.ListEntries(0, 1).DataFile.Str(), "LIBRARY1.PRF");
    EXPECT_EQ(next.ListEntries(0, 1).RecordNo, 7);
    // Selections are in the lists; the slots load them when the window applies them.
    for (const SlotInfo& slot : next.Slots)
        EXPECT_EQ(slot.ListIndexField, -1);
    EXPECT_TRUE(next.OutsidePlacement);
    EXPECT_FALSE(next.AutoRotate);
    EXPECT_EQ(next.RotationStep, 45);
    EXPECT_TRUE(next.MetricMode);

    // Written again, the file is the same byte for byte.
    ASSERT_TRUE(WriteSettings(next, host, second.Path()));
    // Comparing two written files also covers fields that the checks above do not name.
    EXPECT_EQ(second.Read(kSettingsFileName), first.Read(kSettingsFileName));
}

TEST(SettingsFileTest, EnglishFileSetsEnglishUnitsAndFlags)
{
    TempDir dir;
    // The flags are the reverse of SmallFile's usual ones, so the two tests together show that
    // each flag is read from its own place.
    dir.Write(kSettingsFileName, SmallFile("1", "1,0", "0,-1,5"));
    Store s;
    // Starts from metric units, so the English table and the unit length of 1 must be set by the
    // read and not just left over.
    LoadMetricUnits(s.Units);
    s.UnitLength = 0.5f;
    ScriptedHost host;
    ASSERT_TRUE(ReadStartupSettings(s, host, dir.Path()));
    EXPECT_FALSE(s.MetricMode);
    EXPECT_TRUE(SameUnits(s.Units, English()));
    EXPECT_EQ(s.UnitLength, 1.0f);
    EXPECT_TRUE(s.AutoRotate);
    EXPECT_FALSE(s.OutsidePlacement);
    EXPECT_EQ(s.SprinklerLists[0].Items, std::vector<std::string>{"Text, \"q\""});
}

// Slot 0 holds two items, slot 1 none; the other slots are empty and unselected.
std::string SelectionFile(const char* slot0, const char* slot1)
{
    // List size 1 allows indexes 0 and 1, so slot 0 is full with its two items and the first index
    // past its end is 2.
    return Lines({"R", "0", "\"C:\"",    "\"C:\\D\"", "Arial", "10",   "1",    slot0,  "a",    "\"A.DT1\"",
                  "0", "b", "\"B.DT1\"", "0",         slot1,   "0,-1", "0,-1", "0,-1", "0,-1", "0,0,15"});
}

TEST(SettingsFileTest, StoredSelectionOutsideItsListClearsOnlyThatSlot)
{
    // The start-up read selects only in a list with items; a data directory's
    // read applies every stored index. -1 selects nothing anywhere. An index
    // outside its list is reported naming the file; that slot starts without
    // a selection and everything else of the file applies.
    struct Row {
        const char* name;
        const char* slot0;
        const char* slot1;
        bool startupReports;
        bool dataDirReports;
        int selected0;
    };
    // For "2,2" the valid indexes are 0 and 1, so both reads report it and select nothing. The
    // last row is where the reads differ: index 0 in an empty list is passed over at start-up but
    // reported in a data directory.
    const Row rows[] = {
        {"NamesAnItem", "2,1", "0,-1", false, false, 1},        {"NoSelection", "2,-1", "0,-1", false, false, -1},
        {"OnePastTheEnd", "2,2", "0,-1", true, true, -1},       {"BelowMinusOne", "2,-2", "0,-1", true, true, -1},
        {"IndexIntoAnEmptyList", "2,0", "0,0", false, true, 0},
    };
    for (const Row& row : rows) {
        for (bool startup : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (startup ? " at start-up" : " in a data directory"));
            TempDir dir;
            dir.Write(kSettingsFileName, SelectionFile(row.slot0, row.slot1));
            Store s;
            // Fills the store with other lists first, so old items or selections that stayed
            // behind would show.
            FillRunStore(s);
            ScriptedHost host;
            const bool result = startup ? ReadStartupSettings(s, host, dir.Path()) : ReadSettings(s, host, dir.Path());
            EXPECT_TRUE(result);
            EXPECT_EQ(s.SprinklerLists[0].Items, (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(s.SprinklerLists[0].Selected, row.selected0);
            EXPECT_EQ(s.SprinklerLists[1].Selected, -1);
            EXPECT_EQ(s.PrinterFontName, "Arial") << "the rest of the file applies";
            EXPECT_EQ(s.ListEntries(0, 1).DataFile.Str().substr(0, 5), "B.DT1");
            // The start-up read takes the directory named in the file; the other read keeps the
            // one it was given.
            EXPECT_EQ(s.DataDir, startup ? "C:\\D" : dir.Path());
            if (!(startup ? row.startupReports : row.dataDirReports)) {
                EXPECT_TRUE(host.messages.empty());
                continue;
            }
            ASSERT_EQ(host.messages.size(), 1u);
            // The text ends after the error. There is no line about leaving the file unchanged,
            // because here the file was accepted.
            EXPECT_EQ(host.messages[0].text, dir.File(kSettingsFileName) + ": " + ErrorText(ErrInvalidPropertyValue));
            EXPECT_EQ(host.beeps, 1);
        }
    }
}

TEST(SettingsFileTest, MissingFileAtStartUpSaysFileNotFound)
{
    TempDir dir;
    Store s;
    FillRunStore(s);
    const SettingsState before = StateOf(s);
    ScriptedHost host;
    EXPECT_FALSE(ReadStartupSettings(s, host, dir.Path()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, dir.File(kSettingsFileName) + ": File not Found");
    EXPECT_NE(ErrorText(ErrFileNotFound), "File not Found"); // the start-up text is spelt its own way
    EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(host.messages[0].title, "Velmora");
    EXPECT_EQ(host.beeps, 1);
    // The missing file leaves the values from before the call in force.
    EXPECT_TRUE(StateOf(s) == before);
}

TEST(SettingsFileTest, DataDirectoryWithoutSettingsAsksWhetherToContinue)
{
    struct Row {
        const char* name;
        int answer;
        bool accepted;
    };
    const Row rows[] = {{"Yes", IdYes, true}, {"No", IdNo, false}, {"Cancel", IdCancel, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        Store s;
        FillRunStore(s);
        for (SlotInfo& slot : s.Slots)
            slot.ListIndexField = 0;
        const SettingsState before = StateOf(s);
        PointerHost host;
        host.answers.push_back(row.answer);

        EXPECT_EQ(ReadSettings(s, host, dir.Path()), row.accepted);

        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "No sprinklers have been selected in directory " + dir.Path() + ",Continue?");
        EXPECT_EQ(host.messages[0].flags, 51);
        EXPECT_EQ(host.messages[0].title, "Velmora");
        EXPECT_EQ(host.beeps, 1);
        EXPECT_EQ(host.busyAtMessage[0], 0);
        EXPECT_EQ(host.busyDepth, 0);
        // The directory is the data directory whatever the answer, so that a
        // layout opened from it finds its heads there.
        SettingsState after = before;
        after.Dir = dir.Path();
        if (!row.accepted) {
            EXPECT_TRUE(StateOf(s) == after) << "No changes nothing else";
            continue;
        }
        after.Drive = ""; // no drive letters here
        after.Lists = {};
        after.ListIndex = {-1, -1, -1, -1, -1, -1};
        EXPECT_TRUE(StateOf(s) == after);
    }
}

TEST(SettingsFileTest, DataDirectoryReadKeepsRotationOptionsAndTakesItsOwnDirectory)
{
    // Written elsewhere, metric, outside placement off, and only the first
    // value on the last line: a data directory's read needs no more.
    TempDir dir;
    dir.Write(kSettingsFileName, Lines({"their reserved line", "-1", "\"Z:\"", "\"Z:\\ELSEWHERE\"", "Times", "8", "0",
                                        "1,0", "Only", "\"O.PRF\"", "3", "0,-1", "0,-1", "0,-1", "0,-1", "0,-1", "0"}));
    Store s;
    s.SettingsReserved = "mine";
    s.AutoRotate = true;
    s.RotationStep = 30;
    s.OutsidePlacement = true;
    s.UnitLength = 1;
    LoadEnglishUnits(s.Units);
    PointerHost host;

    ASSERT_TRUE(ReadSettings(s, host, dir.Path()));

    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.busyDepth, 0);
    EXPECT_EQ(s.DataDir, dir.Path());
    EXPECT_EQ(s.DataDrive, "") << "a path without a drive letter gives no drive";
    EXPECT_TRUE(s.MetricMode);
    EXPECT_TRUE(SameUnits(s.Units, Metric()));
    EXPECT_FALSE(s.OutsidePlacement);
    EXPECT_EQ(s.PrinterFontName, "Times");
    EXPECT_EQ(s.PrinterFontSize, 8);
    EXPECT_EQ(s.SprinklerLists[0].Items, std::vector<std::string>{"Only"});
    EXPECT_EQ(s.SprinklerLists[0].Selected, 0);
    EXPECT_EQ(s.ListEntries(0, 0), (ListEntry{"O.PRF", 3}));
    // Untouched by a data directory's settings:
    EXPECT_TRUE(s.AutoRotate);
    EXPECT_EQ(s.RotationStep, 30);
    EXPECT_EQ(s.UnitLength, 1.0f);
    EXPECT_EQ(s.SettingsReserved, "mine");
}

TEST(SettingsFileTest, BrokenFileIsReportedChangesNothingAndIsNeverWrittenOver)
{
    struct Row {
        const char* name;
        std::string text;
        int code;
    };
    // The cuts fall at the start of a line. The last "0,-1" in the text is the line of slot 5,
    // because the final line "-1,0,15" does not contain it.
    const std::string whole = SmallFile("1", "1,0");
    // Limits are checked as well as syntax: with list size 1 a slot may hold two items, so a count
    // of 3 is refused, and 40000 is more than 16 bits can hold.
    const Row rows[] = {
        {"CutAfterDirectory", whole.substr(0, whole.find("Arial")), ErrInputPastEnd},
        {"CutInsideAnItem", whole.substr(0, whole.find("\"A.DT1\"")), ErrInputPastEnd},
        {"CutBeforeSlotFive", whole.substr(0, whole.rfind("0,-1")), ErrInputPastEnd},
        {"NegativeListSize", SmallFile("-1", "1,0"), ErrTypeMismatch},
        {"HugeListSize", SmallFile("40000", "1,0"), ErrTypeMismatch},
        {"CountAboveListSize", SmallFile("1", "3,0"), ErrTypeMismatch},
        {"NegativeCount", SmallFile("1", "-1,0"), ErrTypeMismatch},
        {"FlagNotANumber", Lines({"R", "yes"}), ErrTypeMismatch},
        // A folder of that name is no settings file, and not "no settings" either.
        {"Folder", "", ErrPathFileAccess},
    };
    for (const Row& row : rows) {
        for (bool startup : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (startup ? " at start-up" : " in a data directory"));
            TempDir dir;
            // The folder row is recognised by its error code, and its empty text is never written.
            const bool folder = row.code == ErrPathFileAccess;
            if (folder)
                fs::create_directory(dir.File(kSettingsFileName));
            else
                dir.Write(kSettingsFileName, row.text);
            Store s;
            // Starts from a filled store, so that applying even part of the broken file would show
            // in the snapshot.
            FillRunStore(s);
            SettingsState expected = StateOf(s);
            if (!startup)
                expected.Dir = dir.Path(); // the directory is switched, nothing half-read applied
            PointerHost host;
            const bool result = startup ? ReadStartupSettings(s, host, dir.Path()) : ReadSettings(s, host, dir.Path());
            // In a data directory a broken file still returns true, so the result alone does not
            // tell the caller that the settings were applied.
            EXPECT_EQ(result, !startup); // a data directory's read reports no refusal
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, dir.File(kSettingsFileName) + ": " + ErrorText(row.code) + "\n" +
                                                 kSettingsFileName + " in " + dir.Path() +
                                                 " could not be read and will not be changed");
            EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
            EXPECT_EQ(host.messages[0].title, "Velmora");
            EXPECT_EQ(host.beeps, 1);
            EXPECT_EQ(host.busyAtMessage[0], 0);
            EXPECT_TRUE(StateOf(s) == expected);

            // Every later write there leaves the file as it is, without another word.
            EXPECT_TRUE(WriteSettings(s, host, dir.Path()));
            EXPECT_TRUE(WriteDataDirSettings(s, host));
            if (folder)
                EXPECT_TRUE(fs::is_directory(dir.File(kSettingsFileName)));
            else
                EXPECT_EQ(dir.Read(kSettingsFileName), row.text);
            // The one entry is the file or folder that was there before, so the writes added
            // neither a temporary file nor a second settings file.
            EXPECT_EQ(EntriesIn(dir.Path()), 1u);
            // Still only the message from the read: the skipped writes return true and say
            // nothing.
            EXPECT_EQ(host.messages.size(), 1u);
        }
    }
}

TEST(SettingsFileTest, StartUpNeedsTheWholeLastLine)
{
    TempDir dir;
    // One value on the last line is enough for a data directory's read, but start-up also needs
    // the rotation options.
    dir.Write(kSettingsFileName, SmallFile("1", "1,0", "-1"));
    Store s;
    ScriptedHost host;
    EXPECT_FALSE(ReadStartupSettings(s, host, dir.Path()));
    // Only the first line of the message is compared; the rest says that the file will not be
    // changed.
    EXPECT_EQ(host.LastMessage().substr(0, host.LastMessage().find('\n')),
              dir.File(kSettingsFileName) + ": " + ErrorText(ErrInputPastEnd));
    // The error comes at the very end of the file, after the lists were read, and still none of
    // them may reach the store.
    EXPECT_TRUE(s.SprinklerLists[0].Items.empty());
}

TEST(SettingsFileTest, FileNameIsFoundInAnyCaseAndReplacedInPlace)
{
    TempDir dir;
    dir.Write("velmora.ini", SmallFile("1", "1,0"));
    Store s;
    ScriptedHost host;
    ASSERT_TRUE(ReadStartupSettings(s, host, dir.Path()));
    EXPECT_EQ(s.SprinklerLists[0].Items.size(), 1u);
    s.RotationStep = 90;
    ASSERT_TRUE(WriteSettings(s, host, dir.Path()));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    // The write must replace the file under the name it was found by, not add a second one in
    // another spelling.
    EXPECT_EQ(names, std::vector<std::string>{"velmora.ini"});
    // Outside placement and automatic rotation come from the file that was read; only the step was
    // changed in between.
    EXPECT_NE(dir.Read("velmora.ini").find("-1,0,90\r\n"), std::string::npos);
}

TEST(SettingsFileTest, RawLinesCannotSplitTheFile)
{
    Store s;
    s.PrinterFontName = "Two\r\nLines";
    s.ListEntries.Resize(0, 5, 0, 0);
    SetList(s, 0, {"item\nwith a break"}, 0, {{"A.DT1", 0}});
    ScriptedHost host;
    TempDir dir;
    ASSERT_TRUE(WriteSettings(s, host, dir.Path()));
    Store back;
    ASSERT_TRUE(ReadStartupSettings(back, host, dir.Path()));
    // Each line break character becomes one blank, so CR LF gives two. Written as it was, the name
    // would take up two lines and move every later value down by one.
    EXPECT_EQ(back.PrinterFontName, "Two  Lines");
    EXPECT_EQ(back.SprinklerLists[0].Items, std::vector<std::string>{"item with a break"});
    // The step is the last value in the file, so getting it back shows that no line before it was
    // split or lost.
    EXPECT_EQ(back.RotationStep, s.RotationStep);
}

TEST(SettingsFileTest, ListSizeCoversEveryList)
{
    // A list longer than the table must still give a file that reads back.
    Store s;
    s.ListSize = 0;
    s.ListEntries.Resize(0, 5, 0, 0);
    // Three items but only one table entry: the size written must follow the longer list, which
    // gives 2, the highest item index.
    SetList(s, 4, {"one", "two", "three"}, 1, {{"ONE.DT1", 0}});
    ScriptedHost host;
    TempDir dir;
    ASSERT_TRUE(WriteSettings(s, host, dir.Path()));
    Store back;
    ASSERT_TRUE(ReadStartupSettings(back, host, dir.Path()));
    EXPECT_EQ(back.ListSize, 2);
    EXPECT_EQ(back.SprinklerLists[4], s.SprinklerLists[4]);
    EXPECT_EQ(back.ListEntries(4, 0), (ListEntry{"ONE.DT1", 0}));
    // Items without an entry in the table are written with an empty file name and record 0, so
    // each item keeps its three lines.
    EXPECT_EQ(back.ListEntries(4, 2), (ListEntry{"", 0}));
}

TEST(SettingsFileTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    struct Row {
        const char* name;
        int code;
    };
    const Row rows[] = {{"ReadOnlyDirectory", ErrPermissionDenied},
                        {"MissingDirectory", ErrPathNotFound},
                        {"FileSizeLimit", ErrDiskFull}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string old = SmallFile("1", "1,0");
        dir.Write(kSettingsFileName, old);
        std::string target = dir.Path();
        Store s;
        FillRunStore(s);
        ScriptedHost host;
        // Starts as true, so the check below passes only if a write really reported failure.
        bool written = true;
        const std::string name = row.name;
        if (name == "ReadOnlyDirectory") {
            // Without write permission no file can be created in the directory, but listing and
            // reading still work for the checks that follow.
            fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
            // Asks the system and not the permission bits, because the superuser may write in
            // spite of them.
            if (access(dir.Path().c_str(), W_OK) == 0) {
                fs::permissions(dir.Path(), fs::perms::owner_all);
                continue; // the superuser writes anyway; the size limit row covers this case
            }
            written = WriteSettings(s, host, target);
            // Given back at once, so that the temporary directory can be removed even if a later
            // check fails.
            fs::permissions(dir.Path(), fs::perms::owner_all);
        } else if (name == "MissingDirectory") {
            // Only the target is absent; the old file stays in the existing directory and is
            // checked there all the same.
            target = dir.File("absent");
            written = WriteSettings(s, host, target);
        } else {
            // Files may not grow beyond a few bytes: the write fails part way.
            struct rlimit saved {};
            getrlimit(RLIMIT_FSIZE, &saved);
            struct rlimit small = saved;
            // Only the soft limit is lowered. An ordinary process may raise that again up to the
            // hard limit, which makes the restore below possible.
            small.rlim_cur = 16;
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write fail with an error that can be reported.
            auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
            written = WriteSettings(s, host, target);
            // The limit holds for the whole process, so it is lifted before the checks, whose own
            // output may go to a file.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(host.messages.size(), 1u);
        // The message names the target directory, which in the second row is not the one that
        // holds the old file.
        EXPECT_EQ(host.messages[0].text, JoinPath(target, kSettingsFileName) + ": " + ErrorText(row.code));
        EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
        EXPECT_EQ(host.messages[0].title, "Velmora");
        EXPECT_EQ(host.beeps, 1);
        // The old content must be whole even where writing stopped part way, so the new text
        // cannot have been written straight over it.
        EXPECT_EQ(dir.Read(kSettingsFileName), old);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path()))
            ++files;
        EXPECT_EQ(files, 1u) << "no temporary file is left behind";
    }
}

// One directory under two spellings is one; an empty name is none; a name
// that cannot be made canonical (a component longer than the system allows)
// is compared as written, or is no directory at all.
TEST(SettingsFileTest, SameDirectoryNameAndTheUncanonicalName)
{
    TempDir dir;
    fs::create_directory(dir.File("lists"));
    // 300 characters is above the usual limit of 255 for one path component.
    const std::string tooLong = dir.File(std::string(300, 'x'));
    struct Row {
        std::string a, b;
        bool asWritten, notSame;
    };
    // The mode matters only for names that cannot be made canonical: the over-long name equals
    // itself when compared as written, but not under NotSame. Two empty names differ in both
    // modes.
    const Row rows[] = {
        {dir.File("lists"), dir.File("lists/../lists/."), true, true},
        {dir.File("lists"), dir.Path(), false, false},
        {"", "", false, false},
        {tooLong, tooLong, true, false},
        {tooLong, dir.File("lists"), false, false},
        {dir.File("lists"), tooLong, false, false},
    };
    for (const Row& row : rows) {
        // The names are cut to 60 characters to keep the trace short.
        SCOPED_TRACE(row.a.substr(0, 60) + " | " + row.b.substr(0, 60));
        EXPECT_EQ(SameDirectoryName(row.a, row.b, UncanonicalName::CompareAsWritten), row.asWritten);
        EXPECT_EQ(SameDirectoryName(row.a, row.b, UncanonicalName::NotSame), row.notSame);
    }
}

} // namespace

namespace {

// A data directory's file as a shared sample folder holds it: "." for its
// drive and directory, one list with a selected line.
std::string SharedFolderSettings()
{
    return Lines({"[Velmora settings]",
                  "0",
                  "\".\"",
                  "\".\"",
                  "DejaVu Sans",
                  "10",
                  "1",
                  "2,0",
                  "Rotor A",
                  "\"A.DT1\"",
                  "0",
                  "Rotor B",
                  "\"B.PRF\"",
                  "3",
                  "0,-1",
                  "0,-1",
                  "0,-1",
                  "0,-1",
                  "0,-1",
                  "0,-1,15"});
}

std::filesystem::file_time_type Yesterday(const std::string& path)
{
    const auto old = fs::last_write_time(path) - std::chrono::hours(24);
    fs::last_write_time(path, old);
    return old;
}

} // namespace

// The exit, Open and Data Directory write a data directory's file only when
// what it holds changed: read and written back unchanged, it keeps its bytes
// (its "." directory, no absolute path) and its time. A change writes the
// file, with no drive made up from a path without a drive letter; a drive
// letter is kept.
TEST(SettingsFileTest, ADataDirectorysFileIsWrittenOnlyWhenWhatItHoldsChanged)
{
    TempDir dir;
    const std::string path = dir.Write(kSettingsFileName, SharedFolderSettings());
    Store s;
    PointerHost host;
    ASSERT_TRUE(ReadSettings(s, host, dir.Path()));
    const auto time = Yesterday(path);

    s.AutoRotate = !s.AutoRotate; // not read from a data directory
    s.RotationStep = 45;
    EXPECT_TRUE(WriteDataDirSettings(s, host));
    EXPECT_EQ(dir.Read(kSettingsFileName), SharedFolderSettings());
    EXPECT_EQ(fs::last_write_time(path), time) << "not even rewritten with the same bytes";

    s.SprinklerLists[0].Selected = 1;
    EXPECT_TRUE(WriteDataDirSettings(s, host));
    const std::string written = dir.Read(kSettingsFileName);
    EXPECT_NE(written.find("\r\n2,1\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n\"\"\r\n\"" + dir.Path() + "\"\r\n"), std::string::npos) << "no drive letter here";
    EXPECT_TRUE(host.messages.empty());

    EXPECT_EQ(DataDriveOf("C:\\SPRINK\\DATA"), "C:");
    for (const char* name : {"/tmp/data", ".", "", "1:\\x"})
        EXPECT_EQ(DataDriveOf(name), "") << name;
}

// A data directory the user cannot write (installed samples, a read-only
// share) is read and never written: no message at any exit while its lists
// are as read; a change says so once, at the change, naming the file, and
// the exit then says nothing. The file stays as it was throughout.
TEST(SettingsFileTest, AReadOnlyDataDirectoryIsOnlyRead)
{
    TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    const std::string shared = dir.File("shared");
    fs::create_directory(shared);
    const std::string path = dir.Write("shared/VELMORA.INI", SharedFolderSettings());
    chmod(path.c_str(), 0644);
    chmod(shared.c_str(), 0555);
    const std::string writable = dir.File("own");
    fs::create_directory(writable);
    dir.Write("own/VELMORA.INI", SharedFolderSettings());
    chmod(writable.c_str(), 0777);
    chmod(dir.File("own/VELMORA.INI").c_str(), 0666);

    AsOrdinaryUser user;
    Store s;
    PointerHost host;
    ASSERT_TRUE(ReadSettings(s, host, shared));
    EXPECT_TRUE(WriteDataDirSettings(s, host));
    NoteDataDirSettingsChange(s, host);
    EXPECT_TRUE(host.messages.empty()) << "nothing to say while the lists are as read";

    s.SprinklerLists[0].Selected = 1;
    NoteDataDirSettingsChange(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              path + ": " + ErrorText(ErrPermissionDenied) + "\n" + UnwritableSettingsNote(shared));
    s.SprinklerLists[0].Selected = -1;
    NoteDataDirSettingsChange(s, host);
    EXPECT_TRUE(WriteDataDirSettings(s, host));
    EXPECT_EQ(host.messages.size(), 1u) << "said once, and not again at the exit";
    EXPECT_EQ(dir.Read("shared/VELMORA.INI"), SharedFolderSettings());
    EXPECT_EQ(EntriesIn(shared), 1u);

    // A directory the user may write takes the change without a word.
    Store own;
    ASSERT_TRUE(ReadSettings(own, host, writable));
    own.SprinklerLists[0].Selected = 1;
    NoteDataDirSettingsChange(own, host);
    EXPECT_TRUE(WriteDataDirSettings(own, host));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_NE(dir.Read("own/VELMORA.INI").find("\r\n2,1\r\n"), std::string::npos);
}
