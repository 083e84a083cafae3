/*
 * Success needs two signs: the operation returned true and the host's message count did not move,
 * so a message reported without an exception still makes the call fail.
 */
#include "cli/engine_call.h"

#include <new>

#include "core/errors.h"

bool RunReported(CliHost& host, const std::function<bool()>& operation)
{
    int before = host.MessageCount();
    bool ok = false;
    try {
        ok = operation();
    } catch (const VelmoraError& e) {
        ReportMessage(host, ErrorText(e.Code()));
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler must stay ahead of the general one.
        ReportMessage(host, ErrorText(ErrOutOfMemory));
    } catch (const std::exception& e) {
        ReportMessage(host, e.what());
    }
    return ok && host.MessageCount() == before;
}
