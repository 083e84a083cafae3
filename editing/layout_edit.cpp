/*
 * Records what one action changed in the layout and replays it in either direction. CaptureLayout
 * copies the layout before the action, and DiffLayout compares that copy with the store afterwards
 * to build a LayoutEdit. ApplyEdit and RevertEdit both go through Change, which first asks Holds
 * whether the store matches the side being left and only then swaps in the other side. List
 * changes are kept as one replaced stretch each, the grid and area only when they differ.
 */
#include "editing/layout_edit.h"

#include <algorithm>

#include "core/errors.h"

namespace {

// The values follow the member order of GridSize; two of the same type swapped here would still
// compile.
GridSize GridSizeOf(const Store& store)
{
    return GridSize{store.GridWidth,  store.GridHeight, store.LayoutWidth, store.LayoutHeight,
                    store.UnitLength, store.SnapStep,   store.CellPixels,  store.SavedCellPixels};
}

// Counterpart of GridSizeOf: a member added to GridSize needs a line in both, or undo would not
// bring it back.
void SetGridSize(Store& store, const GridSize& size)
{
    store.GridWidth = size.GridWidth;
    store.GridHeight = size.GridHeight;
    store.LayoutWidth = size.LayoutWidth;
    store.LayoutHeight = size.LayoutHeight;
    store.UnitLength = size.UnitLength;
    store.SnapStep = size.SnapStep;
    store.CellPixels = size.CellPixels;
    store.SavedCellPixels = size.SavedCellPixels;
}

// Trims the common beginning, then the common end; what remains on each side is the change. {a, b,
// c} to {a, d, c} gives First 1, Before {b}, After {d}. Equal lists give two empty stretches.
// Separate changes in one list become a single stretch that includes the unchanged elements
// between them.
template <class T> RangeChange<T> DiffRange(const std::vector<T>& before, const std::vector<T>& after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t first = 0;
    while (first < shorter && before[first] == after[first])
        ++first;
    std::size_t last = 0; // equal elements at the end, clear of the common beginning
    // The bound keeps the end from overlapping the beginning. From {a, a} to {a, a, a}, first is
    // already 2, so last stays 0 and After is the one added element; without the bound the ranges
    // below would run backwards.
    while (last < shorter - first && before[before.size() - 1 - last] == after[after.size() - 1 - last])
        ++last;
    RangeChange<T> change;
    change.First = first;
    change.Before.assign(before.begin() + static_cast<std::ptrdiff_t>(first),
                         before.end() - static_cast<std::ptrdiff_t>(last));
    change.After.assign(after.begin() + static_cast<std::ptrdiff_t>(first),
                        after.end() - static_cast<std::ptrdiff_t>(last));
    return change;
}

// Keeps both values even when they are equal; Changed tells the cases apart.
template <class T> ValueChange<T> DiffValue(const T& before, const T& after)
{
    return ValueChange<T>{before, after};
}

// The list holds `part` from `first` on.
template <class T> bool HoldsRange(const std::vector<T>& list, std::size_t first, const std::vector<T>& part)
{
    // The size is tested by subtraction, after first is known to be within the list, so nothing
    // can wrap around. An empty part matches at any valid position, the end included.
    return first <= list.size() && part.size() <= list.size() - first &&
           std::equal(part.begin(), part.end(), list.begin() + static_cast<std::ptrdiff_t>(first));
}

// The caller must have checked that `from` lies at `first`: only its size is used here, and
// erasing past the end would be undefined.
template <class T>
void ReplaceRange(std::vector<T>& list, std::size_t first, const std::vector<T>& from, const std::vector<T>& to)
{
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = at + static_cast<std::ptrdiff_t>(from.size());
    // Equal sizes, such as a moved head, are overwritten in place without shifting the elements
    // behind them.
    if (from.size() == to.size()) {
        std::copy(to.begin(), to.end(), at);
        return;
    }
    // The erase invalidates the old iterators, so the insertion uses the one it returns.
    const auto next = list.erase(at, end);
    list.insert(next, to.begin(), to.end());
}

// The store holds one side of the edit: `after` true for its result.
bool Holds(const Store& store, const LayoutEdit& e, bool after)
{
    // The explicit reference return avoids copying whole lists and the area grid on each call.
    auto side = [after](const auto& change) -> const auto&
    {
        return after ? change.After : change.Before;
    };
    if (!HoldsRange(store.Heads, e.Heads.First, side(e.Heads)) ||
        !HoldsRange(store.OutlinePoints, e.OutlinePoints.First, side(e.OutlinePoints)) ||
        !HoldsRange(store.CurrentPolygon, e.CurrentPolygon.First, side(e.CurrentPolygon)) ||
        !HoldsRange(store.PolygonList, e.PolygonList.First, side(e.PolygonList)))
        return false;
    // DiffLayout fills in these values whether they changed or not, so a differing count or mode
    // refuses the edit even if the action left it alone.
    if (store.HeadCount != side(e.HeadCount) || store.OutlineCount != side(e.OutlineCount) ||
        store.OutlineOpen != side(e.OutlineOpen) || store.PolygonCount != side(e.PolygonCount) ||
        store.HeadsMode != side(e.HeadsMode))
        return false;
    // A missing Grid or Area means the action did not touch it, and its present value is not
    // compared.
    if (e.Grid && !(GridSizeOf(store) == side(*e.Grid)))
        return false;
    return !e.Area || store.AppRate == side(*e.Area);
}

// Turns one side of the edit into the other; `forward` from start to result.
void Change(Store& store, const LayoutEdit& e, bool forward)
{
    // Checked before the first write, so a refused edit leaves the store untouched and the ranges
    // replaced below are known to exist.
    if (!Holds(store, e, !forward))
        throw VelmoraError(ErrSubscriptOutOfRange);
    auto from = [forward](const auto& change) -> const auto&
    {
        return forward ? change.Before : change.After;
    };
    auto to = [forward](const auto& change) -> const auto&
    {
        return forward ? change.After : change.Before;
    };
    // The same First serves both directions, because the elements before it are common to both
    // sides.
    ReplaceRange(store.Heads, e.Heads.First, from(e.Heads), to(e.Heads));
    ReplaceRange(store.OutlinePoints, e.OutlinePoints.First, from(e.OutlinePoints), to(e.OutlinePoints));
    ReplaceRange(store.CurrentPolygon, e.CurrentPolygon.First, from(e.CurrentPolygon), to(e.CurrentPolygon));
    ReplaceRange(store.PolygonList, e.PolygonList.First, from(e.PolygonList), to(e.PolygonList));
    store.HeadCount = to(e.HeadCount);
    store.OutlineCount = to(e.OutlineCount);
    store.OutlineOpen = to(e.OutlineOpen);
    store.PolygonCount = to(e.PolygonCount);
    store.HeadsMode = to(e.HeadsMode);
    if (e.Grid)
        SetGridSize(store, to(*e.Grid));
    if (e.Area)
        store.AppRate = to(*e.Area);
}

} // namespace

