#pragma once

// Exit status of velmora-cli, one name per outcome so that scripts and the
// tests agree on them.
enum ExitCode : int {
    ExitSuccess = 0,
    // The operation reported an error (the message went to standard error).
    ExitOperationFailed = 1,
    // The command line could not be understood (a usage line was printed).
    ExitUsage = 2,
};
