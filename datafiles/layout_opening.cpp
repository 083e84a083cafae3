#include "datafiles/layout_opening.h"

#include "core/errors.h"
#include "datafiles/layout_file.h"
#include "datafiles/settings_file.h"

namespace {

// Whether the layout's directory is the data directory already; a name that
// cannot be made canonical is read as another directory.
bool SameDirectory(const std::string& a, const std::string& b)
{
    return SameDirectoryName(a, b, UncanonicalName::NotSame);
}

} // namespace

bool UnitsAfterOpeningFrom(const Store& store, const std::string& directory)
{
    if (SameDirectory(directory, store.DataDir))
        return store.MetricMode;
    try {
        return ReadSettingsFile(directory).MetricMode;
    } catch (const VelmoraError&) {
        return store.MetricMode;
    }
}

LayoutOpenResult OpenLayoutInDirectory(Store& store, Host& host, const std::string& path, const std::string& directory,
                                       LayoutOpener& opener)
{
    // The whole file is read before anything changes: a damaged layout leaves
    // the open one, the data directory and its settings as they were.
    LayoutData layout;
    try {
        BusyGuard busy(host);
        layout = ReadLayoutFile(path);
    } catch (...) {
        opener.ReadFailed(path);
        return LayoutOpenResult::Unreadable;
    }

    // A layout drawn in the other unit system holds its lengths in those
    // units: they are chosen before anything changes.
    const LayoutUnitsChoice units = opener.ChooseUnits(path, layout.Metric, directory);
    if (units.Cancelled)
        return LayoutOpenResult::Cancelled;

    // A layout is read with the settings and lists of its own directory.
    if (!SameDirectory(directory, store.DataDir)) {
        opener.LeavingDirectory();
        switch (opener.ReadDirectory(directory, units.Metric.has_value())) {
        case DirectoryRead::Failed:
            return LayoutOpenResult::DirectoryFailed;
        case DirectoryRead::ListsRead:
            opener.LoadSlots();
            break;
        case DirectoryRead::ListsKept:
            break;
        }
    }
    if (units.Metric)
        opener.UseUnits(*units.Metric);

    BusyGuard busy(host);
    opener.ReplacingLayout();
    ApplyLayout(store, layout);
    // The point size read is the one the layout is edited and saved at.
    store.SavedCellPixels = store.CellPixels;
    return LayoutOpenResult::Opened;
}
