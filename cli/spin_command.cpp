// velmora-cli spin FILE DEGREES [--out FILE] [--force]: a data-grid file turned
// to the angle its tested arc stands at and saved, as the Modify File window's
// Spin and Save do.
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/run_reported.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/grid_spin.h"
#include "files/atomic_file.h"

int RunSpinCommand(const CommandContext& context)
{
    Arguments args = ParseArguments(context.words, {"--force"}, {"--out"});
    if (args.positional.size() < 2)
        throw UsageError(args.positional.empty() ? "FILE and DEGREES are missing" : "DEGREES is missing");
    if (args.positional.size() > 2)
        throw UsageError("too many arguments");
    const std::string& path = args.positional[0];
    if (path.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("FILE is blank");
    // The window's angle runs from 0 to 360.
    const int degrees = static_cast<int>(ParseInteger(args.positional[1], "DEGREES", 0, 360));
    const std::string target = args.Option("--out").value_or(ModifiedGridName(path));
    if (target.find_first_not_of(" \t") == std::string::npos)
        throw UsageError("--out is blank");

    std::optional<SprinklerGrid> grid;
    if (!RunReported(context.host, [&] {
            grid = ReadDataGrid(context.host, path);
            return grid.has_value();
        }))
        return ExitOperationFailed;
    // The same file under another name (./d/X.DTA, a link, another letter
    // case) is the file read all the same.
    if (SameFile(target, path)) {
        context.host.Note(target + " is the file read; give another with --out");
        return ExitOperationFailed;
    }
    if (FileExists(target) && !args.Has("--force")) {
        context.host.Note(target + " exists; --force overwrites it");
        return ExitOperationFailed;
    }

    if (!RunReported(context.host, target, [&] {
            const SprinklerGrid turned = SpinGrid(*grid, degrees);
            if (!HasValueToSave(turned)) {
                context.host.Note("nothing to save: the grid holds no value greater than 0");
                return false;
            }
            WriteDataGridFile(turned, target);
            return true;
        }))
        return ExitOperationFailed;
    context.out << target << '\n';
    return ExitSuccess;
}
