#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/array2d.h"
#include "core/grid_size_rules.h"
#include "core/store.h"

// The edits of the undo history. An edit is the change one user action made
// to the layout, held as the parts that changed and nothing else: the heads
// removed and the heads put in their place, the outline points, the polygon
// list, the old and new grid size, the area before and after. Applying an edit
// gives the layout after the action; reverting it gives the layout before,
// exactly.

// The layout as the history sees it: the layout value itself. Capturing and
// restoring are copies.
using LayoutState = Layout;

inline LayoutState CaptureLayout(const Store& store)
{
    return store.LayoutValue();
}
// Puts a captured layout back into the store as it was.
inline void RestoreLayout(Store& store, const LayoutState& layout)
{
    store.LayoutValue() = layout;
}

// One changed stretch of a list: from index First, the elements Before were
// replaced by the elements After; Tail elements follow them unchanged.
template <class T> struct RangeChange {
    std::size_t First = 0;
    std::size_t Tail = 0;
    std::vector<T> Before;
    std::vector<T> After;

    bool Empty() const { return Before.empty() && After.empty(); }
    bool operator==(const RangeChange&) const = default;
};

template <class T> struct ValueChange {
    T Before{};
    T After{};

    bool Changed() const { return !(Before == After); }
    bool operator==(const ValueChange&) const = default;
};

struct LayoutEdit {
    RangeChange<PlacedHead> Heads;
    RangeChange<OutlinePoint> OutlinePoints;
    ValueChange<bool> OutlineOpen;
    RangeChange<PointS> CurrentPolygon;
    RangeChange<Polygon> Polygons;
    RangeChange<PointS> PolygonListEnd;
    std::optional<ValueChange<GridSize>> Grid;
    // The area grid, whole, only when it changed (Draw Sprinklers, a Clear
    // back to the outlines, a new grid size).
    std::optional<ValueChange<Array2D<std::int16_t>>> Area;
    ValueChange<bool> HeadsMode;

    // Nothing changed: the action leaves no step in the history.
    bool Empty() const;
    bool operator==(const LayoutEdit&) const = default;
};

// The edit that turns `before` into `after`. Each list's change
// is the stretch between the longest common beginning and end: a placed head
// is one head added, an erase the one head removed, a move that head before
// and after.
LayoutEdit DiffLayout(const Layout& before, const Layout& after);

// Whether the store holds the layout the edit leads to (`after`) or comes
// from; an undo or redo is refused when it does not, rather than changing a
// layout the edit does not describe.
bool HoldsEditResult(const Layout& layout, const LayoutEdit& edit);
bool HoldsEditStart(const Layout& layout, const LayoutEdit& edit);

// Redo and undo. Each raises VelmoraError (ErrSubscriptOutOfRange) without
// changing anything when the store does not hold the edit's start (ApplyEdit)
// or result (RevertEdit).
void ApplyEdit(Layout& layout, const LayoutEdit& edit);
void RevertEdit(Layout& layout, const LayoutEdit& edit);
