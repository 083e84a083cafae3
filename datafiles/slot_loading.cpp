/*
 * Turns the selected line of a slot's list into the radius, arc and strip extents kept in
 * store.Slots. LoadSlotSprinkler finds the line's entry, reads a library record or a data grid
 * through a SprinklerSource, has the radius and extent functions scale the figures, and writes
 * them to the slot after the read has succeeded. ListIndexField records which line those values
 * came from, and a failed load uses it to find its way back.
 */
#include "datafiles/slot_loading.h"

#include <algorithm>
#include <cstdint>

#include "core/numtext.h"
#include "core/slot_geometry.h"
#include "core/units.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"
#include "datafiles/sprinkler_search.h"

namespace {

constexpr std::size_t kLongLine = 47;
constexpr std::size_t kNameWidth = 27;

float HalfToEven(int n)
{
    // Dividing by 2.0 keeps the half for the rounding: 5 gives 2.5 and then 2, 7 gives 3.5 and
    // then 4.
    return static_cast<float>(RoundHalfEven(n / 2.0));
}

} // namespace

float GridSlotRadius(const SprinklerGrid& grid, Slot slot, bool metricMode)
{
    // With 21 columns and 31 rows a quarter circle gets 31 spacings, a half circle 10 (from 10.5)
    // and the other slots 16 (from 15.5).
    float n = static_cast<float>(std::max(grid.DataCols, grid.DataRows));
    if (slot == Slot::HalfCircle)
        n = HalfToEven(grid.DataCols);
    else if (slot != Slot::QuarterCircle)
        n = HalfToEven(std::max(grid.DataCols, grid.DataRows));
    return n * grid.DataSpacing * LengthFactorOf(grid, metricMode);
}

float ProfileSlotRadius(const ProfileRecord& record, bool metricMode)
{
    const float radius = static_cast<float>(LeadingNumber(record.ThrowRadius.Str()));
    return metricMode && IsEnglishProfile(record) ? radius * kFeetToMetres : radius;
}

StripExtents GridStripExtents(const SprinklerGrid& grid, bool metricMode)
{
    // The extents are lengths like the radius, so an English file in Metric
    // mode gives them in metres too.
    const float unit = grid.DataSpacing * LengthFactorOf(grid, metricMode);
    // HeadCol and HeadRow count from 1 and the head is the origin, so for a head inside the grid
    // the near edges are zero or negative: in column 3 of 10 the strip runs from -2 to 7 spacings
    // across.
    return {(1 - grid.HeadCol) * unit, (1 - grid.HeadRow) * unit, (grid.DataCols - grid.HeadCol) * unit,
            (grid.DataRows - grid.HeadRow) * unit};
}

std::string SlotStatusText(const std::string& line)
{
    // A line of exactly 47 characters still gives an empty text; the test also keeps the second
    // substr from starting past the end.
    if (line.size() <= kLongLine)
        return {};
    return Trim(line.substr(0, kNameWidth)) + "  " + Trim(line.substr(kNameWidth, kLongLine - kNameWidth));
}

void ResetSlotArcs(Store& store, PartCircleReset part)
{
    for (Slot slot : {Slot::QuarterCircle, Slot::HalfCircle, Slot::FullCircle}) {
        const SlotArc arc = CircleSlotArc(slot, 0);
        store.Slots[SlotIndex(slot)].StartAngle = arc.StartAngle;
        store.Slots[SlotIndex(slot)].EndAngle = arc.EndAngle;
    }
    SlotInfo& partCircle = store.Slots[SlotIndex(Slot::PartCircle)];
    switch (part) {
    case PartCircleReset::Unselected:
        partCircle.StartAngle = -PiValue;
        partCircle.EndAngle = -HalfPi;
        break;
    case PartCircleReset::Selected:
        // StartAngle keeps its old value here; LoadSlotSprinkler sets it afterwards when the part
        // circle is the slot being loaded.
        partCircle.EndAngle = -TwoPi;
        break;
    }
    for (Slot slot : kAllSlots)
        if (slot != Slot::FullCircle)
            store.Slots[SlotIndex(slot)].SlotTurn = 0;
}

SlotLoad LoadSlotSprinkler(Store& store, Host& host, SprinklerSource& source, Slot which)
{
    const int k = SlotNumber(which);
    SprinklerList& list = store.SprinklerLists[SlotIndex(which)];
    SlotInfo& slot = store.Slots[SlotIndex(which)];
    const int line = list.Selected;
    if (line < 0 || line >= static_cast<int>(list.Items.size()) || !store.ListEntries.InBounds(k, line)) {
        list.Selected = -1;
        slot.ListIndexField = -1;
        return {};
    }
    const ListEntry& entry = store.ListEntries(k, line);
    // The entry's blanks on the right are its padding; a name the search
    // would not list (a leading blank among them) is no sprinkler's.
    const std::string file = entry.DataFile.TrimRight();

    SlotLoad load;
    ProfileRecord header;
    float radius = 0;
    std::optional<StripExtents> strip;
    try {
        // Checked inside the try so that a refused name takes the same way back as a failed read.
        if (!IsSprinklerFileName(file))
            throw VelmoraError(ErrBadFileName, file);
        if (IsLibraryFileName(file)) {
            header = source.ReadRecord(file, entry.RecordNo);
            radius = ProfileSlotRadius(header, store.MetricMode);
            load.FromLibrary = true;
            load.ArcText = Trim(header.Arc.Str());
        } else {
            const SprinklerGrid grid = source.ReadGrid(file);
            header = grid.Profile;
            radius = GridSlotRadius(grid, which, store.MetricMode);
            if (IsStripSlot(which))
                strip = GridStripExtents(grid, store.MetricMode);
        }
    } catch (const VelmoraError& error) {
        if (IsLibraryFileName(file))
            host.ReportError(ErrorReportOf(error, source.PathOf(file)));
        else
            ReportDataGridError(host, source.PathOf(file), error);
        // Back to the line the slot holds loaded, or to none: then the slot
        // has no sprinkler and no radius either.
        const int previous = static_cast<int>(slot.ListIndexField);
        list.Selected = previous >= 0 && previous < static_cast<int>(list.Items.size()) ? previous : -1;
        slot.ListIndexField = static_cast<float>(list.Selected);
        if (list.Selected < 0)
            slot.Radius = 0;
        return {};
    }

    slot.ListIndexField = static_cast<float>(line);
    // Loading one slot also puts back arcs and turns of the other slots.
    ResetSlotArcs(store, PartCircleReset::Selected);
    slot.Radius = radius;
    // Strip slots use StartAngle and EndAngle for their near edges. strip stays empty for circle
    // slots and for library records, and the extents are then left alone.
    if (strip) {
        slot.StartAngle = strip->StartAngle;
        slot.EndAngle = strip->EndAngle;
        slot.FarX = strip->FarX;
        slot.FarY = strip->FarY;
    }
    if (which == Slot::PartCircle)
        slot.StartAngle =
            CircleSlotArc(Slot::PartCircle, static_cast<float>(LeadingNumber(header.Arc.Str()))).StartAngle;
    load.Loaded = true;
    return load;
}

void ForgetLoadedSprinklers(Store& store)
{
    // With -1 here, a later failed load finds no line to go back to and sets the radius to 0;
    // until then the radius and arcs stay.
    for (SlotInfo& slot : store.Slots)
        slot.ListIndexField = -1;
}

SlotLoad LoadSlotSprinkler(Store& store, Host& host, Slot slot)
{
    DataDirSource source(store.DataDir);
    return LoadSlotSprinkler(store, host, source, slot);
}
