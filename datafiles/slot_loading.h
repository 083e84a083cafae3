#pragma once

#include <optional>
#include <string>

#include "core/host.h"
#include "core/profile_record.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/sprinkler_source.h"

// Loading the selected sprinkler of a palette slot: its throw radius, the
// strip extents and the part circle's arc, taken from the data-grid file or
// library record behind the selected line of the slot's list.

// The radius a data grid gives a head of `slot`, in the active length unit:
// the larger of its columns and rows for the quarter circle, half the columns
// for the half circle, half the larger size for the other slots (halves go to
// the even whole number), times the grid spacing, in metres for an English
// file in Metric mode.
float GridSlotRadius(const SprinklerGrid& grid, Slot slot, bool metricMode);

// The radius a library record gives any slot: its throw radius, in metres for
// an English record (type " 1" or " 4") in Metric mode.
float ProfileSlotRadius(const ProfileRecord& record, bool metricMode);

// The strip extents of a data grid around its head, in the active length
// unit: StartAngle and EndAngle the near edges across and down, FarX and FarY
// the far ones.
struct StripExtents {
    float StartAngle = 0;
    float EndAngle = 0;
    float FarX = 0;
    float FarY = 0;
};
StripExtents GridStripExtents(const SprinklerGrid& grid, bool metricMode);

// The status text naming the sprinkler of a list line: for a line of more than
// 47 characters its name (characters 1 to 27) and nozzle (28 to 47), each
// trimmed, two blanks apart; otherwise "".
std::string SlotStatusText(const std::string& line);

// What the part circle's arc starts again as.
enum class PartCircleReset {
    // Before any list selection: the quarter from -π to -π/2.
    Unselected,
    // For a new list selection: its end at -2π; its start is the sprinkler's arc.
    Selected,
};
// Resets the circle arcs of every slot: quarter -1.5π..-2π, half -π..-2π,
// full 0..2π, the part circle as `part` says, and no turn for every slot but
// the full circle.
void ResetSlotArcs(Store& store, PartCircleReset part);

// What the palette shows once a slot's sprinkler is loaded.
struct SlotLoad {
    bool Loaded = false;      // a line is selected and its sprinkler was read
    bool FromLibrary = false; // a library record (the part circle's arc can then be changed)
    std::string ArcText;      // the record's arc as stored (library records only)
};

// Loads the sprinkler of the selected line of the slot's list
// (store.SprinklerLists[SlotIndex(slot)].Selected) from `source`. Without a selected line
// the slot has none (ListIndexField -1) and nothing else changes.
// The file is read before anything changes: a failure (missing file, a record
// beyond the end, a file that is not a data grid) is reported through the
// host, and the list returns to the line the slot had loaded before (or to
// none, and then radius 0), with that line's radius and extents, so that new
// heads never mix one sprinkler's file with another's radius. A name the
// search would not list is refused as a bad file name (52).
SlotLoad LoadSlotSprinkler(Store& store, Host& host, SprinklerSource& source, Slot slot);
// The same over the files of DataDir.
SlotLoad LoadSlotSprinkler(Store& store, Host& host, Slot slot);

// No slot holds a loaded line any more (the selections stay): what the slots
// hold was loaded for other units, and a reload that fails must leave the
// slot empty rather than with a radius in those units.
void ForgetLoadedSprinklers(Store& store);
