#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CliHost;

// Everything a command needs from the program: its words (after the command
// name), the host for messages, and where its result goes.
struct CommandContext {
    const std::vector<std::string>& words;
    CliHost& host;
    std::ostream& out;
};

// One command of velmora-cli. Each lives in its own file and is listed once in
// the table of main.cpp. A command returns an ExitCode and raises UsageError
// for a command line it cannot understand.
struct Command {
    const char* name;
    const char* usage; // the words after the command name
    int (*run)(const CommandContext& context);
};

int RunGridCommand(const CommandContext& context);
int RunProfileCommand(const CommandContext& context);
int RunSpinCommand(const CommandContext& context);
int RunStudyCommand(const CommandContext& context);
int RunCheckCommand(const CommandContext& context);
int RunImportGridCommand(const CommandContext& context);
// Needs the drawing library (not in an engine-only build).
int RunAnalyzeCommand(const CommandContext& context);
int RunReportCommand(const CommandContext& context);
int RunExportCommand(const CommandContext& context);

inline constexpr const char* kGridUsage = "FILE [--json]";
inline constexpr const char* kProfileUsage =
    "FILE RECORD --slot S [--arc DEG] [--rotate DEG] [--units english|metric] [--json]";
inline constexpr const char* kSpinUsage = "FILE DEGREES [--out FILE] [--force]";
inline constexpr const char* kStudyUsage =
    "FILE [--record N] --pattern square|rect|triangle --spacing A[:B[:STEP]] [--rows A[:B[:STEP]]] [--sc AREA] "
    "[--units english|metric] [--json|--csv]";
inline constexpr const char* kCheckUsage = "FILE [--record N] [--json]";
inline constexpr const char* kImportGridUsage =
    "READINGS.csv --spacing S --minutes M --out NAME.DTn [--units english|metric] [--depth-units catch|inches|mm] "
    "[--head ROW,COL] [--flow Q] [--arc A] [--maker TEXT] [--model TEXT] [--nozzle TEXT] [--pressure P] "
    "[--tested-by TEXT] [--date TEXT] [--note TEXT] [--force]";
inline constexpr const char* kAnalyzeUsage = "LAYOUT [--data DIR] [--units english|metric] [--sc AREA] [--json] "
                                             "[--grid-csv FILE] [--densogram-png FILE] [--xlsx FILE]";
inline constexpr const char* kReportUsage = "LAYOUT --out DIR|--printer NAME [--reports list,layout,grid,densogram] "
                                            "[--heading TEXT] [--identify-heads] [--sc AREA] "
                                            "[--data DIR] [--units english|metric] [--paper letter|a4]";
inline constexpr const char* kExportUsage = "LAYOUT --dxf FILE|--svg FILE [--data DIR] [--units english|metric]";
