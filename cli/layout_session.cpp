#include "cli/layout_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QString>
#include <QtGlobal>

#include "cli/arguments.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/units.h"
#include "datafiles/layout_opening.h"
#include "datafiles/program_conf.h"
#include "datafiles/settings_file.h"
#include "datafiles/sprinkler_source.h"
#include "files/atomic_file.h"
#include "files/dir_listing.h"

namespace {

// Qt's own remarks (a missing runtime directory and the like) are not the
// program's messages; standard error carries only those.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "velmora-cli: %s\n", text.toLocal8Bit().constData());
}

} // namespace

// The program's own settings folder, where the window keeps VELMORA.INI.
std::string ProgramConfigDir()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return JoinPath(config, "velmora");
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return {};
    return JoinPath(JoinPath(home, ".config"), "velmora");
}

// The data directory finds its files ignoring case: FULL1.DT1 and full1.dt1
// side by side would leave a later run reading either.
bool SameNameInOneFolder(const std::string& a, const std::string& b)
{
    const std::filesystem::path pa(a);
    const std::filesystem::path pb(b);
    return ToUpper(pa.filename().string()) == ToUpper(pb.filename().string()) &&
           SameDirectoryName(pa.has_parent_path() ? pa.parent_path().string() : ".",
                             pb.has_parent_path() ? pb.parent_path().string() : ".", UncanonicalName::NotSame);
}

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
            UseUnitSystem(store, false);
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
        void UseUnits(bool metric) override { UseUnitSystem(store_, metric); }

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

std::vector<std::string> FilesTheRunReads(const Store& store, const std::string& layout)
{
    std::vector<std::string> files{layout};
    if (!store.DataDir.empty()) {
        files.push_back(
            FindFile(store.DataDir, kSettingsFileName).value_or(JoinPath(store.DataDir, kSettingsFileName)));
        const DataDirSource source(store.DataDir);
        auto add = [&](const std::string& name) {
            if (!name.empty())
                files.push_back(source.PathOf(name));
        };
        for (const PlacedHead& head : store.Heads)
            add(head.DataFile.Trimmed());
        for (Slot slot : kAllSlots) {
            const int n = SlotNumber(slot);
            const std::size_t items = store.SprinklerLists[SlotIndex(slot)].Items.size();
            for (int i = 0; i < static_cast<int>(items); ++i)
                if (store.ListEntries.InBounds(n, i))
                    add(store.ListEntries(n, i).DataFile.Trimmed());
        }
    }
    const std::string config = ProgramConfigDir();
    if (!config.empty()) {
        files.push_back(JoinPath(config, kSettingsFileName));
        files.push_back(JoinPath(config, kProgramConfFileName));
    }
    return files;
}

bool OutputsSpareTheInputs(CliHost& host, const std::vector<std::string>& outputs, const std::vector<std::string>& read)
{
    for (const std::string& output : outputs) {
        if (output.empty())
            continue;
        for (const std::string& input : read) {
            if (!SameFile(output, input) && !SameNameInOneFolder(output, input))
                continue;
            host.Note(output == input ? output + " is read by this run; give another file"
                                      : output + " is " + input + ", which this run reads; give another file");
            return false;
        }
    }
    return true;
}
