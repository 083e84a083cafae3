#pragma once

#include <optional>
#include <string>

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
