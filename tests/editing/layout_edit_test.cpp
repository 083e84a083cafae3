#include "editing/layout_edit.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/sort_heads.h"
#include "core/errors.h"
#include "core/store.h"
#include "test_support.h"

namespace {

// A 20 × 20 field in area mode: the area grid as a new layout has it.
Store NewField(int width = 20, int height = 20)
{
    Store s;
    s.GridWidth = s.LayoutWidth = static_cast<std::int16_t>(width);
    s.GridHeight = s.LayoutHeight = static_cast<std::int16_t>(height);
    s.AppRate.Resize(-1, width + 1, -1, height + 1, std::int16_t{0});
    return s;
}

PlacedHead Head(float x, float y, const char* file = "RAIN.DT1", Slot slot = Slot::FullCircle)
{
    PlacedHead h;
    h.X = x;
    h.Y = y;
    h.Slot = slot;
    h.DataFile = file;
    h.Radius = 5;
    return h;
}

void AddHead(Store& s, const PlacedHead& h)
{
    s.Heads.push_back(h);
}

void EraseHead(Store& s, int k)
{
    s.Heads.erase(s.Heads.begin() + k);
}

// The layout operations of the editor as they change the store: each one
// what a user action does to the layout, on a random choice of its place.
class Editor {
  public:
    explicit Editor(unsigned seed) : random_(seed) {}

    // One action; its name, for the failure messages.
    std::string Act(Store& s)
    {
        switch (Pick(12)) {
        case 0: // a head placed
            AddHead(s, Head(Coordinate(s.GridWidth), Coordinate(s.GridHeight), Pick(2) ? "RAIN.DT1" : "LIB.PRF",
                            kAllSlots[static_cast<std::size_t>(Pick(6))]));
            return "place";
        case 1: // a fill: a row of heads in one step
            for (int n = 1 + Pick(6); n > 0; --n)
                AddHead(s, Head(Coordinate(s.GridWidth), Coordinate(s.GridHeight)));
            return "fill";
        case 2:
            if (!s.Heads.empty())
                EraseHead(s, Pick(static_cast<int>(s.Heads.size())));
            return "erase";
        case 3:
            if (!s.Heads.empty()) {
                PlacedHead& h = s.Heads[static_cast<std::size_t>(Pick(static_cast<int>(s.Heads.size())))];
                h.X = Coordinate(s.GridWidth);
                h.Y = Coordinate(s.GridHeight);
            }
            return "move";
        case 4: // Change Heads: every head of one slot takes another sprinkler
        {
            const Slot slot = kAllSlots[static_cast<std::size_t>(Pick(6))];
            for (std::size_t k = 0; k < s.Heads.size(); ++k)
                if (s.Heads[k].Slot == slot) {
                    s.Heads[k].DataFile = "OTHER.DT2";
                    s.Heads[k].Radius = 7.5f;
                }
            return "change heads";
        }
        case 5: // the run-time list: sorted, then some run times changed
            SortHeads(s);
            for (std::size_t k = 0; k < s.Heads.size(); ++k)
                if (Pick(3) == 0)
                    s.Heads[k].RunPercent = static_cast<float>(Pick(200));
            return "run time";
        case 6: // an outline point, starting an outline or continuing it
            s.OutlinePoints.push_back(OutlinePoint{Coordinate(s.GridWidth), Coordinate(s.GridHeight), s.OutlineOpen});
            s.CurrentPolygon.push_back(PointS{s.OutlinePoints.back().X, s.OutlinePoints.back().Y});
            s.OutlineOpen = true;
            return "outline point";
        case 7: // the open outline closed into a polygon
            if (s.OutlineOpen && s.CurrentPolygon.size() >= 2) {
                s.Polygons.push_back(Polygon{s.CurrentPolygon, s.CurrentPolygon.front(), 1});
                s.OutlinePoints.clear();
                s.CurrentPolygon.clear();
                s.OutlineOpen = false;
            }
            return "close outline";
        case 8: // a point taken back
            if (!s.OutlinePoints.empty()) {
                s.OutlinePoints.pop_back();
                if (!s.CurrentPolygon.empty())
                    s.CurrentPolygon.pop_back();
                s.OutlineOpen = !s.OutlinePoints.empty();
            }
            return "take back";
        case 9: // Clear: the heads in heads mode, else the outlines
            if (s.HeadsMode && !s.Heads.empty()) {
                s.Heads.clear();
            } else if (s.HeadsMode) {
                s.HeadsMode = false;
                s.AppRate.Resize(-1, s.GridWidth + 1, -1, s.GridHeight + 1, std::int16_t{0});
            } else {
                s.OutlinePoints.clear();
                s.OutlineOpen = false;
                s.CurrentPolygon.clear();
                s.Polygons.clear();
            }
            return "clear";
        case 10: // Draw Sprinklers: an area found, heads mode
            if (!s.HeadsMode) {
                ResetAppRate(s);
                for (int i = 0; i <= s.GridWidth; ++i)
                    for (int j = 0; j <= s.GridHeight; ++j)
                        s.AppRate(i, j) = Pick(5) == 0 ? -1 : 0;
                s.HeadsMode = true;
            }
            return "draw sprinklers";
        default: // the Grid command: a larger field, a finer snapping step
            if (!s.HeadsMode && s.GridWidth < 200) {
                s.GridWidth = s.LayoutWidth = static_cast<std::int16_t>(s.GridWidth + 1 + Pick(10));
                s.GridHeight = s.LayoutHeight = static_cast<std::int16_t>(s.GridHeight + Pick(3));
                s.SnapStep = Pick(2) ? 0.5f : 1.0f;
                s.CellPixels = s.SavedCellPixels = static_cast<std::int16_t>(6 + Pick(10));
                s.AppRate.Resize(-1, s.GridWidth + 1, -1, s.GridHeight + 1, std::int16_t{0});
            }
            return "grid";
        }
    }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    float Coordinate(int limit) { return static_cast<float>(Pick(limit * 2 + 1)) / 2.0f; }

