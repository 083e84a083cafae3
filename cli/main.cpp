// velmora-cli: the engine without a window.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/standard_output.h"
#include "core/errors.h"
#include "files/atomic_file.h"

namespace {

// Every command, in the order the usage text lists them. A new command is one
// file with its Run function and one line here.
constexpr Command kCommands[] = {
    {"grid", kGridUsage, RunGridCommand},          {"profile", kProfileUsage, RunProfileCommand},
    {"spin", kSpinUsage, RunSpinCommand},          {"study", kStudyUsage, RunStudyCommand},
    {"check", kCheckUsage, RunCheckCommand},       {"import-grid", kImportGridUsage, RunImportGridCommand},
#ifdef VELMORA_CLI_ANALYZE
    {"analyze", kAnalyzeUsage, RunAnalyzeCommand}, {"report", kReportUsage, RunReportCommand},
    {"export", kExportUsage, RunExportCommand},
#endif
};

// The lead is "usage: " for the first command and seven spaces for the rest, so the command names
// line up in one column. The caller picks the stream: std::cout when help was asked for, std::cerr
// after a mistake.
void PrintUsage(std::ostream& out)
{
    const char* lead = "usage: ";
    for (const Command& command : kCommands) {
        out << lead << "velmora-cli " << command.name << ' ' << command.usage << '\n';
        lead = "       ";
    }
}

// What was written to standard output must have reached it: a full disk or
// the file-size limit cuts the result, and that is a failure however the
// command itself ended.
int Finished(StandardOutput& output, CliHost& host, int status)
{
    const int err = output.Finish();
    if (err == 0)
        return status;
    const int code = WriteErrorCode(err);
    host.ReportError(ErrorReport{code, ErrorText(code), "standard output", {}});
    return status == ExitSuccess ? ExitOperationFailed : status;
}

int Run(int argc, char** argv, std::ostream& cout, CliHost& host)
{
    if (argc < 2) {
        PrintUsage(std::cerr);
        return ExitUsage;
    }
    std::string name = argv[1];
    const bool help = name == "--help" || name == "-h" || name == "help";
    if ((help || name == "--version") && argc > 2) {
        std::cerr << "velmora-cli: " << name << " takes no arguments\n";
        PrintUsage(std::cerr);
        return ExitUsage;
    }
    if (help) {
        PrintUsage(cout);
        return ExitSuccess;
    }
    if (name == "--version") {
        cout << "velmora-cli " << VELMORA_VERSION << '\n';
        return ExitSuccess;
    }
    for (const Command& command : kCommands) {
        if (name != command.name)
            continue;
        std::vector<std::string> words(argv + 2, argv + argc);
        try {
            return command.run(CommandContext{words, host, cout});
        } catch (const UsageError& e) {
            std::cerr << "velmora-cli " << command.name << ": " << e.what() << '\n'
                      << "usage: velmora-cli " << command.name << ' ' << command.usage << '\n';
            return ExitUsage;
        }
    }
    std::cerr << "velmora-cli: unknown command \"" << name << "\"\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    StandardOutput output(1);
    std::ostream cout(&output);
    CliHost host(std::cerr);
    const int status = Run(argc, argv, cout, host);
    return Finished(output, host, status);
}
