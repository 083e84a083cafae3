/*
 * Turns exceptions into error reports made of a code, a system text, a detail and a file.
 * ErrorReportOf does the mapping for a known exception, while CurrentErrorReport does it for
 * whatever is being handled. RethrowInFile lets the error travel on instead, with the file
 * attached. The last two rethrow the current exception to learn its type, so they must be called
 * while one is being handled; otherwise the bare throw ends the program.
 */
#include "core/errors.h"

#include <new>
#include <utility>

namespace {

// The system texts, in one table so that every message names an error the same way.
constexpr std::pair<int, const char*> kErrorTexts[] = {
    {ErrIllegalFunctionCall, "Illegal function call"},
    {ErrOverflow, "Overflow"},
    {ErrOutOfMemory, "Out of memory"},
    {ErrSubscriptOutOfRange, "Subscript out of range"},
    {ErrDivisionByZero, "Division by zero"},
    {ErrTypeMismatch, "Type mismatch"},
    {ErrBadFileName, "Bad file name or number"},
    {ErrFileNotFound, "File not found"},
    {ErrBadFileMode, "Bad file mode"},
    {ErrFileAlreadyOpen, "File already open"},
    {ErrDeviceIO, "Device I/O error"},
    {ErrFileAlreadyExists, "File already exists"},
    {ErrBadRecordLength, "Bad record length"},
    {ErrDiskFull, "Disk full"},
    {ErrInputPastEnd, "Input past end of file"},
    {ErrBadRecordNumber, "Bad record number"},
    {ErrPermissionDenied, "Permission denied"},
    {ErrPathFileAccess, "Path/File access error"},
    {ErrPathNotFound, "Path not found"},
    {ErrInvalidPropertyValue, "Invalid property value"},
    {ErrPrinterError, "Printer error"},
    {ErrCancel, "Cancel was selected."},
};

} // namespace

std::string ErrorText(int code)
{
    for (const auto& [c, text] : kErrorTexts)
        if (c == code)
            return text;
    return "Application-defined or object-defined error";
}

ErrorReport ErrorReportOf(const std::exception& e, const std::string& file)
{
    ErrorReport report;
    report.File = file;
    if (const auto* v = dynamic_cast<const VelmoraError*>(&e)) {
        report.Code = v->Code();
        report.Detail = v->Detail();
        // A file named by the error itself takes precedence; the caller's file is only the
        // fallback.
        if (!v->File().empty())
            report.File = v->File();
    } else {
        // Exceptions from outside the program have no code, so running out of memory gets its own
        // and the rest share ErrIllegalFunctionCall.
        report.Code = dynamic_cast<const std::bad_alloc*>(&e) ? ErrOutOfMemory : ErrIllegalFunctionCall;
        report.Detail = e.what();
    }
    report.Text = ErrorText(report.Code);
    return report;
}

ErrorReport CurrentErrorReport(const std::string& file)
{
    try {
        throw;
    } catch (const std::exception& e) {
        return ErrorReportOf(e, file);
    } catch (...) {
        ErrorReport report;
        report.Code = ErrIllegalFunctionCall;
        report.Text = ErrorText(report.Code);
        report.File = file;
        return report;
    }
}

void RethrowInFile(const std::string& file)
{
    try {
        throw;
    } catch (VelmoraError& e) {
        e.SetFile(file);
        // Caught by reference and rethrown bare, the same object travels on with its type and the
        // file just set.
        throw;
    } catch (...) {
        const ErrorReport report = CurrentErrorReport(file);
        VelmoraError error(report.Code, report.Detail);
        error.SetFile(file);
        throw error;
    }
}
