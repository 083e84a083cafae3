#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The six slots of the palette, in palette order. Each has its own list of
// sprinklers and its own shape; a head keeps the slot it was placed with.
enum class Slot : std::int16_t { QuarterCircle, HalfCircle, PartCircle, FullCircle, HalfStrip, FullStrip };

inline constexpr std::size_t kSlotCount = 6;

// Every slot in palette order.
inline constexpr std::array<Slot, kSlotCount> kAllSlots = {Slot::QuarterCircle, Slot::HalfCircle, Slot::PartCircle,
                                                           Slot::FullCircle,    Slot::HalfStrip,  Slot::FullStrip};

// The slot's number, 0..5 in palette order: what the layout file and
// VELMORA.INI keep, and the slot's index in the store's per-slot arrays.
constexpr int SlotNumber(Slot slot)
{
    return static_cast<int>(slot);
}
constexpr std::size_t SlotIndex(Slot slot)
{
    return static_cast<std::size_t>(slot);
}

// The slot a file's number stands for; none outside 0..5.
constexpr std::optional<Slot> SlotFromNumber(int number)
{
    if (number < 0 || number >= static_cast<int>(kSlotCount))
        return std::nullopt;
    return static_cast<Slot>(number);
}

// The strips have a rectangle of four extents; the other slots an arc.
constexpr bool IsStripSlot(Slot slot)
{
    return slot == Slot::HalfStrip || slot == Slot::FullStrip;
}
