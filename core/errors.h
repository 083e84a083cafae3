#pragma once

#include <stdexcept>
#include <string>

// Every error the program can report has a number and a system text, kept in
// one table (errors.cpp). Operations raise VelmoraError inside and catch it at
// their own boundary, where they report it through the Host.
enum ErrorCode : int {
    ErrIllegalFunctionCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscriptOutOfRange = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrFileAlreadyOpen = 55,
    ErrDeviceIO = 57,
    ErrFileAlreadyExists = 58,
    ErrBadRecordLength = 59,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrBadRecordNumber = 63,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidPropertyValue = 380,
    ErrPrinterError = 482,
    ErrCancel = 32755,
};

// The system's text for an error code ("File not found" for 53 …); unknown
// codes give "Application-defined or object-defined error".
std::string ErrorText(int code);

class VelmoraError : public std::runtime_error {
  public:
    explicit VelmoraError(int code) : std::runtime_error(ErrorText(code)), code_(code) {}
    VelmoraError(int code, const std::string& detail)
        : std::runtime_error(ErrorText(code)), code_(code), detail_(detail)
    {
    }
    int Code() const { return code_; }
    // Where the error arose (a file name, an item number); for diagnostics only,
    // the message boxes show the system text.
    const std::string& Detail() const { return detail_; }
    // The file the failure concerns, when the operation that met it knows which
    // (a reader names the file it was reading); empty otherwise.
    const std::string& File() const { return file_; }
    // Names the file, unless a deeper operation already named one.
    void SetFile(const std::string& path)
    {
        if (file_.empty())
            file_ = path;
    }

  private:
    int code_;
    std::string detail_;
    std::string file_;
};

// What a failure is reported as.
struct ErrorReport {
    int Code = 0;
    std::string Text;   // the system's text of Code: what a message box shows
    std::string File;   // the file concerned; empty when none is known
    std::string Detail; // where it arose, for diagnostics
};

// The one mapping from a failure to its error code: a VelmoraError keeps its
// own, running out of memory is ErrOutOfMemory, anything else
// ErrIllegalFunctionCall. `file` names the file when the error names none.
ErrorReport ErrorReportOf(const std::exception& e, const std::string& file = {});
// The same for the exception being handled; only inside a catch block.
ErrorReport CurrentErrorReport(const std::string& file = {});
// Inside a catch block: raises the failure being handled again as the one
// error type, naming `file` (the boundary of a reader).
[[noreturn]] void RethrowInFile(const std::string& file);
