#pragma once

#include <functional>

#include "cli/cli_host.h"

// Runs one engine operation as the program's own commands do: an error raised
// inside it is reported through the host with its system text. Returns true
// when the operation finished and reported nothing.
bool RunReported(CliHost& host, const std::function<bool()>& operation);
