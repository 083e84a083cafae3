#pragma once

#include <functional>
#include <string>

#include "cli/cli_host.h"

// Runs one engine operation as the program's own commands do: an error raised
// inside it is reported through the host with its system text and the file it
// concerns. Returns true when the operation finished and reported nothing.
bool RunReported(CliHost& host, const std::function<bool()>& operation);
// The same for an operation on `file`, which a message names when the error
// names no file of its own. `file` is read when the error is reported.
bool RunReported(CliHost& host, const std::string& file, const std::function<bool()>& operation);
