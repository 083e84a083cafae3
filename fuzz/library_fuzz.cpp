// Library (.PRF) files: every record read, expanded into the data grid of a
// head of each palette slot and turned, as the coverage fill prepares it.
#include <algorithm>

#include "core/errors.h"
#include "core/slot_geometry.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace {

// The records one input is taken through; a file of more records only
// repeats the work.
constexpr int kRecordsPerInput = 4;

// The separator bytes after the fields are never read by the program: here
// they choose the head that the record is prepared for, so that the fuzzer
// controls rotation, arc and units record by record.
struct HeadChoice {
    float rotation = 0;
    float arcDegrees = 0;
    bool metric = false;
    unsigned slots = 0; // bit k: prepare for slot k
};

HeadChoice ChoiceFrom(const char* record)
{
    auto byte = [record](int offset) { return static_cast<unsigned char>(record[offset]); };
    HeadChoice c;
    c.rotation = static_cast<float>(static_cast<std::int16_t>(byte(20) << 8 | byte(29)));
    c.arcDegrees = static_cast<float>(byte(35) + 256 * (byte(56) & 1));
    c.metric = (byte(62) & 1) != 0;
    // A big profile takes long to expand and turn: the fuzzer picks the slots
    // (all of them for the blank that the program writes).
    c.slots = byte(83) == ' ' ? 0x3f : byte(83) & 0x3f;
    if (c.slots == 0)
        c.slots = 0x3f;
    return c;
}

void PrepareForSlot(const ProfileRecord& record, const HeadChoice& choice, Slot slot)
{
    const SlotArc arc = CircleSlotArc(slot, choice.arcDegrees);
    SprinklerGrid grid;
    try {
        grid = BuildRadialGrid(record, slot, arc.StartAngle, arc.EndAngle, choice.metric);
    } catch (const VelmoraError&) {
        return; // invalid data in the sprinkler
    }
    CheckGridShape(grid, "BuildRadialGrid");
    FuzzCheck(grid.HeadRow >= 1 && grid.HeadRow <= grid.DataRows && grid.HeadCol >= 1 && grid.HeadCol <= grid.DataCols,
              "a radial grid's head outside the grid");
    // A library profile has no code line.
    FuzzCheck(grid.DataCode.empty(), "a radial grid with a code line");
    if (choice.rotation == 0)
        return;
    try {
        grid = RotateDataGrid(grid, choice.rotation);
    } catch (const VelmoraError&) {
        return;
    }
    CheckGridShape(grid, "RotateDataGrid", false);
    FuzzCheck(grid.DataRows == grid.DataCols, "a turned grid is not square");
}

} // namespace

int FuzzLibraryFile(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteScratchFile("library/FUZZ.PRF", AsBytes(data, size));
    const int count = LibraryRecordCount(path);
    FuzzCheck(static_cast<std::size_t>(count) == size / ProfileRecord::kSize, "a wrong record count");
    // After the whole records: a part of one (too short), then nothing.
    const bool partial = size % ProfileRecord::kSize != 0;
    for (int outside : {0, count + 1, count + 2}) {
        try {
            ReadLibraryRecord(path, outside);
            FuzzFail("a record number outside the file was read");
        } catch (const VelmoraError& e) {
            const int expected = outside == count + 1 && partial ? ErrBadRecordLength : ErrBadRecordNumber;
            FuzzCheck(e.Code() == expected, "a record outside the file gives the wrong error");
        }
    }

    for (int r = 1; r <= std::min(count, kRecordsPerInput); ++r) {
        const ProfileRecord record = ReadLibraryRecord(path, r);
        FuzzCheck(ProfileRecord::FromBytes(record.ToBytes()) == record, "a record does not write back the same");
        const char* raw = reinterpret_cast<const char*>(data) + static_cast<std::size_t>(r - 1) * ProfileRecord::kSize;
        const HeadChoice choice = ChoiceFrom(raw);
        for (Slot slot : kAllSlots)
            if (choice.slots & (1u << SlotNumber(slot)))
                PrepareForSlot(record, choice, slot);
    }
    return 0;
}
