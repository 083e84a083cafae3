#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/array2d.h"
#include "core/host.h"
#include "core/store.h"

inline constexpr const char* kSettingsFileName = "VELMORA.INI";

// The reserved first line of the settings files the program makes itself
// (the bundled samples); otherwise it writes back the line it holds.
inline constexpr const char* kDefaultSettingsReserved = "[Velmora settings]";

// The largest list size N a settings file may claim: the list-entry table is
// 6 × (N + 1) and an item count must still fit a 16-bit integer.
inline constexpr int kMaxSettingsListSize = 32766;

// Everything one settings file holds, parsed completely before any of it is
// applied to the store.
struct SettingsData {
    std::string Reserved;
    bool MetricMode = false;
    std::string DataDrive;
    std::string DataDir;
    std::string PrinterFontName;
    std::int16_t PrinterFontSize = 0;
    std::int16_t ListSize = 0;
    Array2D<ListEntry> ListEntries; // (slot 0..5, line 0..ListSize)
    // Items as stored, with the stored selection (-1 where it is not applied).
    std::array<SprinklerList, kSlotCount> Lists;
    bool OutsidePlacement = false;
    bool AutoRotate = false;
    std::int16_t RotationStep = 0;
    // The file read, and the slots whose stored selection lay outside their
    // list: those start with no selection, the rest of the file applies.
    std::string Path;
    std::vector<int> BadSelections;
};

// Writes the whole settings file into `directory` (created or replaced,
// atomically), the reserved first line as the store holds it; a file that
// holds these bytes already is left alone. A failure is reported through the
// host; returns false then. A settings file that could not be read (the
// store's UnreadableSettingsDirs) is left as it is.
bool WriteSettings(const Store& store, Host& host, const std::string& directory);

// Writes the data directory's settings, when its lists are the ones shown
// (read from it or chosen there, ListsDir) and what they hold changed: a file
// that holds the same units, font, lists and selections, and outside
// placement, is left as it is. Before there is a data directory, for lists of
// another one, and for a directory the user cannot write while its lists are
// as read or after the user was told at the change
// (NoteDataDirSettingsChange), writes nothing and returns true.
bool WriteDataDirSettings(const Store& store, Host& host);

// Called when the user changed what the data directory's settings hold (a
// list, a selection, the units, outside placement, the printer font): when
// the directory's file cannot be written and now differs, the user is told
// once, naming the file ("<file>: Permission denied") and that the lists are
// not kept there, and the exit writes nothing there.
void NoteDataDirSettingsChange(Store& store, Host& host);
std::string UnwritableSettingsNote(const std::string& directory);
// What a data directory's read takes from the store's settings, as one text
// (units, printer font, outside placement, the lists with their entries and
// selections): the reads keep it as DataDirSettingsAsRead.
std::string DataDirSettingsKey(const Store& store);

// The drive a directory's name starts with ("C:"); empty on a system without
// drive letters, so a path gives no made-up drive.
std::string DataDriveOf(const std::string& directory);

// The start-up read of the program directory's settings file: options, unit
// table, the six lists with their selections, UnitLength.
// A missing file gives "File not Found"; any other error its system text
// naming the file and that the file stays unchanged; start-up goes on in both
// cases. A stored selection outside its list (in a list with items) is
// reported as "Invalid property value" naming the file; that slot has no
// selection and the rest applies. Returns true when the file was read and
// applied; on false the store is as it was (but for the note of the unreadable
// file), and the caller applies the start-up defaults (Auto Rotate on).
// Every slot's ListIndexField is -1 afterwards; the caller loads the
// sprinkler of each list's Selected line, as a selection change does.
bool ReadStartupSettings(Store& store, Host& host, const std::string& directory);

// Reads the settings of a data directory. The directory becomes DataDir first,
// whatever follows. Without a settings file the user is asked whether to go
// on: No returns false (a refusal, which the caller acts on where its
// behaviour says so) and changes nothing else; Yes or Cancel
// accept the directory with empty lists. A file that cannot be read is
// reported, applies nothing else and is never written over; the result is true
// then, as no refusal took place. A stored selection outside its list is
// reported and leaves that slot without a selection.
// AutoRotate and RotationStep are never changed. The caller loads the
// selected sprinklers and then recomputes what depends on the quarter slot's
// radius (the default fill spacing).
bool ReadSettings(Store& store, Host& host, const std::string& directory);

// The parts of ReadSettings for callers with their own prompts (the
// data-directory dialog):
// Parses the settings file of `directory`; raises VelmoraError naming the file
// (ErrFileNotFound when there is none, ErrInputPastEnd for a short file,
// ErrTypeMismatch for an impossible list size or item count,
// ErrPathFileAccess for a folder of that name …). A selection outside its
// list is no failure: it is listed in BadSelections (ReportBadSelections).
SettingsData ReadSettingsFile(const std::string& directory);
// "<file>: Invalid property value" when a stored selection lay outside its list.
void ReportBadSelections(Host& host, const SettingsData& data);
// Reports a settings file of `directory` that could not be read, naming it and
// saying that it stays as it is ("VELMORA.INI in DIR could not be read and will
// not be changed"), and notes it in the store so that it is never written over.
void ReportUnreadableSettings(Store& store, Host& host, const ErrorReport& error, const std::string& directory);
std::string UnreadableSettingsNote(const std::string& directory);
// Whether the lists shown were read from `directory` or chosen there.
bool ListsBelongTo(const Store& store, const std::string& directory);
// What SameDirectoryName answers when a name cannot be made canonical.
enum class UncanonicalName {
    CompareAsWritten, // the names as they are written are compared
    NotSame,          // no directory is the same as it
};
// Whether two directory names are one directory (canonical paths); an empty name is none.
bool SameDirectoryName(const std::string& a, const std::string& b, UncanonicalName uncanonical);
// Applies a parsed file as a data directory's settings: DataDir and the data
// drive, units, printer font, lists and outside placement.
void ApplyDataDirSettings(Store& store, const SettingsData& data, const std::string& directory);
// Accepts a directory that has no settings file: it becomes DataDir with its
// drive, the six lists are emptied and no slot has a selected line.
void AcceptDirectoryWithoutSettings(Store& store, const std::string& directory);
// The question asked for a directory without a settings file.
std::string NoSettingsQuestion(const std::string& directory);
