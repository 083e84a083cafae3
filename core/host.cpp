#include "core/host.h"

int ReportMessage(Host& host, const std::string& text, int flags, const std::string& title)
{
    host.Beep();
    return host.MessageBox(text, flags, title);
}
