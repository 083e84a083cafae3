#pragma once

#include <utility>

#include "core/host.h"

// The boundary of a window command: a failure inside it is reported with its
// system text (beep, exclamation icon, title "Velmora") and goes no further,
// so that no exception reaches Qt's event loop. Returns false after a failure.
template <class Command> bool RunGuarded(Host& host, Command&& command)
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (...) {
        ReportCurrentError(host);
    }
    return false;
}
