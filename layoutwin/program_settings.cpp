#include "layoutwin/program_settings.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <system_error>

#include "core/errors.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/program_conf.h"
#include "datafiles/settings_file.h"
#include "dialogs/print_frm.h"
#include "draw/qt_text.h"
#include "files/atomic_file.h"
#include "files/dir_listing.h"
#include "platform/printer_choice.h"

namespace {

namespace fs = std::filesystem;

// The user's own copy of the bundled samples, so that the first data
// directory is one the user may write into (the install's is read-only). A
// copy that exists already is kept as it is. Raises VelmoraError naming the
// copy, with the system's reason, when it cannot be made; nothing of it is
// left then.
void MakeUserCopyOfSamples(const std::string& bundled, const std::string& copy)
{
    std::error_code ec;
    if (fs::is_directory(copy, ec))
        return;
    // Built beside the target and renamed into place: a half-made copy is never taken for one.
    const std::string part = copy + ".part";
    fs::remove_all(part, ec);
    ec.clear();
    fs::create_directories(part, ec);
    if (!ec) {
        for (const fs::directory_entry& entry : fs::directory_iterator(bundled, ec)) {
            if (entry.is_regular_file(ec))
                fs::copy_file(entry.path(), fs::path(part) / entry.path().filename(), ec);
            if (ec)
                break;
        }
    }
    if (!ec)
        fs::rename(part, copy, ec);
    if (!ec)
        return;
    const int err = ec.value();
    fs::remove_all(part, ec);
    VelmoraError failed(WriteErrorCodeOf(err), "copy of the samples");
    failed.SetFile(copy);
    throw failed;
}

// The print dialog's boxes (Chk_Prnt index) under the report names of
// velmora-cli report --reports.
constexpr std::pair<std::size_t, const char*> kPrintBoxNames[] = {
    {1, "list"}, {4, "layout"}, {3, "grid"}, {2, "densogram"}};

// The print dialog's ticks and sub-heading as velmora.conf keeps them.
void LoadPrintChoices(const ProgramConf& conf, PrintMemory& memory)
{
    const std::string reports = "," + conf.Get("print.reports").value_or("") + ",";
    for (const auto& [box, name] : kPrintBoxNames)
        memory.Ticked[box] = reports.find("," + std::string(name) + ",") != std::string::npos;
    memory.Ticked[0] = conf.Get("print.identify-heads") == "1";
    memory.Heading = conf.Get("print.heading").value_or("");
}

void StorePrintChoices(ProgramConf& conf, const PrintMemory& memory)
{
    std::string reports;
    for (const auto& [box, name] : kPrintBoxNames)
        if (memory.Ticked[box])
            reports += (reports.empty() ? "" : ",") + std::string(name);
    conf.Set("print.reports", reports);
    conf.Set("print.identify-heads", memory.Ticked[0] ? "1" : "0");
    conf.Set("print.heading", memory.Heading);
}

} // namespace

ProgramSettings::ProgramSettings(Store& store, Host& host, const ProgramPaths& paths,
                                 std::function<void()> recentChanged)
    : store_(store), host_(host), paths_(paths), recentChanged_(std::move(recentChanged))
{
}

ProgramSettings::~ProgramSettings() = default;

bool ProgramSettings::MakeConfigDir(bool report)
{
    if (configDirMade_)
        return true;
    const std::string configDir = ToPathText(paths_.configDir);
    try {
        MakeDirectories(configDir);
        configDirMade_ = true;
    } catch (...) {
        if (report)
            ReportMessage(host_, ErrorMessageText(CurrentErrorReport(configDir)) +
                                     "\nThe settings of this session cannot be kept.");
    }
    return configDirMade_;
}

