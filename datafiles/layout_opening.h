#pragma once

#include <optional>
#include <string>

#include "core/host.h"
#include "core/store.h"

// Opening a layout in a data directory. The window's Open, the program's
// command line and velmora-cli's analyze and report all go this one way:
//   the whole layout file is read (a damaged file changes nothing);
//   the units it is to be shown in are chosen (a cancel changes nothing,
//   not even the data directory);
//   unless it is the data directory already, the data directory becomes
//   `directory` with its settings, and the slots load the sprinklers of its lists;
//   the chosen units are put in force;
//   the layout is applied to the store, its point size kept as the editing one.
// What the callers do differently at these points is a LayoutOpener.

// The units a layout is to be shown in: Metric, or the units in force once
// its directory is read where Metric is empty; Cancelled opens nothing.
struct LayoutUnitsChoice {
    bool Cancelled = false;
    std::optional<bool> Metric;
};

// How reading the new data directory's settings went.
enum class DirectoryRead {
    ListsRead, // the directory's settings (or its empty lists) are in the store
    ListsKept, // the directory is the data directory, the lists shown stay
    Failed,    // the open stops (reported)
};

class LayoutOpener {
  public:
    virtual ~LayoutOpener() = default;
    // The layout at `path` could not be read: called while its error is the
    // current exception (ReportCurrentError, core/host.h).
    virtual void ReadFailed(const std::string& path) = 0;
    // `recorded`: the units the layout records (none in a layout that records
    // none); `directory`: the one it opens in (UnitsAfterOpeningFrom).
    virtual LayoutUnitsChoice ChooseUnits(const std::string& path, std::optional<bool> recorded,
                                          const std::string& directory) = 0;
    // Before the data directory changes to another one.
    virtual void LeavingDirectory() {}
    // Reads the settings of `directory`, the new data directory; `unitsKnown`
    // when the layout's units are chosen already, whatever the settings say.
    virtual DirectoryRead ReadDirectory(const std::string& directory, bool unitsKnown) = 0;
    // The directory's lists are in the store: the slots load their sprinklers.
    virtual void LoadSlots() {}
    // Puts the chosen units in force.
    virtual void UseUnits(bool metric) = 0;
    // Just before the layout replaces the one in the store.
    virtual void ReplacingLayout() {}
};

enum class LayoutOpenResult { Opened, Unreadable, Cancelled, DirectoryFailed };

// Opens the layout at `path` in `directory` as described above.
LayoutOpenResult OpenLayoutInDirectory(Store& store, Host& host, const std::string& path, const std::string& directory,
                                       LayoutOpener& opener);

// The unit system in force once a layout from `directory` is open: that of
// the directory's settings, or the present one where the directory is the data
// directory already or its settings cannot be read (a missing or damaged file
// changes no units).
bool UnitsAfterOpeningFrom(const Store& store, const std::string& directory);
