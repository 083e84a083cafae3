#include "layoutwin/layout_export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/errors.h"
#include "core/numtext.h"
#include "draw/layout_svg.h"
#include "exchange/dxf_export.h"
#include "exchange/exchange_layout.h"

void ExportLayout(const Store& store, Host& host, UiDialogs& dialogs, const AnalysisFigures* figures)
{
    namespace fs = std::filesystem;
    std::string target;
    std::string kind;
    for (;;) {
        FileDialogRequest request;
        request.save = true;
        request.title = "Export Layout";
        request.filter = "CAD Drawing (*.dxf)|*.dxf|SVG Drawing (*.svg)|*.svg";
        request.defaultExt = "dxf";
        request.initialDir =
            store.LayoutFile.empty() ? store.DataDir : fs::path(store.LayoutFile).parent_path().string();
        request.fileName = store.LayoutFile.empty() ? "*.dxf" : fs::path(store.LayoutFile).stem().string() + ".dxf";
        const std::optional<std::string> chosen = dialogs.ChooseFile(request);
        if (!chosen)
            return;
        target = *chosen;
        kind = ToUpper(fs::path(target).extension().string());
        if (kind != ".DXF" && kind != ".SVG") {
            ReportMessage(host, "Export Layout writes a file ending in .dxf (a CAD drawing) or .svg (a scale drawing)");
            continue;
        }
        std::error_code ec;
        if (!fs::exists(target, ec))
            break;
        if (ReportMessage(host, "File Exists, Overwrite?", MbYesNo | MbIconStop) == IdYes)
            break;
    }

    BusyGuard busy(host);
    try {
        const ExchangeLayout drawing = ExchangeLayoutOf(store, figures);
        if (kind == ".DXF")
            WriteLayoutDxf(drawing, target);
        else
            WriteLayoutSvg(drawing, target);
    } catch (...) {
        // The old file, if any, is as it was.
        ReportCurrentError(host, target);
    }
}
