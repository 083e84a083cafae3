#pragma once

#include <optional>
#include <string>

// Message-box flags and answers, with the values of the old platform so that
// the behaviour tables can be followed literally (48 = OK + exclamation …).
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

struct FileDialogRequest {
    bool save = false; // save dialog, otherwise open
    std::string title;
    std::string filter;     // "Layout Files (*.lyt)|*.lyt"
    std::string defaultExt; // "lyt"
    std::string initialDir;
    std::string fileName; // "*.lyt" or a preset name
    int helpContext = 0;  // 0: no Help button
};

struct FontChoice {
    std::string name;
    float size = 0;
};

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
    // Common dialogs; an empty result means the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& current) = 0;
    virtual bool PrinterSetup() = 0;
};

// Beep, then a message box: the form of every validation and error message.
int ReportMessage(Host& host, const std::string& text, int flags = MbIconExclamation,
                  const std::string& title = kAppTitle);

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
