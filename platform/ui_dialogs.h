#pragma once

#include <optional>
#include <string>

// The common dialogs of the window side: choosing a file, a printer font and the
// printer. The engine never asks for these; only windows do, so they stand apart
// from the engine's Host. The header holds no Qt, so the tests' scripted host
// answers them as well.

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

class UiDialogs {
  public:
    virtual ~UiDialogs() = default;
    // An empty result means the user cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& current) = 0;
    virtual bool PrinterSetup() = 0;
};
