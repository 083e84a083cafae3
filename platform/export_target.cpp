/*
 * Runs the file chooser in a loop, checking the ending before asking about overwriting; the file
 * itself is neither opened nor changed here.
 */
#include "platform/export_target.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/host.h"
#include "core/numtext.h"

std::optional<ExportTarget> ChooseExportTarget(Host& host, UiDialogs& dialogs, const FileDialogRequest& request,
                                               const std::vector<std::string>& kinds, const std::string& wrongKind)
{
    namespace fs = std::filesystem;
    for (;;) {
        const std::optional<std::string> chosen = dialogs.ChooseFile(request);
        if (!chosen)
            return std::nullopt;
        // The dot stays and only the last ending counts: "plan.old.csv" gives ".CSV", so `kinds`
        // must hold dotted capitals.
        ExportTarget target{*chosen, ToUpper(fs::path(*chosen).extension().string())};
        if (std::find(kinds.begin(), kinds.end(), target.kind) == kinds.end()) {
            ReportMessage(host, wrongKind);
            continue;
        }
        // With `ec`, a failed lookup gives false instead of throwing.
        std::error_code ec;
        if (!fs::exists(target.path, ec))
            return target;
        if (ReportMessage(host, "File Exists, Overwrite?", MbYesNo | MbIconStop) == IdYes)
            return target;
    }
}
