#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui_dialogs.h"

class Host;

// The file an export writes and its kind: the name's ending in capitals (".CSV").
struct ExportTarget {
    std::string path;
    std::string kind;
};

// Asks for the file of an export until the user names one ending in one of
// `kinds` (".CSV", …) or cancels (empty). Another ending is answered with
// `wrongKind` and asked again; an existing file is replaced only when the user
// says so to "File Exists, Overwrite?" (No asks again).
std::optional<ExportTarget> ChooseExportTarget(Host& host, UiDialogs& dialogs, const FileDialogRequest& request,
                                               const std::vector<std::string>& kinds, const std::string& wrongKind);