bool ProgramSettings::ReadSettingsFile()
{
    const std::string configDir = ToPathText(paths_.configDir);
    // Said once, with the system's reason; later writes of this session stay silent.
    MakeConfigDir(true);
    const std::string bundled = ToPathText(paths_.samplesDir);
    // Anything of that name (a folder too) is read there, and reported when it is no settings file.
    if (FindEntry(configDir, kSettingsFileName) || !FindFile(bundled, kSettingsFileName)) {
        if (!ReadStartupSettings(store_, host_, configDir))
            return false;
        RetryUserCopyOfSamples(bundled);
        return true;
    }

    // The first start: the bundled settings, with the user's copy of the samples as the data directory.
    if (!ReadStartupSettings(store_, host_, bundled))
        return false;
    const std::string copy = ToPathText(paths_.UserSamplesDir());
    try {
        MakeUserCopyOfSamples(bundled, copy);
        store_.DataDir = copy;
    } catch (...) {
        // The bundled folder serves this session; each later start tries again.
        ReportMessage(host_, ErrorMessageText(CurrentErrorReport(copy)) + "\nThe samples could not be copied there; " +
                                 bundled +
                                 " is the data directory for now, and the copy is tried again at the next start.");
        store_.DataDir = bundled;
    }
    store_.DataDrive = DataDriveOf(store_.DataDir);
    // The bundled lists are the lists of that copy.
    store_.ListsDir = store_.DataDir;
    if (configDirMade_)
        WriteSettings(store_, host_, configDir);
    return true;
}

void ProgramSettings::RetryUserCopyOfSamples(const std::string& bundled)
{
    // Only while the bundled folder stands in for a copy that could not be
    // made: its lists are the shown ones, and there is no copy yet.
    const std::string copy = ToPathText(paths_.UserSamplesDir());
    std::error_code ec;
    if (!SameDirectoryName(store_.DataDir, bundled, UncanonicalName::NotSame) || !ListsBelongTo(store_, bundled) ||
        fs::exists(copy, ec))
        return;
    try {
        MakeUserCopyOfSamples(bundled, copy);
    } catch (...) {
        return; // said when it first failed
    }
    store_.DataDir = copy;
    store_.DataDrive = DataDriveOf(store_.DataDir);
    store_.ListsDir = store_.DataDir;
    // Kept at once, as the first start keeps it.
    if (configDirMade_)
        WriteSettings(store_, host_, ToPathText(paths_.configDir));
}

bool ProgramSettings::WriteSettingsFile()
{
    // A folder that could not be made was reported at start-up.
    if (!MakeConfigDir(false))
        return true;
    return WriteSettings(store_, host_, ToPathText(paths_.configDir));
}

void ProgramSettings::ReadConf()
{
    const std::string path = ToPathText(paths_.configDir + "/" + kProgramConfFileName);
    if (!MakeConfigDir(false)) {
        // No folder, no file: this run keeps its settings in memory (said at start-up).
        conf_ = ProgramConf();
        confUsable_ = false;
        recentChanged_();
        return;
    }
    try {
        conf_ = ::ReadProgramConf(path);
        confUsable_ = true;
    } catch (...) {
        // What could not be read is not written over: this run keeps its
        // settings in memory only.
        ReportCurrentError(host_, path);
        confUsable_ = false;
    }
    recentChanged_();
}

std::string ProgramSettings::Print(UiDialogs& dialogs, const PrinterChoice& printer, QWidget* parent)
{
    if (!printMemory_) {
        printMemory_ = std::make_unique<PrintMemory>();
        LoadPrintChoices(conf_, *printMemory_);
    }
    const auto before = std::make_pair(printMemory_->Ticked, printMemory_->Heading);
    const std::string printed = ShowPrintDialog(store_, host_, dialogs, printer, parent, printMemory_.get());
    if (std::make_pair(printMemory_->Ticked, printMemory_->Heading) != before) {
        StorePrintChoices(conf_, *printMemory_);
        SaveConf();
    }
    return printed;
}

void ProgramSettings::SaveConf()
{
    if (!confUsable_ || !MakeConfigDir(false))
        return;
    const std::string path = ToPathText(paths_.configDir + "/" + kProgramConfFileName);
    try {
        WriteProgramConf(conf_, path);
    } catch (...) {
        ReportCurrentError(host_, path);
    }
}

void ProgramSettings::RememberLayout(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const std::string before = conf_.Text();
    RememberRecentLayout(conf_, ec ? path : absolute.lexically_normal().string());
    // Saving the newest layout again changes nothing to keep.
    if (conf_.Text() == before)
        return;
    SaveConf();
    recentChanged_();
}

std::vector<std::string> ProgramSettings::RecentLayouts() const
{
    return ::RecentLayouts(conf_);
}

void ProgramSettings::ForgetLayout(const std::string& path)
{
    ForgetRecentLayout(conf_, path);
    SaveConf();
    recentChanged_();
}
