// Settings files: the start-up read and the data directory's read over a store
// that already holds settings, then the written file read back.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/errors.h"
#include "core/units.h"
#include "datafiles/settings_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "tests/scripted_host.h"

namespace {

// Everything a settings read may change.
struct SettingsSnapshot {
    std::string reserved, drive, dir, font;
    bool metric = false, outside = false, autoRotate = false;
    std::int16_t fontSize = 0, listSize = 0, rotationStep = 0;
    Array2D<ListEntry> entries;
    std::array<SprinklerList, 6> lists;
    std::array<float, 6> listIndex{};
    float unitLength = 0;
    std::string lengthSymbol;
    float lengthFactor = 0;

    // Copies the values, so a snapshot stays as it was while the store is read into. A setting
    // added to the struct must be added here and to operator==, or a change to it goes unnoticed.
    explicit SettingsSnapshot(const Store& s)
        : reserved(s.SettingsReserved), drive(s.DataDrive), dir(s.DataDir), font(s.PrinterFontName),
          metric(s.MetricMode), outside(s.OutsidePlacement), autoRotate(s.AutoRotate), fontSize(s.PrinterFontSize),
          listSize(s.ListSize), rotationStep(s.RotationStep), entries(s.ListEntries), lists(s.SprinklerLists),
          unitLength(s.UnitLength), lengthSymbol(s.Units.LengthSymbol.Str()), lengthFactor(s.Units.LengthFactor)
    {
        for (int k = 0; k < 6; ++k)
            listIndex[k] = s.Slots[k].ListIndexField;
    }
    bool operator==(const SettingsSnapshot& o) const
    {
        // The floats are compared exactly: a read that failed must not have touched them, so no
        // tolerance is needed.
        return reserved == o.reserved && drive == o.drive && dir == o.dir && font == o.font && metric == o.metric &&
               outside == o.outside && autoRotate == o.autoRotate && fontSize == o.fontSize && listSize == o.listSize &&
               rotationStep == o.rotationStep && entries == o.entries && lists == o.lists && listIndex == o.listIndex &&
               unitLength == o.unitLength && lengthSymbol == o.lengthSymbol && lengthFactor == o.lengthFactor;
    }
};

// A store at the end of a run: metric, two lists, every option set.
void FillOpenSettings(Store& s)
{
    s.SettingsReserved = "reserved";
    s.MetricMode = true;
    // The unit symbols and factors are held apart from MetricMode, and the snapshot compares both,
    // so the two are set together.
    LoadMetricUnits(s.Units);
    s.UnitLength = 0.5f;
    s.DataDrive = "D:";
    s.DataDir = "D:\\DATA";
    s.PrinterFontName = "Courier New";
    s.PrinterFontSize = 12;
    s.ListSize = 1;
    // The table needs its size before entries are stored. Its second bound is ListSize, the
    // highest item index, so a ListSize of 1 has room for two items in each of the six lists.
    s.ListEntries.Resize(0, 5, 0, 1);
    // Selected counts from 0, so 1 selects "two". The item's text and its table entry are stored
    // apart and matched by index.
    s.SprinklerLists[0] = SprinklerList{{"one, \"a\"", "two"}, 1};
    s.ListEntries(0, 0) = ListEntry{"A.DT1", 0};
    s.ListEntries(0, 1) = ListEntry{"B.PRF", 3};
    s.SprinklerLists[3] = SprinklerList{{"full"}, 0};
    s.ListEntries(3, 0) = ListEntry{"F.DT5", 0};
    for (SlotInfo& slot : s.Slots)
        slot.ListIndexField = 0;
    s.OutsidePlacement = true;
    s.AutoRotate = true;
    s.RotationStep = 30;
}

std::string ReadBack(const std::string& path)
{
    // A file that cannot be opened reads as empty, and two such files would compare equal. The
    // caller therefore checks that both writes worked before comparing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void CheckOneReport(const ScriptedHost& host, const char* what)
{
    // The host's messages and beeps add up over its life, so this needs a host that has reported
    // nothing before the read being checked.
    FuzzCheck(host.messages.size() == 1, what);
    FuzzCheck(host.beeps == 1, "a message without its beep");
    FuzzCheck(host.busyDepth == 0, "the pointer stays busy after a read");
}

// The one message for stored selections outside their lists names the file.
void CheckSelectionsMessage(const ScriptedHost& host, const SettingsData& parsed)
{
    const std::string& text = host.messages.front().text;
    FuzzCheck(text.find(ErrorText(ErrInvalidPropertyValue)) != std::string::npos &&
                  text.find(parsed.Path) != std::string::npos,
              "bad selections are not reported as an invalid property value of the file");
}

// The lists as read fit the list-entry table, and every selection names an item.
void CheckLists(const Store& s)
{
    // Checked first because the size is cast to an unsigned type further down, where a negative
    // one would turn into a huge limit.
    FuzzCheck(s.ListSize >= 0, "a negative list size");
    FuzzCheck(s.ListEntries.FirstLow() == 0 && s.ListEntries.FirstHigh() == 5 && s.ListEntries.SecondLow() == 0 &&
                  s.ListEntries.SecondHigh() == s.ListSize,
              "the list-entry table is not 6 × (ListSize + 1)");
    for (const SprinklerList& list : s.SprinklerLists) {
        FuzzCheck(list.Items.size() <= static_cast<std::size_t>(s.ListSize) + 1, "a list longer than its table");
        // -1 stands for no selection and is the only value an empty list can have. The item count
        // is cast to int so that the comparison stays signed.
        FuzzCheck(list.Selected >= -1 && list.Selected < static_cast<int>(list.Items.size()),
                  "a selection that names no item");
    }
}

// A quote inside a quoted item cannot be written: the format has no escape for
// it, and the item reads back cut at the quote.
bool HasQuotedQuote(const Store& s)
{
    auto quote = [](const std::string& t) { return t.find('"') != std::string::npos; };
    if (quote(s.DataDrive) || quote(s.DataDir))
        return true;
    // Looks through the whole table, including entries past the end of a list. Item texts are left
    // out, so a quote in one, as in "one, \"a\"", still has to survive writing and reading.
    for (int k = 0; k <= 5; ++k)
        for (int i = 0; i <= s.ListSize; ++i)
            if (quote(s.ListEntries(k, i).DataFile.TrimRight()))
                return true;
    return false;
}

} // namespace

int FuzzSettingsFile(const std::uint8_t* data, std::size_t size)
{
    const std::string dir = ScratchSubdir("settings");
    WriteScratchFile("settings/" + std::string(kSettingsFileName), AsBytes(data, size));

    // Start-up.
    Store store;
    FillOpenSettings(store);
    const SettingsSnapshot before(store);
    // The file as a data directory's read parses it: whether it can be read
    // at all, and which stored selections lie outside their lists.
    std::optional<SettingsData> parsed;
    try {
        parsed = ReadSettingsFile(dir);
    } catch (...) {
    }
    ScriptedHost host;
    if (!ReadStartupSettings(store, host, dir)) {
        CheckOneReport(host, "a failed start-up read gives exactly one message");
        FuzzCheck(SettingsSnapshot(store) == before, "a failed start-up read changed the settings");
    } else {
        // The start-up read takes a selection only in a list with items, so
        // only those can be out of range; one message for all of them.
        FuzzCheck(parsed.has_value(), "a start-up read took a file a data directory's read refuses");
        std::vector<int> bad;
        for (int k : parsed->BadSelections)
            if (!parsed->Lists[k].Items.empty())
                bad.push_back(k);
        if (bad.empty()) {
            FuzzCheck(host.messages.empty(), "a start-up read that worked reported something");
        } else {
            CheckOneReport(host, "a start-up read with bad selections gives exactly one message");
            CheckSelectionsMessage(host, *parsed);
            for (int k : bad)
                FuzzCheck(store.SprinklerLists[k].Selected == -1, "a bad stored selection was kept");
        }
        CheckLists(store);
        // Written at the end of the run and read at the start of the next.
        host.messages.clear();
        const std::string copy = ScratchSubdir("settings-copy");
        FuzzCheck(WriteSettings(store, host, copy), "settings that were read cannot be written");
        Store next;
        FuzzCheck(ReadStartupSettings(next, host, copy), "written settings do not read back");
        FuzzCheck(host.messages.empty(), "writing and reading back reported something");
        CheckLists(next);
        const std::string again = ScratchSubdir("settings-again");
        FuzzCheck(WriteSettings(next, host, again), "settings read back cannot be written");
        if (!HasQuotedQuote(store))
            FuzzCheck(ReadBack(copy + "/" + kSettingsFileName) == ReadBack(again + "/" + kSettingsFileName),
                      "settings change when they are written and read back");
    }

    // A data directory's read (the directory has its file, so nothing is asked).
    Store other;
    FillOpenSettings(other);
    const SettingsSnapshot otherBefore(other);
    ScriptedHost dirHost;
    FuzzCheck(ReadSettings(other, dirHost, dir), "a directory with a settings file was refused");
    FuzzCheck(dirHost.busyDepth == 0, "the pointer stays busy after a data directory's read");
    FuzzCheck(other.DataDir == dir, "the data directory read does not take its own directory");
    if (!parsed) {
        // A refused file changes nothing but the directory.
        CheckOneReport(dirHost, "a failed data directory read gives exactly one message");
        SettingsSnapshot expected = otherBefore;
        expected.dir = dir;
        FuzzCheck(SettingsSnapshot(other) == expected, "a failed data directory read changed the settings");
    } else {
        // A file that was read applies whole, but for the slots whose stored
        // selection lay outside their list: those have none, with one message.
        if (parsed->BadSelections.empty()) {
            FuzzCheck(dirHost.messages.empty(), "a data directory read that worked reported something");
        } else {
            CheckOneReport(dirHost, "a data directory read with bad selections gives exactly one message");
            CheckSelectionsMessage(dirHost, *parsed);
        }
        FuzzCheck(other.MetricMode == parsed->MetricMode && other.PrinterFontName == parsed->PrinterFontName &&
                      other.PrinterFontSize == parsed->PrinterFontSize &&
                      other.OutsidePlacement == parsed->OutsidePlacement,
                  "a data directory read did not apply its options");
        for (Slot slot : kAllSlots) {
            const std::size_t k = SlotIndex(slot);
            FuzzCheck(other.SprinklerLists[k].Items == parsed->Lists[k].Items, "a data directory read lost a list");
            const bool isBad = std::find(parsed->BadSelections.begin(), parsed->BadSelections.end(),
                                         SlotNumber(slot)) != parsed->BadSelections.end();
            if (isBad)
                FuzzCheck(other.SprinklerLists[k].Selected == -1, "a bad stored selection was kept");
        }
        CheckLists(other);
        FuzzCheck(other.AutoRotate == before.autoRotate && other.RotationStep == before.rotationStep,
                  "a data directory's read changed the rotation options");
    }
    return 0;
}
