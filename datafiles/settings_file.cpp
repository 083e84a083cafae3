#include "datafiles/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/units.h"
#include "files/atomic_file.h"
#include "files/dir_listing.h"
#include "files/text_file.h"

namespace {

// The settings file of a directory: an existing one under any case of its
// name (old directories hold "VELMORA.INI" or "velmora.ini"), else the name as written.
std::string SettingsPathFor(const std::string& directory)
{
    if (std::optional<std::string> found = FindFile(directory, kSettingsFileName))
        return *found;
    return JoinPath(directory, kSettingsFileName);
}

// A raw line cannot hold a line end: it would split the line in two and shift
// every line after it.
std::string RawLine(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

// A size or count read from the file, checked before anything is allocated
// from it: a value outside lo..hi means the file is not a settings file.
int ReadBoundedCount(TextReader& in, int lo, int hi)
{
    double value = RoundHalfEven(in.ReadNumber());
    if (!(value >= lo && value <= hi))
        throw VelmoraError(ErrTypeMismatch, "list size or item count");
    return static_cast<int>(value);
}

bool ReadFlag(TextReader& in)
{
    return in.ReadInt16() != 0;
}

// Which read a file is parsed for: the start-up read takes all three values
// of the last line and selects a stored index only in a list that has items;
// a data directory's read takes only the first value of the last line, so
// that its file needs no more, and applies every stored index.
enum class SettingsRead { Startup, DataDirectory };

// Parses a whole settings file.
SettingsData ParseSettings(TextReader& in, SettingsRead read)
{
    SettingsData d;
    d.Reserved = in.ReadLine();
    d.MetricMode = ReadFlag(in);
    d.DataDrive = in.ReadString();
    d.DataDir = in.ReadString();
    d.PrinterFontName = in.ReadLine();
    d.PrinterFontSize = in.ReadInt16();

    const int n = ReadBoundedCount(in, 0, kMaxSettingsListSize);
    d.ListSize = static_cast<std::int16_t>(n);
    d.ListEntries.Resize(0, 5, 0, n);
    for (Slot slot : kAllSlots) {
        const int k = SlotNumber(slot);
        SprinklerList& list = d.Lists[SlotIndex(slot)];
        const int count = ReadBoundedCount(in, 0, n + 1);
        const int selected = in.ReadInt16();
        for (int i = 0; i < count; ++i) {
            list.Items.push_back(in.ReadLine());
            ListEntry& entry = d.ListEntries(k, i);
            entry.DataFile = in.ReadString();
            entry.RecordNo = in.ReadInt16();
        }
        const bool applied = read == SettingsRead::DataDirectory || count > 0;
        // A list takes -1 (no line) or the index of one of its lines; any
        // other index is an invalid property value of that list alone: the
        // slot starts with no selection and the rest of the file holds.
        if (applied && (selected < -1 || selected >= count)) {
            d.BadSelections.push_back(k);
            list.Selected = -1;
        } else {
            list.Selected = applied ? selected : -1;
        }
    }

    d.OutsidePlacement = ReadFlag(in);
    if (read == SettingsRead::Startup) {
        d.AutoRotate = ReadFlag(in);
        d.RotationStep = in.ReadInt16();
    }
    return d;
}

// Reads and parses the settings file of `directory`; every failure is raised
// as a VelmoraError that names the file.
SettingsData ParseSettingsFile(const std::string& directory, SettingsRead read)
{
    std::optional<std::string> path = FindFile(directory, kSettingsFileName);
    if (!path) {
        // Something else of that name (a folder) is no settings file, and it
        // does not mean that the directory has none.
        if (std::optional<std::string> other = FindEntry(directory, kSettingsFileName)) {
            VelmoraError notAFile(ErrPathFileAccess, "not a file");
            notAFile.SetFile(*other);
            throw notAFile;
        }
        VelmoraError missing(ErrFileNotFound);
        missing.SetFile(JoinPath(directory, kSettingsFileName));
        throw missing;
    }
    try {
        TextReader in(*path);
        SettingsData data = ParseSettings(in, read);
        data.Path = *path;
        return data;
    } catch (...) {
        RethrowInFile(*path);
    }
}

bool IsUnreadable(const Store& store, const std::string& directory)
{
    return std::any_of(
        store.UnreadableSettingsDirs.begin(), store.UnreadableSettingsDirs.end(),
        [&](const std::string& dir) { return SameDirectoryName(dir, directory, UncanonicalName::CompareAsWritten); });
}

// The lists and their entries, common to both reads. No slot has a loaded
// line until the caller applies the selections.
void ApplyLists(Store& store, const SettingsData& data)
{
    store.ListSize = data.ListSize;
    store.ListEntries = data.ListEntries;
    store.SprinklerLists = data.Lists;
    for (SlotInfo& slot : store.Slots)
        slot.ListIndexField = -1;
}

void ApplyStartupSettings(Store& store, const SettingsData& data)
{
    store.SettingsReserved = data.Reserved;
    UseUnitSystem(store, data.MetricMode);
    store.DataDrive = data.DataDrive;
    store.DataDir = data.DataDir;
    store.PrinterFontName = data.PrinterFontName;
    store.PrinterFontSize = data.PrinterFontSize;
    ApplyLists(store, data);
    store.OutsidePlacement = data.OutsidePlacement;
    store.AutoRotate = data.AutoRotate;
    store.RotationStep = data.RotationStep;
    store.UnitLength = data.MetricMode ? 0.5f : 1.0f;
    // The program's file keeps the lists of the data directory it names.
    store.ListsDir = data.DataDir;
    store.DataDirSettingsAsRead = DataDirSettingsKey(store);
}

// The whole settings file the store's settings make.
std::string SettingsText(const Store& store)
{
    TextWriter out;
    // The reserved line goes back as the program holds it, an empty one included.
    out.Line(RawLine(store.SettingsReserved));
    out.Flag(store.MetricMode).EndLine();
    out.Quoted(store.DataDrive).EndLine();
    out.Quoted(store.DataDir).EndLine();
    out.Line(RawLine(store.PrinterFontName));
    out.Integer(store.PrinterFontSize).EndLine();

    // The list size must cover every list, or the file would not read back.
    long listSize = store.ListSize;
    for (const SprinklerList& list : store.SprinklerLists)
        listSize = std::max<long>(listSize, static_cast<long>(list.Items.size()) - 1);
    out.Integer(listSize).EndLine();

    for (Slot slot : kAllSlots) {
        const int k = SlotNumber(slot);
        const SprinklerList& list = store.SprinklerLists[SlotIndex(slot)];
        const long count = static_cast<long>(list.Items.size());
        out.Integer(count).Integer(list.Selected).EndLine();
        for (int i = 0; i < count; ++i) {
            ListEntry entry;
            if (store.ListEntries.InBounds(k, i))
                entry = store.ListEntries(k, i);
            out.Line(RawLine(list.Items[i]));
            out.Quoted(entry.DataFile.TrimRight()).EndLine();
            out.Integer(entry.RecordNo).EndLine();
        }
    }

    out.Flag(store.OutsidePlacement).Flag(store.AutoRotate).Integer(store.RotationStep).EndLine();
    return out.Text();
}

// What a settings file holds now; none when it cannot be read.
std::optional<std::string> HeldText(const std::string& path)
{
    try {
        return ReadWholeFile(path);
    } catch (const VelmoraError&) {
        return std::nullopt;
    }
}

// Whether two data directory files hold the same for a data directory's read:
// units, printer font, the lists with their entries and selections, outside
// placement. The drive, the directory and the last line's other values are
// not read from a data directory.
bool SameForDataDirectory(const SettingsData& a, const SettingsData& b)
{
    if (a.MetricMode != b.MetricMode || a.PrinterFontName != b.PrinterFontName ||
        a.PrinterFontSize != b.PrinterFontSize || a.OutsidePlacement != b.OutsidePlacement)
        return false;
    for (Slot slot : kAllSlots) {
        const int k = SlotNumber(slot);
        const SprinklerList& la = a.Lists[SlotIndex(slot)];
        const SprinklerList& lb = b.Lists[SlotIndex(slot)];
        if (la.Items != lb.Items || la.Selected != lb.Selected)
            return false;
        for (int i = 0; i < static_cast<int>(la.Items.size()); ++i)
            if (a.ListEntries(k, i).DataFile.TrimRight() != b.ListEntries(k, i).DataFile.TrimRight() ||
                a.ListEntries(k, i).RecordNo != b.ListEntries(k, i).RecordNo)
                return false;
    }
    return true;
}

// What a data directory's settings hold against what the store would write there.
enum class DataDirFile {
    Same,    // the file holds what would be written
    NoneYet, // there is no file
    Changed, // it holds something else
};
DataDirFile CompareDataDirFile(const Store& store, const std::string& directory)
{
    if (!FindFile(directory, kSettingsFileName))
        return DataDirFile::NoneYet;
    try {
        const SettingsData held = ParseSettingsFile(directory, SettingsRead::DataDirectory);
        // A selection the read refused was reported: the file is mended.
        if (!held.BadSelections.empty())
            return DataDirFile::Changed;
        TextReader written = TextReader::FromText(SettingsText(store));
        const SettingsData wanted = ParseSettings(written, SettingsRead::DataDirectory);
        return SameForDataDirectory(held, wanted) ? DataDirFile::Same : DataDirFile::Changed;
    } catch (...) {
        return DataDirFile::Changed;
    }
}

// Whether the user may replace the settings file of `directory` (or make one):
// the temporary file and the rename need the folder, an existing file its own permission.
bool CanWriteSettingsIn(const std::string& directory)
{
    if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const std::optional<std::string> file = FindFile(directory, kSettingsFileName);
    return !file || faccessat(AT_FDCWD, file->c_str(), W_OK, AT_EACCESS) == 0;
}

bool IsToldUnwritable(const Store& store, const std::string& directory)
{
    return std::any_of(
        store.UnwritableSettingsDirs.begin(), store.UnwritableSettingsDirs.end(),
        [&](const std::string& dir) { return SameDirectoryName(dir, directory, UncanonicalName::CompareAsWritten); });
}

} // namespace

bool SameDirectoryName(const std::string& a, const std::string& b, UncanonicalName uncanonical)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
    std::filesystem::path cb;
    if (!ec)
        cb = std::filesystem::weakly_canonical(b, ec);
    if (ec)
        return uncanonical == UncanonicalName::CompareAsWritten && a == b;
    return ca == cb;
}

