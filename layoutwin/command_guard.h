#pragma once

#include <exception>
#include <new>
#include <utility>

#include "core/errors.h"
#include "core/host.h"

// The boundary of a window command: a failure inside it is reported with its
// system text (beep, exclamation icon, title "Velmora") and goes no further,
// so that no exception reaches Qt's event loop. Returns false after a failure.
template <class Command> bool RunGuarded(Host& host, Command&& command)
{
    int code = 0;
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const VelmoraError& e) {
        code = e.Code();
    } catch (const std::bad_alloc&) {
        code = ErrOutOfMemory;
    } catch (const std::exception&) {
        code = ErrIllegalFunctionCall;
    }
    ReportMessage(host, ErrorText(code));
    return false;
}