    std::mt19937 random_;
};

} // namespace

// Random sessions of every kind of action: undoing every step brings back the
// first layout exactly and redoing every step the last; each step's undo on its
// own gives the layout before it, and its redo the layout after it.
TEST(LayoutEdit, UndoingAndRedoingARandomSessionIsExact)
{
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Editor editor(seed);
        Store store = NewField();
        std::vector<LayoutState> states{CaptureLayout(store)};
        std::vector<LayoutEdit> edits;
        std::vector<std::string> names;
        for (int step = 0; step < 400; ++step) {
            const std::string name = editor.Act(store);
            LayoutEdit edit = DiffLayout(states.back(), store);
            if (edit.Empty()) {
                ASSERT_EQ(CaptureLayout(store), states.back()) << name << " changed nothing the edit shows";
                continue;
            }
            ASSERT_TRUE(HoldsEditResult(store, edit)) << name;
            edits.push_back(std::move(edit));
            names.push_back(name);
            states.push_back(CaptureLayout(store));
        }
        ASSERT_GT(edits.size(), 200u);

        for (std::size_t k = edits.size(); k-- > 0;) {
            RevertEdit(store, edits[k]);
            ASSERT_EQ(CaptureLayout(store), states[k]) << "undo of step " << k << " (" << names[k] << ")";
            // Redone and undone again on its own.
            ApplyEdit(store, edits[k]);
            ASSERT_EQ(CaptureLayout(store), states[k + 1]) << "redo of step " << k << " (" << names[k] << ")";
            RevertEdit(store, edits[k]);
        }
        EXPECT_EQ(CaptureLayout(store), states.front());
        for (const LayoutEdit& edit : edits)
            ApplyEdit(store, edit);
        EXPECT_EQ(CaptureLayout(store), states.back());
    }
}

// A step keeps only what its action changed.
TEST(LayoutEdit, AStepHoldsOnlyWhatItsActionChanged)
{
    Store s = NewField();
    s.HeadsMode = true;
    for (float x : {2.0f, 5.0f, 8.0f})
        AddHead(s, Head(x, 3));
    const LayoutState three = CaptureLayout(s);

    // Erasing the second head keeps that head and no other.
    EraseHead(s, 1);
    const LayoutEdit erase = DiffLayout(three, s);
    EXPECT_EQ(erase.Heads.First, 1u);
    EXPECT_EQ(erase.Heads.Before, std::vector<PlacedHead>{Head(5, 3)});
    EXPECT_TRUE(erase.Heads.After.empty());
    EXPECT_FALSE(erase.Area);
    EXPECT_FALSE(erase.Grid);
    EXPECT_TRUE(erase.OutlinePoints.Empty());

    // A move is the one head before and after.
    RestoreLayout(s, three);
    s.Heads[2].X = 9;
    const LayoutEdit move = DiffLayout(three, s);
    EXPECT_EQ(move.Heads.First, 2u);
    EXPECT_EQ(move.Heads.Before, std::vector<PlacedHead>{Head(8, 3)});
    EXPECT_EQ(move.Heads.After, std::vector<PlacedHead>{Head(9, 3)});

    // Back to the outlines: the area before and after, and the mode.
    RestoreLayout(s, three);
    s.Heads.clear();
    s.HeadsMode = false;
    s.AppRate.Fill(-1);
    const LayoutEdit clear = DiffLayout(three, s);
    ASSERT_TRUE(clear.Area);
    EXPECT_EQ(clear.Area->Before, three.AppRate);
    EXPECT_EQ(clear.HeadsMode, (ValueChange<bool>{true, false}));
    EXPECT_EQ(clear.Heads.Before.size(), 3u);

    // Nothing changed: no step.
    EXPECT_TRUE(DiffLayout(CaptureLayout(s), s).Empty());
}

// An undo or redo of a layout the step does not describe changes nothing.
TEST(LayoutEdit, AStepRefusesALayoutItDoesNotDescribe)
{
    Store s = NewField();
    const LayoutState empty = CaptureLayout(s);
    AddHead(s, Head(2, 2));
    const LayoutEdit place = DiffLayout(empty, s);

    s.Heads[0].X = 4; // changed behind the history's back
    const LayoutState moved = CaptureLayout(s);
    EXPECT_FALSE(HoldsEditResult(s, place));
    EXPECT_EQ(ErrorOf([&] { RevertEdit(s, place); }), ErrSubscriptOutOfRange);
    EXPECT_EQ(CaptureLayout(s), moved);

    EXPECT_FALSE(HoldsEditStart(s, place));
    EXPECT_EQ(ErrorOf([&] { ApplyEdit(s, place); }), ErrSubscriptOutOfRange);
    EXPECT_EQ(CaptureLayout(s), moved);
}
