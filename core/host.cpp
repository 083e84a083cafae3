#include "core/host.h"

int ReportMessage(Host& host, const std::string& text, int flags, const std::string& title)
{
    host.Beep();
    return host.MessageBox(text, flags, title);
}

void Host::ReportError(const ErrorReport& error)
{
    ReportMessage(*this, error.Text);
}

void ReportCurrentError(Host& host, const std::string& file)
{
    host.ReportError(CurrentErrorReport(file));
}
