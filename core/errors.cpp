#include "core/errors.h"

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
