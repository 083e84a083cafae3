/*
 * Asks for a target file, turns the store's layout into an exchange drawing and writes it in the
 * format chosen.
 */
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
#include "platform/export_target.h"

void ExportLayout(const Store& store, Host& host, UiDialogs& dialogs, const AnalysisFigures* figures)
{
    namespace fs = std::filesystem;
    FileDialogRequest request;
    request.save = true;
    request.title = "Export Layout";
    request.filter = "CAD Drawing (*.dxf)|*.dxf|SVG Drawing (*.svg)|*.svg";
    request.defaultExt = "dxf";
    // A layout saved as /jobs/park.lyt starts the dialog in /jobs with park.dxf. One without a
    // file starts in the data directory with the pattern *.dxf.
    request.initialDir = store.LayoutFile.empty() ? store.DataDir : fs::path(store.LayoutFile).parent_path().string();
    request.fileName = store.LayoutFile.empty() ? "*.dxf" : fs::path(store.LayoutFile).stem().string() + ".dxf";
    const std::optional<ExportTarget> chosen =
        ChooseExportTarget(host, dialogs, request, {".DXF", ".SVG"},
                           "Export Layout writes a file ending in .dxf (a CAD drawing) or .svg (a scale drawing)");
    if (!chosen)
        return;
    const std::string& target = chosen->path;

    // Begins after the dialog has closed, so the busy state covers only the work.
    BusyGuard busy(host);
    try {
        // Built inside the try, so a failure to form the drawing is reported against the target
        // just like a failed write.
        const ExchangeLayout drawing = ExchangeLayoutOf(store, figures);
        if (chosen->kind == ".DXF")
            WriteLayoutDxf(drawing, target);
        else
            WriteLayoutSvg(drawing, target);
    } catch (...) {
        // The old file, if any, is as it was.
        ReportCurrentError(host, target);
    }
}
