#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store.h"

// A layout as stored in a ".lyt" file, item by item.
struct LayoutData {
    // Line 1: the values last accepted by the grid-size dialog.
    std::int16_t GridWidth = 0;   // divisions, 1..200
    std::int16_t GridHeight = 0;  // divisions, 1..200
    std::int16_t CellPixels = 10; // display point size, 6..15
    float SnapStep = 1;
    float UnitLength = 1;
    // The open outline, its n points in order.
    std::vector<OutlinePoint> Outline;
    // The closed outlines, and the elements of the file's polygon list after
    // the last of them (the spare (0, 0)). The file packs them into one list
    // of elements 0..u: for each polygon a header (vertex count, style), its
    // vertices and its closing vertex, then the elements after.
    std::vector<Polygon> Polygons;
    std::vector<PointS> PolygonListEnd{PointS{}};
    // The placed heads in order.
    std::vector<PlacedHead> Heads;
    bool HeadsMode = false;
    // The unit system the layout was drawn in (true: metric), on one last line
    // "English" or "Metric" after the heads-mode flag, where a reader of the
    // older format has stopped. Empty for a layout written without it.
    std::optional<bool> Metric;

    bool operator==(const LayoutData&) const = default;
};

// Reads a layout file into a fresh value; nothing of the store is touched.
// Every number is read as the single that is written as it, so the value
// read writes back the same.
// Raises VelmoraError naming the file, with the system's code: 53 missing file, 62 input past
// end of file (also for a count the rest of the file cannot hold), 13 an item
// of the wrong kind, 6 a number out of range, 9 a negative count, 52 a head
// data file that is not a plain file name, 380 a value outside its limits
// (grid 1..200, point size 6..15, unit length 0.5..5 as the grid-size dialog
// offers it, snapping step above 0, slot
// 0..5, a polygon list whose polygons run past its end, a last line other
// than "English" or "Metric").
LayoutData ReadLayoutFile(const std::string& path);
// The same from text already in memory (errors name no file).
LayoutData ParseLayoutText(std::string text);

// The store assignments of opening a layout: grid size (also into LayoutWidth
// and LayoutHeight), CellPixels, SnapStep, UnitLength, the open outline, the
// polygon list, the heads and HeadsMode; LayoutMetric = the units in force
// (the opener has put the units chosen for it in force); LayoutSaved = true;
// AppRate reallocated for the new size (every point -1); no outline open.
// SavedCellPixels is left to the caller (it is set once the grid is shown).
void ApplyLayout(Store& store, const LayoutData& layout);

// The layout to save: line 1 from LayoutWidth, LayoutHeight, SavedCellPixels,
// SnapStep and UnitLength, then the outline, polygons, heads and HeadsMode,
// and the layout's units (LayoutMetric).
LayoutData LayoutFromStore(const Store& store);

// The exact bytes of the file: CR LF lines, numbers in the program's file
// form, DataFile quoted with exactly 12 characters; the units line only when
// the value records units.
std::string LayoutFileText(const LayoutData& layout);

// The question Open asks about a layout drawn in the other unit system:
// "<file> was drawn in English units; Velmora is set to Metric. Open it in
// English units?"
std::string LayoutUnitsQuestion(const std::string& fileName, bool layoutMetric);

// Writes the store's layout to `path` atomically (the old file survives a
// failed write). Raises VelmoraError on failure.
void WriteLayoutFile(const Store& store, const std::string& path);