bool WriteSettings(const Store& store, Host& host, const std::string& directory)
{
    // The user was told when it was read that it stays as it is.
    if (IsUnreadable(store, directory))
        return true;
    const std::string path = SettingsPathFor(directory);
    try {
        const std::string text = SettingsText(store);
        // A file that holds this already is left alone, its time included.
        if (FileExists(path) && HeldText(path) == text)
            return true;
        WriteFileAtomic(path, text);
        return true;
    } catch (...) {
        ReportCurrentError(host, path);
        return false;
    }
}

bool ReadStartupSettings(Store& store, Host& host, const std::string& directory)
{
    try {
        SettingsData data = ParseSettingsFile(directory, SettingsRead::Startup);
        ApplyStartupSettings(store, data);
        ReportBadSelections(host, data);
        return true;
    } catch (...) {
        ErrorReport error = CurrentErrorReport();
        // The start-up message for a missing file has its own spelling.
        if (error.Code == ErrFileNotFound) {
            error.Text = "File not Found";
            host.ReportError(error);
        } else {
            ReportUnreadableSettings(store, host, error, directory);
        }
        return false;
    }
}

void ReportBadSelections(Host& host, const SettingsData& data)
{
    if (data.BadSelections.empty())
        return;
    host.ReportError(
        ErrorReport{ErrInvalidPropertyValue, ErrorText(ErrInvalidPropertyValue), data.Path, "selected line of a list"});
}

