#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "cli/cli_host.h"
#include "core/store.h"

// What the commands that analyse a layout share: the data directory read as
// opening a layout from it reads it, and the Qt Gui session that drawing needs.

// The data directory's settings choose the unit system, as opening a layout
// from that directory does, and the directory is the data directory whatever
// its file holds. A directory without a settings file is accepted as it is
// (the window would ask; nobody is here to answer, and the layout is read
// whatever the answer). A damaged file decides nothing: with --units that is
// only a warning, without it the program cannot tell the units and fails.
bool ReadDataDirectory(Store& store, CliHost& host, const std::string& dir, bool unitsGiven);

// Everything before an analysis: the layout and the data directory read, the
// units of --units, else those the layout records, put in force (a layout
// that records none keeps the directory's), the layout applied to the store (its point size kept
// as the editing one) and --sc checked against the field. False after a
// reported failure; an --sc beyond the field is a usage error.
bool LoadLayoutForAnalysis(Store& store, CliHost& host, const std::string& dataDir, std::optional<bool> metric,
                           const std::string& layout, std::optional<int> scArea);

// Every file a run of analyze or report reads or may read once the layout is
// loaded: the layout, the data directory's VELMORA.INI, every data file its
// heads and its lists name (where the fill finds them), and the program's own
// VELMORA.INI and velmora.conf ($XDG_CONFIG_HOME/velmora).
std::vector<std::string> FilesTheRunReads(const Store& store, const std::string& layout);

// No command writes onto a file it reads, whatever name the output is given
// (a link, "./", another letter case where the volume ignores it): true when
// none of `outputs` is one of `read`, else a note names both and the answer is
// false. Empty output names are not written and pass.
bool OutputsSpareTheInputs(CliHost& host, const std::vector<std::string>& outputs,
                           const std::vector<std::string>& read);

// Text and pictures need a QGuiApplication; without a display the program
// draws offscreen.
class GuiSession {
  public:
    GuiSession();

  private:
    int argc_ = 1;
    char name_[12] = "velmora-cli";
    char* argv_[2] = {name_, nullptr};
    std::optional<QGuiApplication> app_;
};
