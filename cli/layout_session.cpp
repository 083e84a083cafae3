#include "cli/layout_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QString>
#include <QtGlobal>

#include "cli/arguments.h"
#include "core/errors.h"
#include "core/units.h"
#include "datafiles/layout_opening.h"
#include "datafiles/settings_file.h"

namespace {

// Qt's own remarks (a missing runtime directory and the like) are not the
// program's messages; standard error carries only those.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "velmora-cli: %s\n", text.toLocal8Bit().constData());
}

} // namespace

// The data directory's settings choose the unit system, as opening a layout
// from that directory does, and the directory is the data directory whatever
// its file holds. A directory without a settings file is accepted as it is
// (the window would ask; nobody is here to answer, and the layout is read
// whatever the answer). A damaged file decides nothing: with --units that is
// only a warning, without it the program cannot tell the units and fails.
bool ReadDataDirectory(Store& store, CliHost& host, const std::string& dir, bool unitsGiven)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        host.ReportError(ErrorReport{ErrPathNotFound, ErrorText(ErrPathNotFound), dir, {}});
        return false;
    }
    store.DataDir = dir;
    try {
        const SettingsData data = ReadSettingsFile(dir);
        ApplyDataDirSettings(store, data, dir);
        // A selection outside its list only clears that slot's selection,
        // which nothing here uses.
        if (!data.BadSelections.empty())
            host.Note("warning: " + data.Path + ": " + ErrorText(ErrInvalidPropertyValue));
        return true;
    } catch (const VelmoraError& e) {
        const ErrorReport error = ErrorReportOf(e);
        if (error.Code == ErrFileNotFound) {
            AcceptDirectoryWithoutSettings(store, dir);
            store.MetricMode = false;
            LoadEnglishUnits(store.Units);
            return true;
        }
        if (unitsGiven) {
            host.Note("warning: " + error.File + ": " + error.Text + "; its settings are not used");
            return true;
        }
        host.ReportError(error);
        return false;
    }
}

GuiSession::GuiSession()
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietQtMessages);
    app_.emplace(argc_, argv_);
}

bool LoadLayoutForAnalysis(Store& store, CliHost& host, const std::string& dataDir, std::optional<bool> metric,
                           const std::string& layout, std::optional<int> scArea)
{
    // The units --units gives, else those the layout records, decide; then a
    // damaged settings file decides nothing.
    class CliLayoutOpener : public LayoutOpener {
      public:
        CliLayoutOpener(Store& store, CliHost& host, std::optional<bool> metric)
            : store_(store), host_(host), metric_(metric)
        {
        }
        void ReadFailed(const std::string&) override { ReportCurrentError(host_, std::string()); }
        LayoutUnitsChoice ChooseUnits(const std::string&, std::optional<bool> recorded, const std::string&) override
        {
            return {.Cancelled = false, .Metric = metric_ ? metric_ : recorded};
        }
        DirectoryRead ReadDirectory(const std::string& directory, bool unitsKnown) override
        {
            return ReadDataDirectory(store_, host_, directory, unitsKnown) ? DirectoryRead::ListsRead
                                                                           : DirectoryRead::Failed;
        }
        void UseUnits(bool metric) override
        {
            store_.MetricMode = metric;
            if (metric)
                LoadMetricUnits(store_.Units);
            else
                LoadEnglishUnits(store_.Units);
        }

      private:
        Store& store_;
        CliHost& host_;
        std::optional<bool> metric_;
    };
    CliLayoutOpener opener(store, host, metric);
    if (OpenLayoutInDirectory(store, host, layout, dataDir, opener) != LayoutOpenResult::Opened)
        return false;
    const long fieldPoints = static_cast<long>(store.GridWidth) * store.GridHeight;
    if (scArea && *scArea > fieldPoints)
        throw UsageError("--sc must be at most " + std::to_string(fieldPoints) + ", the layout's " +
                         std::to_string(store.GridWidth) + " x " + std::to_string(store.GridHeight) + " grid units");
    return true;
}
