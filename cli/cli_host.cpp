/*
 * Replaces the user at the screen: boxes and error reports become lines on the error stream,
 * flushed at once, and a box is answered from its button set without waiting. MessageBox and
 * ReportError both raise messageCount_, which RunReported compares around an operation. Note
 * leaves the count alone, so a remark cannot turn a success into a failure.
 */
#include "cli/cli_host.h"

#include <ostream>

#include "core/text_encoding.h"

CliHost::CliHost(std::ostream& err) : err_(err) {}

int CliHost::MessageBox(const std::string& text, int flags, const std::string& title)
{
    ++messageCount_;
    err_ << MessageTextToUtf8(title) << ": " << MessageTextToUtf8(text) << '\n';
    err_.flush();
    return SafeAnswer(flags);
}

void CliHost::ReportError(const ErrorReport& error)
{
    ++messageCount_;
    // The file name is the system's own (not the program's 8-bit text).
    err_ << kAppTitle << ": ";
    if (!error.File.empty())
        err_ << error.File << ": ";
    err_ << Cp1252ToUtf8(error.Text) << '\n';
    err_.flush();
}

void CliHost::Note(const std::string& text)
{
    err_ << "velmora-cli: " << text << '\n';
    err_.flush();
}

// Only the low three bits choose the button set; other flag bits do not affect the answer. Any set
// not listed gets OK.
int SafeAnswer(int flags)
{
    switch (flags & 7) {
    case MbOkCancel:
    case MbYesNoCancel:
    case MbRetryCancel:
        return IdCancel;
    case MbAbortRetryIgnore:
        return IdAbort;
    case MbYesNo:
        return IdNo;
    default:
        return IdOk;
    }
}