LayoutState CaptureLayout(const Store& store)
{
    LayoutState s;
    s.Grid = GridSizeOf(store);
    s.AppRate = store.AppRate;
    s.PolygonList = store.PolygonList;
    s.PolygonCount = store.PolygonCount;
    s.OutlinePoints = store.OutlinePoints;
    s.OutlineCount = store.OutlineCount;
    s.CurrentPolygon = store.CurrentPolygon;
    s.OutlineOpen = store.OutlineOpen;
    s.Heads = store.Heads;
    s.HeadCount = store.HeadCount;
    s.HeadsMode = store.HeadsMode;
    return s;
}

// Overwrites the store without the check that ApplyEdit and RevertEdit make, so it works from any
// current layout.
void RestoreLayout(Store& store, const LayoutState& s)
{
    SetGridSize(store, s.Grid);
    store.AppRate = s.AppRate;
    store.PolygonList = s.PolygonList;
    store.PolygonCount = s.PolygonCount;
    store.OutlinePoints = s.OutlinePoints;
    store.OutlineCount = s.OutlineCount;
    store.CurrentPolygon = s.CurrentPolygon;
    store.OutlineOpen = s.OutlineOpen;
    store.Heads = s.Heads;
    store.HeadCount = s.HeadCount;
    store.HeadsMode = s.HeadsMode;
}

bool LayoutEdit::Empty() const
{
    // Grid and Area need only a presence test, since DiffLayout sets them only when the two sides
    // differ.
    return Heads.Empty() && !HeadCount.Changed() && OutlinePoints.Empty() && !OutlineCount.Changed() &&
           !OutlineOpen.Changed() && CurrentPolygon.Empty() && PolygonList.Empty() && !PolygonCount.Changed() &&
           !Grid && !Area && !HeadsMode.Changed();
}

LayoutEdit DiffLayout(const LayoutState& before, const Store& after)
{
    LayoutEdit e;
    e.Heads = DiffRange(before.Heads, after.Heads);
    e.HeadCount = DiffValue(before.HeadCount, after.HeadCount);
    e.OutlinePoints = DiffRange(before.OutlinePoints, after.OutlinePoints);
    e.OutlineCount = DiffValue(before.OutlineCount, after.OutlineCount);
    e.OutlineOpen = DiffValue(before.OutlineOpen, after.OutlineOpen);
    e.CurrentPolygon = DiffRange(before.CurrentPolygon, after.CurrentPolygon);
    e.PolygonList = DiffRange(before.PolygonList, after.PolygonList);
    e.PolygonCount = DiffValue(before.PolygonCount, after.PolygonCount);
    const GridSize sizeBefore = before.Grid;
    const GridSize sizeAfter = GridSizeOf(after);
    if (!(sizeBefore == sizeAfter))
        e.Grid = ValueChange<GridSize>{sizeBefore, sizeAfter};
    // The area is stored whole on both sides, so it is left out unless some part of it differs.
    if (!(before.AppRate == after.AppRate))
        e.Area = ValueChange<Array2D<std::int16_t>>{before.AppRate, after.AppRate};
    e.HeadsMode = DiffValue(before.HeadsMode, after.HeadsMode);
    return e;
}

bool HoldsEditResult(const Store& store, const LayoutEdit& edit)
{
    return Holds(store, edit, true);
}

bool HoldsEditStart(const Store& store, const LayoutEdit& edit)
{
    return Holds(store, edit, false);
}

void ApplyEdit(Store& store, const LayoutEdit& edit)
{
    Change(store, edit, true);
}

void RevertEdit(Store& store, const LayoutEdit& edit)
{
    Change(store, edit, false);
}
