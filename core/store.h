#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Per-head description built by the fill for the sprinkler list report.
struct HeadSummaryEntry {
    FixedText<20> Manufacturer;
    FixedText<5> Model;
    FixedText<20> Nozzle;
    float Pressure = 0;
    float FlowRate = 0; // as the profile holds it (gpm, or m3/h for metric data)
    float Arc = 0;
    std::int16_t KindNo = 0;
    bool TestedAtLab = false;
};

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

// All program-wide data, one instance for the whole run. The layout being
// edited is its `Layout` part.
struct Store : Layout {
    Store();

    // The layout part of the store, as a value.
    const ::Layout& LayoutValue() const { return *this; }
    ::Layout& LayoutValue() { return *this; }

    // One entry per head of the last analysis, in the order of Heads.
    std::vector<HeadSummaryEntry> HeadSummary;

    // Palette slots and their lists.
    // Indexed by SlotIndex; ListEntries by SlotNumber.
    std::array<SprinklerList, kSlotCount> SprinklerLists; // Cmb_Sprs(0..5)
    Array2D<ListEntry> ListEntries;                       // (slot 0..5, line 0..ListSize)
    std::int16_t ListSize = 0;
    std::array<SlotInfo, kSlotCount> Slots;

    UnitTable Units;

    // Analysis results, derived from the layout and never written back into
    // it. Rates: the field's rates over the layout's area (x -1..GridWidth+1,
    // y -1..GridHeight+1), -1 outside; empty when no analysis holds.
    Array2D<std::int16_t> Rates;
    float MeanRate = 0;
    float MinRate = 0;
    float MaxRate = 0;
    float DistUniformity = 0;
    float ChristiansenCU = 0;
    float SchedCoeff = -1;
    std::int16_t SCWindowWidth = 0;
    std::int16_t SCWindowHeight = 0;
    std::int16_t SCWindowLeft = 0;
    std::int16_t SCWindowTop = 0;
    std::int16_t ResolutionFactor = 1;
    bool RaisedResolution = false;

    // Options kept in the settings file.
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
    std::string PrinterFontName;
    std::int16_t PrinterFontSize = 10;
    bool OutsidePlacement = false;
    bool AutoRotate = false;
    std::int16_t RotationStep = 15;

    // The file of the layout being edited. The main window keeps its own
    // state (mode, current tool, status text) apart from the store.
    bool LayoutSaved = false;
    std::string LayoutFile;
};

// The arc of a head in whole degrees: |EndAngle - StartAngle| × 180 / PiValue, rounded.
int HeadArcDegrees(const PlacedHead& head);
// AppRate reallocated for the current grid size, every point -1, Rates the
// same, and not raised for printing.
void ResetAppRate(Store& store);