std::string UnreadableSettingsNote(const std::string& directory)
{
    return std::string(kSettingsFileName) + " in " + directory + " could not be read and will not be changed";
}

void ReportUnreadableSettings(Store& store, Host& host, const ErrorReport& error, const std::string& directory)
{
    if (!IsUnreadable(store, directory))
        store.UnreadableSettingsDirs.push_back(directory);
    ReportMessage(host, ErrorMessageText(error) + "\n" + UnreadableSettingsNote(directory));
}

bool ListsBelongTo(const Store& store, const std::string& directory)
{
    return SameDirectoryName(store.ListsDir, directory, UncanonicalName::CompareAsWritten);
}

bool WriteDataDirSettings(const Store& store, Host& host)
{
    // Before a data directory is known there is nothing to keep there, and
    // lists of another directory would name files this one may not have.
    if (store.DataDir.empty() || !ListsBelongTo(store, store.DataDir) || IsUnreadable(store, store.DataDir))
        return true;
    const DataDirFile file = CompareDataDirFile(store, store.DataDir);
    if (file == DataDirFile::Same)
        return true;
    // A directory the user cannot write is only read: nothing to say while
    // the lists are as read, and a change was told when it was made.
    if (!CanWriteSettingsIn(store.DataDir) &&
        (IsToldUnwritable(store, store.DataDir) || DataDirSettingsKey(store) == store.DataDirSettingsAsRead))
        return true;
    return WriteSettings(store, host, store.DataDir);
}

