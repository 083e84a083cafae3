#pragma once

#include <cstdint>
#include <string>

#include "core/layout.h"

// The rules of a layout's grid size, as the grid-size dialog states them and
// the layout reader holds a file to.

// The most divisions across or down the field.
inline constexpr int kLargestGrid = 200;
// The point sizes (pixels per division) the dialog offers.
inline constexpr int kSmallestPointSize = 6;
inline constexpr int kLargestPointSize = 15;
// The most pixels across or down the field's picture.
inline constexpr int kLargestPicture = 2000;

inline bool DivisionsWithinLimits(int divisions)
{
    return divisions >= 1 && divisions <= kLargestGrid;
}
inline bool PointSizeWithinLimits(int points)
{
    return points >= kSmallestPointSize && points <= kLargestPointSize;
}

// What was typed into the grid-size dialog.
struct GridSizeEntry {
    int Width = 0;
    int Height = 0;
    int Points = 0;
    float Divisions = 1; // the snapping step
};

// The first rule an entry breaks, in the order the dialog checks them.
enum class GridSizeFault {
    None,
    Divisions,       // "Divisions can only be 0.1, 0.5, or 1.0!"
    PointSize,       // "Point size must be between 6 and 15!"
    ZeroSize,        // "Can't have a zero value!" (a negative size too)
    TooLarge,        // "Maximum grid size is 200 x 200"
    PictureTooLarge, // "Maximum grid size for a point size of P is L x L"
    Reduced,         // "Grid Size cannot be reduced, only expanded!"
};

// `resized` is the layout a Grid command resizes (none for a new layout): one
// with anything drawn on it cannot be made smaller.
GridSizeFault CheckGridSize(const GridSizeEntry& entry, const Layout* resized);
// The message of a fault (empty for None); `points` is the entry's point size.
std::string GridSizeFaultText(GridSizeFault fault, int points);
// The fault's size check concerns the width (else the height).
bool GridSizeFaultInWidth(GridSizeFault fault, const GridSizeEntry& entry);

// A layout's grid size, as the grid-size dialog accepts it and the undo history
// records its change: the divisions in use and as saved, the length of one
// division, the snapping step, and the point size in use and as saved.
struct GridSize {
    std::int16_t GridWidth = 0;
    std::int16_t GridHeight = 0;
    std::int16_t LayoutWidth = 0;
    std::int16_t LayoutHeight = 0;
    float UnitLength = 1;
    float SnapStep = 1;
    std::int16_t CellPixels = 10;
    std::int16_t SavedCellPixels = 10;

    bool operator==(const GridSize&) const = default;
};

GridSize GridSizeOf(const Layout& layout);
void SetGridSize(Layout& layout, const GridSize& size);
