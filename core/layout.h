#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/array2d.h"
#include "core/fixed_text.h"
#include "core/slot.h"

struct PointS {
    float X = 0;
    float Y = 0;
    bool operator==(const PointS&) const = default;
};

struct PointI {
    std::int16_t X = 0;
    std::int16_t Y = 0;
};

// One point of the outline being drawn: position and continuation flag
// (true when the point continued an open outline, false when it started one).
struct OutlinePoint {
    float X = 0;
    float Y = 0;
    bool Continued = false;
    bool operator==(const OutlinePoint&) const = default;
};

// A sprinkler placed on the field with one of the palette's slots.
struct PlacedHead {
    float X = 0;
    float Y = 0;
    ::Slot Slot = ::Slot::QuarterCircle;
    std::int16_t Rotation = 0;
    float StartAngle = 0;
    float EndAngle = 0;
    float FarX = 0;
    float FarY = 0;
    FixedText<12> DataFile;
    std::int16_t RecordNo = 0;
    float Radius = 0;
    float RunPercent = 100;
    bool operator==(const PlacedHead&) const = default;
};

// A closed outline: its vertices, the vertex whose click closed it (it
// repeats an earlier one and is not drawn) and the area tool that drew it as
// its style: 0 bordered, 1 filled, 2 not filled (a style stored otherwise
// counts as 0, and is kept as stored).
struct Polygon {
    std::vector<PointS> Vertices;
    PointS Closing;
    float Style = 0;

    // The style the polygon is drawn in: 0, 1 or 2.
    int DrawnStyle() const;
    bool operator==(const Polygon&) const = default;
};

// The most heads a layout holds (the layout file counts them in 16 bits).
inline constexpr std::size_t kMaxHeads = 32767;

// The layout being edited, as one value: what its file keeps, the outline being
// drawn and the irrigated area Draw Sprinklers found. The undo history keeps
// and restores copies of it; the palette, the options and the analysis results
// are not part of it.
struct Layout {
    // The field grid: the divisions in use and those the grid-size dialog last
    // accepted (written to the file), the length of a division, the snapping
    // step, and the point size (pixels per division) in use and as saved.
    std::int16_t GridWidth = 0;
    std::int16_t GridHeight = 0;
    std::int16_t LayoutWidth = 0;
    std::int16_t LayoutHeight = 0;
    float UnitLength = 1;
    float SnapStep = 1;
    std::int16_t CellPixels = 10; // pixels per division; the margin and the outline factors derive from it
    std::int16_t SavedCellPixels = 10;

    // The irrigated area (x -1..GridWidth+1, y -1..GridHeight+1): -1 outside,
    // 0 inside; empty of points inside until Draw Sprinklers finds them.
    Array2D<std::int16_t> AppRate;

    // The closed outlines, in the order they were closed, and the elements the
    // layout file keeps after the last one: a spare (0, 0) for every outline
    // the program closes or takes back, other values as a file had them.
    std::vector<Polygon> Polygons;
    std::vector<PointS> PolygonListEnd{PointS{}};
    // The open outline's points in order, and the polygon being drawn.
    std::vector<OutlinePoint> OutlinePoints;
    std::vector<PointS> CurrentPolygon;
    bool OutlineOpen = false;

    // The placed heads, in the order they were placed.
    std::vector<PlacedHead> Heads;
    // The irrigated area has been determined (the layout is in heads mode).
    bool HeadsMode = false;
    // The unit system the layout is drawn in (true: metric), which its file
    // records on its last line: the one in force while it is open, so that it
    // follows a change of units (UseUnitSystem). The undo history's edits do
    // not hold it: no edit takes a change of units back.
    bool LayoutMetric = false;

    bool operator==(const Layout&) const = default;
};