void NoteDataDirSettingsChange(Store& store, Host& host)
{
    const std::string& dir = store.DataDir;
    if (dir.empty() || !ListsBelongTo(store, dir) || IsUnreadable(store, dir) || IsToldUnwritable(store, dir))
        return;
    if (DataDirSettingsKey(store) == store.DataDirSettingsAsRead ||
        CompareDataDirFile(store, dir) == DataDirFile::Same || CanWriteSettingsIn(dir))
        return;
    store.UnwritableSettingsDirs.push_back(dir);
    const ErrorReport error{ErrPermissionDenied, ErrorText(ErrPermissionDenied), SettingsPathFor(dir), {}};
    ReportMessage(host, ErrorMessageText(error) + "\n" + UnwritableSettingsNote(dir));
}

std::string DataDirSettingsKey(const Store& store)
{
    TextWriter out;
    out.Flag(store.MetricMode).EndLine();
    out.Line(RawLine(store.PrinterFontName));
    out.Integer(store.PrinterFontSize).Flag(store.OutsidePlacement).EndLine();
    for (Slot slot : kAllSlots) {
        const int k = SlotNumber(slot);
        const SprinklerList& list = store.SprinklerLists[SlotIndex(slot)];
        out.Integer(static_cast<long>(list.Items.size())).Integer(list.Selected).EndLine();
        for (int i = 0; i < static_cast<int>(list.Items.size()); ++i) {
            ListEntry entry;
            if (store.ListEntries.InBounds(k, i))
                entry = store.ListEntries(k, i);
            out.Line(RawLine(list.Items[i]));
            out.Quoted(entry.DataFile.TrimRight()).Integer(entry.RecordNo).EndLine();
        }
    }
    return out.Text();
}

std::string UnwritableSettingsNote(const std::string& directory)
{
    return "The sprinkler lists chosen for " + directory + " cannot be kept there; they last until the program ends";
}

std::string DataDriveOf(const std::string& directory)
{
    // Only a name that starts with a drive letter has a drive.
    if (directory.size() >= 2 && directory[1] == ':' && std::isalpha(static_cast<unsigned char>(directory[0])))
        return directory.substr(0, 2);
    return {};
}

SettingsData ReadSettingsFile(const std::string& directory)
{
    return ParseSettingsFile(directory, SettingsRead::DataDirectory);
}

void ApplyDataDirSettings(Store& store, const SettingsData& data, const std::string& directory)
{
    // The drive and directory stored in the file are not used: the file
    // belongs to the directory it was found in.
    store.DataDir = directory;
    UseUnitSystem(store, data.MetricMode);
    store.PrinterFontName = data.PrinterFontName;
    store.PrinterFontSize = data.PrinterFontSize;
    ApplyLists(store, data);
    store.ListsDir = directory;
    // Read now, so no longer a file to keep away from.
    std::erase_if(store.UnreadableSettingsDirs, [&](const std::string& dir) {
        return SameDirectoryName(dir, directory, UncanonicalName::CompareAsWritten);
    });
    store.OutsidePlacement = data.OutsidePlacement;
    store.DataDrive = DataDriveOf(store.DataDir);
    store.DataDirSettingsAsRead = DataDirSettingsKey(store);
}

void AcceptDirectoryWithoutSettings(Store& store, const std::string& directory)
{
    store.DataDir = directory;
    store.DataDrive = DataDriveOf(store.DataDir);
    for (SprinklerList& list : store.SprinklerLists)
        list = SprinklerList{};
    for (SlotInfo& slot : store.Slots)
        slot.ListIndexField = -1;
    store.ListsDir = directory;
    store.DataDirSettingsAsRead = DataDirSettingsKey(store);
}

std::string NoSettingsQuestion(const std::string& directory)
{
    return "No sprinklers have been selected in directory " + directory + ",Continue?";
}

bool ReadSettings(Store& store, Host& host, const std::string& directory)
{
    std::optional<SettingsData> read;
    std::optional<ErrorReport> failure;
    {
        BusyGuard busy(host);
        // The directory is the data directory from here on, whatever its file
        // holds or the user answers: a layout opened from it finds its heads there.
        store.DataDir = directory;
        try {
            SettingsData data = ReadSettingsFile(directory);
            ApplyDataDirSettings(store, data, directory);
            read = std::move(data);
        } catch (...) {
            failure = CurrentErrorReport();
        }
    }
    if (!failure) {
        ReportBadSelections(host, *read);
        return true;
    }
    // The pointer is normal again before anything is asked or reported. A
    // damaged file applies nothing of what was read before the damage, and
    // the program never writes over it.
    if (failure->Code != ErrFileNotFound) {
        ReportUnreadableSettings(store, host, *failure, directory);
        return true;
    }
    const int answer = ReportMessage(host, NoSettingsQuestion(directory), MbYesNoCancel | MbIconExclamation);
    if (answer == IdNo)
        return false;
    AcceptDirectoryWithoutSettings(store, directory);
    return true;
}
