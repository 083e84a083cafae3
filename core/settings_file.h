#pragma once

#include <string>

#include "core/host.h"
#include "core/store.h"

inline constexpr const char* kSettingsFileName = "VELMORA.INI";

// Writes the whole settings file into `directory` (created or replaced, atomically).
// A failure is reported through the host; returns false then.
bool WriteSettings(Store& store, Host& host, const std::string& directory);

// The start-up read of the program directory's settings file: options, unit
// table, the six lists with their selections, menu marks, UnitLength.
// A missing file gives "File not Found"; any other error its system text;
// start-up goes on in both cases.
void ReadStartupSettings(Store& store, Host& host, const std::string& directory);

// Reads the settings of a data directory, which becomes DataDir. Returns false
// when the user refused a directory without settings (the refusal flag); the
// caller sets DialogCancelled from it where its behaviour says so.
bool ReadSettings(Store& store, Host& host, const std::string& directory);

// Where the program keeps its own settings file: the program directory when it
// is writable, otherwise the user's configuration directory (created on demand).
std::string ProgramSettingsDirectory(const std::string& programDir);
