/*
 * Runs an operation, hands any exception to the host as a message, and succeeds only on a true
 * result with no message added.
 */
#include "cli/run_reported.h"

bool RunReported(CliHost& host, const std::function<bool()>& operation)
{
    return RunReported(host, std::string(), operation);
}

bool RunReported(CliHost& host, const std::string& file, const std::function<bool()>& operation)
{
    int before = host.MessageCount();
    bool ok = false;
    try {
        ok = operation();
    } catch (...) {
        ReportCurrentError(host, file);
    }
    return ok && host.MessageCount() == before;
}
