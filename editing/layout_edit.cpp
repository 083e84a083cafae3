/*
 * Finds what differs between two layouts and replays that difference in either direction.
 * DiffLayout trims each list to its changed stretch and records single values as before/after
 * pairs. ApplyEdit and RevertEdit both run through Change, which first checks with Holds that the
 * layout is on the expected side, then swaps in the other side. HoldsEditStart and HoldsEditResult
 * expose the same check without altering the layout.
 */
#include "editing/layout_edit.h"

#include <algorithm>

#include "core/errors.h"

namespace {

// Identical lists give First equal to their size, Tail 0 and two empty stretches, which is what
// RangeChange::Empty tests.
template <class T> RangeChange<T> DiffRange(const std::vector<T>& before, const std::vector<T>& after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t first = 0;
    while (first < shorter && before[first] == after[first])
        ++first;
    std::size_t last = 0; // equal elements at the end, clear of the common beginning
    // The bound keeps the two scans from overlapping. For {A, A} becoming {A, A, A}, first stops
    // at 2 and leaves no room for a tail, so Before is empty and After is {A}; unbounded, the tail
    // would count the same elements again and the slices below would run backwards.
    while (last < shorter - first && before[before.size() - 1 - last] == after[after.size() - 1 - last])
        ++last;
    RangeChange<T> change;
    change.First = first;
    change.Tail = last;
    change.Before.assign(before.begin() + static_cast<std::ptrdiff_t>(first),
                         before.end() - static_cast<std::ptrdiff_t>(last));
    change.After.assign(after.begin() + static_cast<std::ptrdiff_t>(first),
                        after.end() - static_cast<std::ptrdiff_t>(last));
    return change;
}

template <class T> ValueChange<T> DiffValue(const T& before, const T& after)
{
    return ValueChange<T>{before, after};
}

// The list holds `part` from `first` on, and `tail` elements after it.
template <class T>
bool HoldsRange(const std::vector<T>& list, std::size_t first, const std::vector<T>& part, std::size_t tail)
{
    // The order matters because the sizes are unsigned: each subtraction runs only after the test
    // before it rules out wrapping. With 5 elements, first 2 and a part of 1, the tail must be 2.
    // Elements outside the stretch are not compared.
    return first <= list.size() && part.size() <= list.size() - first && list.size() - first - part.size() == tail &&
           std::equal(part.begin(), part.end(), list.begin() + static_cast<std::ptrdiff_t>(first));
}

// Only the size of `from` is used here, so the caller must already have established that the list
// holds it at `first`.
template <class T>
void ReplaceRange(std::vector<T>& list, std::size_t first, const std::vector<T>& from, const std::vector<T>& to)
{
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = at + static_cast<std::ptrdiff_t>(from.size());
    // Equal sizes overwrite in place without shifting later elements; an unchanged list also ends
    // here, copying nothing.
    if (from.size() == to.size()) {
        std::copy(to.begin(), to.end(), at);
        return;
    }
    // Erasing invalidates `at` and `end`, so the insertion uses the iterator that erase returns.
    const auto next = list.erase(at, end);
    list.insert(next, to.begin(), to.end());
}

// The layout holds one side of the edit: `after` true for its result.
bool Holds(const Layout& layout, const LayoutEdit& e, bool after)
{
    auto side = [after](const auto& change) -> const auto&
    {
        return after ? change.After : change.Before;
    };
    auto holds = [&side](const auto& list, const auto& change) {
        return HoldsRange(list, change.First, side(change), change.Tail);
    };
    if (!holds(layout.Heads, e.Heads) || !holds(layout.OutlinePoints, e.OutlinePoints) ||
        !holds(layout.CurrentPolygon, e.CurrentPolygon) || !holds(layout.Polygons, e.Polygons) ||
        !holds(layout.PolygonListEnd, e.PolygonListEnd))
        return false;
    if (layout.OutlineOpen != side(e.OutlineOpen) || layout.HeadsMode != side(e.HeadsMode))
        return false;
    // An absent Grid or Area means that part did not change, so it is not compared.
    if (e.Grid && !(GridSizeOf(layout) == side(*e.Grid)))
        return false;
    return !e.Area || layout.AppRate == side(*e.Area);
}

// Turns one side of the edit into the other; `forward` from start to result.
void Change(Layout& layout, const LayoutEdit& e, bool forward)
{
    // Everything is checked before the first write, so a mismatch throws with the layout
    // untouched. Going forward needs the Before side, hence the negation.
    if (!Holds(layout, e, !forward))
        throw VelmoraError(ErrSubscriptOutOfRange);
    auto from = [forward](const auto& change) -> const auto&
    {
        return forward ? change.Before : change.After;
    };
    auto to = [forward](const auto& change) -> const auto&
    {
        return forward ? change.After : change.Before;
    };
    ReplaceRange(layout.Heads, e.Heads.First, from(e.Heads), to(e.Heads));
    ReplaceRange(layout.OutlinePoints, e.OutlinePoints.First, from(e.OutlinePoints), to(e.OutlinePoints));
    ReplaceRange(layout.CurrentPolygon, e.CurrentPolygon.First, from(e.CurrentPolygon), to(e.CurrentPolygon));
    ReplaceRange(layout.Polygons, e.Polygons.First, from(e.Polygons), to(e.Polygons));
    ReplaceRange(layout.PolygonListEnd, e.PolygonListEnd.First, from(e.PolygonListEnd), to(e.PolygonListEnd));
    layout.OutlineOpen = to(e.OutlineOpen);
    layout.HeadsMode = to(e.HeadsMode);
    if (e.Grid)
        SetGridSize(layout, to(*e.Grid));
    // Assigned after the grid size, so the recorded area is what the layout ends with.
    if (e.Area)
        layout.AppRate = to(*e.Area);
}

} // namespace

