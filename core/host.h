#pragma once

#include <string>

#include "core/errors.h"

// Message-box flags and answers, with the values of the old platform so that
// flags combine as the old message boxes did (48 = OK + exclamation …).
enum MbFlags : int {
    MbOk = 0,
    MbOkCancel = 1,
    MbAbortRetryIgnore = 2,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbRetryCancel = 5,
    MbIconStop = 16,
    MbIconQuestion = 32,
    MbIconExclamation = 48,
    MbIconInformation = 64,
};

enum MbAnswer : int {
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7,
};

inline constexpr const char* kAppTitle = "Velmora";
// The caption of the main window (followed by the layout's path) and the
// about box: the program's name, and no platform it might not run on.
inline constexpr const char* kWindowTitle = "Velmora";

// Everything the engine needs of the user interface. The Qt program, the
// command-line program and the tests each provide one.
class Host {
  public:
    virtual ~Host() = default;
    virtual void Beep() = 0;
    // Shows a message box; returns one of MbAnswer.
    virtual int MessageBox(const std::string& text, int flags = MbIconExclamation,
                           const std::string& title = kAppTitle) = 0;
    virtual void Busy(bool on) = 0;
    virtual void PumpEvents() = 0;
    virtual void SetStatus(const std::string& text) = 0;
    // Reports a failure: a beep and a message box with the file it concerns
    // and the system text ("/data/A.LYT: Permission denied"; the text alone when
    // no file is known). The command-line program prints the same on standard error.
    virtual void ReportError(const ErrorReport& error);
};

// What a failure's message says: the file, when known, and the system text.
std::string ErrorMessageText(const ErrorReport& error);

// Beep, then a message box: the form of every validation and error message.
int ReportMessage(Host& host, const std::string& text, int flags = MbIconExclamation,
                  const std::string& title = kAppTitle);

// Reports the failure being handled (only inside a catch block) through the
// one mapping of core/errors.h; `file` names the file when the error names none.
void ReportCurrentError(Host& host, const std::string& file = {});

// The hourglass for the whole screen, restored on every exit path.
class BusyGuard {
  public:
    explicit BusyGuard(Host& host) : host_(host) { host_.Busy(true); }
    ~BusyGuard() { host_.Busy(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    Host& host_;
};
