#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis_result.h"
#include "core/array2d.h"
#include "core/fixed_text.h"
#include "core/layout.h"
#include "core/slot.h"
#include "core/units.h"

// The program's value of pi and its multiples. Every angle conversion uses them,
// so that 360 degrees converted to radians and back gives 360.
inline constexpr float PiValue = 3.141516f;
inline constexpr float HalfPi = 1.570758f;
inline constexpr float ThreeHalvesPi = 4.712274f;
inline constexpr float TwoPi = 6.283032f;

// The data file and record behind one line of a sprinkler list.
struct ListEntry {
    FixedText<12> DataFile;
    std::int16_t RecordNo = 0;
    bool operator==(const ListEntry&) const = default;
};

// The display texts of one palette slot's list (Cmb_Sprs(k)) and its selection.
struct SprinklerList {
    std::vector<std::string> Items;
    int Selected = -1;
    bool operator==(const SprinklerList&) const = default;
};

struct SlotInfo {
    float StartAngle = 0;
    float EndAngle = 0;
    float FarX = 0;
    float FarY = 0;
    float SlotTurn = 0;
    float Radius = 0;
    float ListIndexField = -1;
};

// The palette: the six slots, their lists and the sprinklers loaded into them.
struct Palette {
    // Indexed by SlotIndex; ListEntries by SlotNumber.
    std::array<SprinklerList, kSlotCount> SprinklerLists; // Cmb_Sprs(0..5)
    Array2D<ListEntry> ListEntries;                       // (slot 0..5, line 0..ListSize)
    std::int16_t ListSize = 0;
    std::array<SlotInfo, kSlotCount> Slots;
};

// The program's settings: the units in force, the data directory and the
// options kept in the settings file.
struct ProgramOptions {
    UnitTable Units;
    bool MetricMode = false;
    std::string SettingsReserved; // the opaque first line of the settings file
    std::string DataDrive;
    std::string DataDir;
    // The data directory the six lists were read from or chosen in (empty for
    // none): a data directory's settings are written only from its own lists.
    std::string ListsDir;
    // Directories whose settings file could not be read; the program keeps
    // those files as they are.
    std::vector<std::string> UnreadableSettingsDirs;
    // Data directories whose settings file the user cannot write and has been
    // told that changed lists are not kept there.
    std::vector<std::string> UnwritableSettingsDirs;
    // What the lists, units, font and outside placement were when the lists
    // were read (DataDirSettingsKey): a directory the user cannot write is
    // left alone while they are still so.
    std::string DataDirSettingsAsRead;
    std::string PrinterFontName;
    std::int16_t PrinterFontSize = 10;
    bool OutsidePlacement = false;
    bool AutoRotate = false;
    std::int16_t RotationStep = 15;
};

// All program-wide data, one instance for the whole run, by what each part
// is: the layout being edited (`Layout`), the results of its last analysis
// (`AnalysisResult`, derived from the layout and never written back into
// it), the palette and the program's settings. The main window keeps its own
// state (mode, current tool, status text, zoom) apart from the store.
struct Store : Layout, AnalysisResult, Palette, ProgramOptions {
    Store();

    const ::Layout& LayoutValue() const { return *this; }
    ::Layout& LayoutValue() { return *this; }
    const AnalysisResult& Results() const { return *this; }
    AnalysisResult& Results() { return *this; }
    const ::Palette& PaletteValue() const { return *this; }
    const ProgramOptions& Options() const { return *this; }

    // The file of the layout being edited.
    bool LayoutSaved = false;
    std::string LayoutFile;
};

// The arc of a head in whole degrees: |EndAngle - StartAngle| × 180 / PiValue, rounded.
int HeadArcDegrees(const PlacedHead& head);
// AppRate reallocated for the current grid size, every point -1, Rates the
// same, and not raised for printing.
void ResetAppRate(Store& store);

// Puts a unit system in force: MetricMode, the unit table, and the units of
// the open layout, which is shown and saved in them.
void UseUnitSystem(Store& store, bool metric);
