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

  private:
    int code_;
    std::string detail_;
};
