/*
 * Reports a caught exception in steps: its code and text are gathered into a report, the file name
 * is put in front, then beep and box.
 */
#include "core/host.h"

int ReportMessage(Host& host, const std::string& text, int flags, const std::string& title)
{
    host.Beep();
    return host.MessageBox(text, flags, title);
}

std::string ErrorMessageText(const ErrorReport& error)
{
    if (error.File.empty())
        return error.Text;
    return error.File + ": " + error.Text;
}

void Host::ReportError(const ErrorReport& error)
{
    ReportMessage(*this, ErrorMessageText(error));
}

void ReportCurrentError(Host& host, const std::string& file)
{
    host.ReportError(CurrentErrorReport(file));
}
