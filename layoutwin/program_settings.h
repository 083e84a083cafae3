#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/program_conf.h"
#include "platform/program_paths.h"

class Host;
class QWidget;
class UiDialogs;
struct PrinterChoice;
struct PrintMemory;
struct Store;

// The program's own settings: VELMORA.INI in the user's configuration folder
// (made from the bundled default at the first start), velmora.conf beside it,
// and what velmora.conf keeps: the recent layouts of the File menu and the
// print dialog's last choices.
class ProgramSettings {
  public:
    // `recentChanged`: the recent layouts are others now (the File menu shows them).
    ProgramSettings(Store& store, Host& host, const ProgramPaths& paths, std::function<void()> recentChanged);
    ~ProgramSettings();

    // The program's VELMORA.INI, made from the bundled default at the first
    // start; false when it could not be read (reported). A configuration
    // folder that cannot be made, and a first start's copy of the samples that
    // cannot be made, are reported once with the system's reason; while the
    // bundled folder stands in for that copy, each start tries again.
    bool ReadSettingsFile();
    // Writes the program's VELMORA.INI (at exit); false when that failed
    // (reported). Nothing is written, or said again, while the configuration
    // folder cannot be made.
    bool WriteSettingsFile();
    // velmora.conf; one that cannot be read is reported and left as it is for
    // the whole run.
    void ReadConf();
    // The settings kept beside VELMORA.INI; SaveConf writes them at once
    // (reported on failure), unless the file could not be read at start-up.
    ProgramConf& Conf() { return conf_; }
    void SaveConf();

    std::vector<std::string> RecentLayouts() const;
    // A layout opened or saved under `path` heads the recent list.
    void RememberLayout(const std::string& path);
    // A recent layout that is gone leaves the list.
    void ForgetLayout(const std::string& path);

    // The print dialog with the ticks and sub-heading of its last Print,
    // which velmora.conf keeps for the next run; what it printed (PrintedText).
    std::string Print(UiDialogs& dialogs, const PrinterChoice& printer, QWidget* parent);

  private:
    // Makes the configuration folder unless it was made already; `report`
    // says why it cannot be made.
    bool MakeConfigDir(bool report);
    void RetryUserCopyOfSamples(const std::string& bundled);

    Store& store_;
    Host& host_;
    ProgramPaths paths_;
    std::function<void()> recentChanged_;
    ProgramConf conf_;
    bool confUsable_ = false;
    bool configDirMade_ = false;
    // The print dialog's choices for the rest of the session.
    std::unique_ptr<PrintMemory> printMemory_;
};