bool LayoutEdit::Empty() const
{
    // Grid and Area count by presence alone, since DiffLayout fills them only on a difference; the
    // two flags are always filled and must be compared.
    return Heads.Empty() && OutlinePoints.Empty() && !OutlineOpen.Changed() && CurrentPolygon.Empty() &&
           Polygons.Empty() && PolygonListEnd.Empty() && !Grid && !Area && !HeadsMode.Changed();
}

LayoutEdit DiffLayout(const Layout& before, const Layout& after)
{
    LayoutEdit e;
    e.Heads = DiffRange(before.Heads, after.Heads);
    e.OutlinePoints = DiffRange(before.OutlinePoints, after.OutlinePoints);
    e.OutlineOpen = DiffValue(before.OutlineOpen, after.OutlineOpen);
    e.CurrentPolygon = DiffRange(before.CurrentPolygon, after.CurrentPolygon);
    e.Polygons = DiffRange(before.Polygons, after.Polygons);
    e.PolygonListEnd = DiffRange(before.PolygonListEnd, after.PolygonListEnd);
    const GridSize sizeBefore = GridSizeOf(before);
    const GridSize sizeAfter = GridSizeOf(after);
    if (!(sizeBefore == sizeAfter))
        e.Grid = ValueChange<GridSize>{sizeBefore, sizeAfter};
    if (!(before.AppRate == after.AppRate))
        e.Area = ValueChange<Array2D<std::int16_t>>{before.AppRate, after.AppRate};
    e.HeadsMode = DiffValue(before.HeadsMode, after.HeadsMode);
    return e;
}

bool HoldsEditResult(const Layout& layout, const LayoutEdit& edit)
{
    return Holds(layout, edit, true);
}

bool HoldsEditStart(const Layout& layout, const LayoutEdit& edit)
{
    return Holds(layout, edit, false);
}

void ApplyEdit(Layout& layout, const LayoutEdit& edit)
{
    Change(layout, edit, true);
}

// Successive edits have to be reverted newest first, as each expects its own result in the layout.
void RevertEdit(Layout& layout, const LayoutEdit& edit)
{
    Change(layout, edit, false);
}
