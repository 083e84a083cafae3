/*
 * Checks how heads are placed, erased, dragged, turned and repeated across a small field. Apart
 * from the rounding test, each test builds its Store with Field(), drives it through calls such as
 * PlaceHeadAt, and reads the outcome from the store's heads and slots. HeadEditing carries what
 * must last between calls: the anchor that a placement sets and a fill starts from, the fill
 * steps, and the picked head during a drag. A fill chooses positions and hands them to a callback
 * that calls PlaceHeadAt, so filled heads meet the same snap, area and duplicate rules as single
 * presses.
 */
#include "editing/placement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A typed or clicked coordinate is a single; its tenths are taken in single
// precision, where 0.35 times 10 is 3.5 (the exact binary value of 0.35 lies
// below it and would round down).
TEST(Placement, TenthsAreTakenInSinglePrecision)
{
    struct Row {
        std::string name;
        float step, v, press, preview;
    };
    // In the second row 1.15 times 10 becomes 11.5 in single precision and rounds to 12, giving
    // 1.2. The negative row mirrors the first, so the sign does not change how far a value moves.
    const std::vector<Row> rows = {
        {"Tenth_ThreeAndAHalfHundredths", 0.1f, 0.35f, 0.4f, 0.4f},
        {"Tenth_OneFifteen", 0.1f, 1.15f, 1.2f, 1.2f},
        {"Tenth_NegativeHalfAwayFromZero", 0.1f, -0.35f, -0.4f, -0.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // EXPECT_EQ compares floats exactly, so the snapped value must be the very float that the
        // literal 0.4f gives, not merely one close to it.
        EXPECT_EQ(SnapPosition(row.step, row.v), row.press);
        EXPECT_EQ(SnapPreview(row.step, row.v), row.preview);
    }
}

} // namespace

namespace {

// A 20 × 20 field, irrigated everywhere except the square 10..20 × 10..20
// when `withHole`, every slot holding a sprinkler of radius 5.
Store Field(bool withHole = false, int width = 20, int height = 20)
{
    Store store;
    store.GridWidth = static_cast<std::int16_t>(width);
    store.GridHeight = static_cast<std::int16_t>(height);
    // The bounds reach one cell past the field on each side, and the loop below does not touch
    // that border, so it keeps -1, the value that also marks the hole.
    store.AppRate.Resize(-1, width + 1, -1, height + 1, std::int16_t{-1});
    for (int i = 0; i <= width; ++i)
        for (int j = 0; j <= height; ++j)
            store.AppRate(i, j) = withHole && i > 10 && j > 10 ? -1 : 0;
    // Six slots with one list line each. Index 0 in ListIndexField selects that line, while -1
    // means that no line is selected.
    store.ListEntries.Resize(0, 5, 0, 0);
    for (int k = 0; k < 6; ++k) {
        store.Slots[k].ListIndexField = 0;
        store.Slots[k].Radius = 5;
        store.ListEntries(k, 0) = ListEntry{FixedText<12>("SLOT" + std::to_string(k) + ".DT1"), 0};
    }
    return store;
}

// Returns the heads in store order, so a comparison with the result checks their numbering as well
// as their places.
std::vector<std::pair<float, float>> Positions(const Store& store)
{
    std::vector<std::pair<float, float>> out;
    for (std::size_t k = 0; k < store.Heads.size(); ++k)
        out.emplace_back(store.Heads[k].X, store.Heads[k].Y);
    return out;
}

} // namespace

namespace {

// ---- PlaceAt: snapping, clamping, the area and the duplicate rule ---------------

struct PlaceRow {
    std::string name;
    float snap;
    bool outsidePlacement;
    // Pressed one after another on the same store, so a later press meets the heads of the earlier
    // ones; that is how the duplicate row works.
    std::vector<std::pair<float, float>> presses;
    std::vector<std::pair<float, float>> placed;
};

TEST(Placement, PressesPlaceAtTheSnappedAndClampedPositionWhereTheRulesAllow)
{
    // At a step of 0.5, 3.26 is 6.52 steps, which rounds to 7 and gives 3.5. At a step of 1 the
    // halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. In the duplicate row 5.2 and 4.8
    // both snap to 5, so the rule compares snapped positions and not the raw presses.
    const std::vector<PlaceRow> rows = {
        {"HalfStepRoundsToTheHalfOrTheWhole",
         0.5f,
         false,
         {{3.26f, 1}, {3.78f, 2}, {3.2f, 3}},
         {{3.5f, 1}, {4, 2}, {3, 3}}},
        {"WholeStepRoundsHalvesToEven", 1, false, {{2.5f, 1}, {3.5f, 1}}, {{2, 1}, {4, 1}}},
        {"TenthStep", 0.1f, false, {{1.26f, 1.04f}}, {{1.3f, 1}}},
        {"BeyondTheFieldLandsOnItsEdge", 1, false, {{27, -3}, {-4, 25}}, {{20, 0}, {0, 20}}},
        {"SamePointTwicePlacesOneHead", 1, false, {{5.2f, 5}, {4.8f, 5}}, {{5, 5}}},
        {"OutsideTheAreaIsRefused", 1, false, {{15, 15}, {5, 15}}, {{5, 15}}},
        {"OutsidePlacementAllowsIt", 1, true, {{15, 15}}, {{15, 15}}},
    };
    for (const PlaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        Store store = Field(true);
        store.SnapStep = row.snap;
        store.OutsidePlacement = row.outsidePlacement;
        HeadEditing editing;
        for (auto [x, y] : row.presses)
            PlaceHeadAt(store, editing, Slot::FullCircle, 1, x, y);
        EXPECT_EQ(Positions(store), row.placed);
        // Each row places at least one head, so the layout must count as unsaved afterwards.
        EXPECT_FALSE(store.LayoutSaved);
    }
}

TEST(Placement, NewHeadCopiesItsSlotAndBecomesTheAnchor)
{
    Store store = Field();
    store.AutoRotate = false;
    SlotInfo& strip = store.Slots[4];
    // In order: start angle, end angle, far X, far Y, turn, radius and list index. The values
    // differ from one another so that a mixed-up copy would show.
    strip = SlotInfo{-1, -2, 3, 4, 89.5f, 7, 0};
    store.ListEntries(4, 0) = ListEntry{FixedText<12>("LIB.PRF"), 3};
    HeadEditing editing;
    float x = 6, y = 7;
    // Button 0 places a head just as button 1 does in the other tests; button 2 turns the slot
    // instead.
    ASSERT_EQ(PlaceHeadAt(store, editing, Slot::HalfStrip, 0, x, y), HeadPress::Placed);
    const PlacedHead& head = store.Heads[0];
    EXPECT_EQ(head.Slot, Slot::HalfStrip);
    EXPECT_EQ(head.Rotation, 90); // 89.5 rounded to even
    EXPECT_EQ((std::vector<float>{head.StartAngle, head.EndAngle, head.FarX, head.FarY}),
              (std::vector<float>{-1, -2, 3, 4}));
    EXPECT_EQ(head.DataFile, FixedText<12>("LIB.PRF"));
    EXPECT_EQ(head.RecordNo, 3);
    EXPECT_EQ(head.Radius, 7);
    // The run percentage does not come from the slot: a new head starts at 100, while
    // TakeSlotSprinkler leaves an existing head's value alone.
    EXPECT_EQ(head.RunPercent, 100);
    EXPECT_EQ(editing.AnchorX, 6);
    EXPECT_EQ(editing.AnchorY, 7);
}

// The heads the sprinkler panel changes take their slot's sprinkler by the same
// rule as a new head; a slot without a selected line leaves them as they are.
TEST(Placement, AHeadTakesItsSlotsSprinklerWhenTheSlotHasOne)
{
    Store store = Field();
    store.Slots[4] = SlotInfo{-1, -2, 3, 4, 0, 8, 0};
    store.ListEntries(4, 0) = ListEntry{FixedText<12>("LIB.PRF"), 4};
    PlacedHead head;
    head.Slot = Slot::HalfStrip;
    head.DataFile = FixedText<12>("OLD.DT1");
    head.Radius = 3;
    head.RunPercent = 50;
    const PlacedHead before = head;

    ASSERT_TRUE(TakeSlotSprinkler(store, head));
    EXPECT_EQ(head.DataFile, FixedText<12>("LIB.PRF"));
    EXPECT_EQ(head.RecordNo, 4);
    EXPECT_EQ(head.Radius, 8);
    EXPECT_EQ(head.RunPercent, 50);
    EXPECT_EQ(head.StartAngle, before.StartAngle); // the shape is a step of its own
    TakeSlotShape(store, head);
    EXPECT_EQ((std::vector<float>{head.StartAngle, head.EndAngle, head.FarX, head.FarY}),
              (std::vector<float>{-1, -2, 3, 4}));

    // Without a selected line the call returns false and must not have changed any part of the
    // head, hence the comparison of the whole record.
    store.Slots[4].ListIndexField = -1;
    PlacedHead untouched = before;
    EXPECT_FALSE(TakeSlotSprinkler(store, untouched));
    EXPECT_EQ(untouched, before);
}

TEST(Placement, EraserPointerAndRightButton)
{
    Store store = Field();
    store.AutoRotate = false;
    HeadEditing editing;
    // (5, 5) and (6, 6) lie exactly one unit apart on each axis, so an eraser press at (6, 6)
    // reaches both. The reach is taken per axis, as the straight distance between them is about
    // 1.41.
    for (auto [x, y] : std::vector<std::pair<float, float>>{{5, 5}, {6, 6}, {10, 10}}) {
        float px = x, py = y;
        PlaceHeadAt(store, editing, Slot::QuarterCircle, 1, px, py);
    }
    // The Eraser takes the lowest-numbered head within one unit, edges included.
    float x = 6, y = 6;
    EXPECT_EQ(PressEraser(store, x, y), HeadPress::Erased);
    EXPECT_EQ(Positions(store), (std::vector<std::pair<float, float>>{{6, 6}, {10, 10}}));
    x = 11.5f, y = 10; // 1.5 units away stays
    // With a half step 11.5 survives the snap and stays 1.5 units from the head at (10, 10). A
    // whole step would move the press to another place.
    store.SnapStep = 0.5f;
    SnapAndClamp(store, x, y);
    EXPECT_EQ(PressEraser(store, x, y), HeadPress::NothingErased);

    // The Pointer picks a head; its slot takes the head's shape; the drop
    // moves it without the area or duplicate rule.
    store.Heads[1].Rotation = 180;
    x = 10, y = 10;
    EXPECT_EQ(PressPointer(store, editing, x, y), HeadPress::Picked);
    EXPECT_EQ(editing.PickedHead, 1);
    EXPECT_EQ(store.Slots[0].SlotTurn, 180);
    // 6.2 snaps to 6 at the half step, which puts the head exactly on top of head 0.
    EXPECT_TRUE(DropDraggedHead(store, editing, 6.2f, 6));
    EXPECT_EQ(Positions(store), (std::vector<std::pair<float, float>>{{6, 6}, {6, 6}}));
    EXPECT_EQ(store.Heads[1].Rotation, 180);
    EXPECT_FALSE(editing.Dragging);
    // The first drop ended the drag, so a second one has nothing to move and returns false.
    EXPECT_FALSE(DropDraggedHead(store, editing, 1, 1));

    // The right button turns the slot by the step, and four quarter turns come round.
    store.RotationStep = 90;
    store.Slots[0].SlotTurn = 0;
    for (int k = 0; k < 4; ++k) {
        x = 1, y = 1;
        EXPECT_EQ(PlaceHeadAt(store, editing, Slot::QuarterCircle, 2, x, y), HeadPress::Turned);
    }
    EXPECT_EQ(store.Slots[0].SlotTurn, 0);
    // A full circle has no turn to change, so the right button reports Unchanged. None of the
    // right presses adds a head, and the count stays at 2.
    EXPECT_EQ(PlaceHeadAt(store, editing, Slot::FullCircle, 2, x, y), HeadPress::Unchanged);
    EXPECT_EQ(std::ssize(store.Heads), 2);
    // Single degrees ignore RotationStep and wrap both ways: 0 less 1 is 359, and 359 plus 1 is 0.
    TurnSlotByDegree(store, Slot::QuarterCircle, -1);
    EXPECT_EQ(store.Slots[0].SlotTurn, 359);
    TurnSlotByDegree(store, Slot::QuarterCircle, 1);
    EXPECT_EQ(store.Slots[0].SlotTurn, 0);
}

// ---- Auto Rotate at the corners and edges ----------------------------------------

TEST(Placement, AutoRotateTurnsHeadsToFaceTheField)
{
    struct Row {
        std::string name;
        Slot tool;
        float x, y;
        float startTurn;
        float turn;
    };
    // Y grows downwards, so (0, 0) is the top left corner, and the turns rise by 90 clockwise from
    // there. The start of 45 is a turn that no corner or edge gives, which tells a slot left alone
    // from one turned to 0.
    const std::vector<Row> rows = {
        {"QuarterTopLeft", Slot::QuarterCircle, 0, 0, 45, 0},
        {"QuarterTopRight", Slot::QuarterCircle, 20, 0, 45, 90},
        {"QuarterBottomRight", Slot::QuarterCircle, 20, 20, 45, 180},
        {"QuarterBottomLeft", Slot::QuarterCircle, 0, 20, 45, 270},
        {"HalfUpperEdge", Slot::HalfCircle, 8, 0, 45, 0},
        {"HalfRightEdge", Slot::HalfCircle, 20, 8, 45, 90},
        {"HalfLowerEdge", Slot::HalfCircle, 8, 20, 45, 180},
        {"HalfLeftEdge", Slot::HalfCircle, 0, 8, 45, 270},
        {"HalfStripLeftEdge", Slot::HalfStrip, 0, 8, 45, 270},
        {"InteriorKeepsTheTurn", Slot::QuarterCircle, 8, 8, 45, 45},
        {"FullStripKeepsTheTurn", Slot::FullStrip, 0, 0, 45, 45},
        {"FullKeepsTheTurn", Slot::FullCircle, 0, 0, 45, 45},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Store store = Field();
        store.Slots[SlotIndex(row.tool)].SlotTurn = row.startTurn;
        AutoRotateHead(store, row.tool, row.x, row.y);
        EXPECT_EQ(store.Slots[SlotIndex(row.tool)].SlotTurn, row.turn);
    }

    // Placement turns the slot when Auto Rotate is on, never the part circle.
    Store store = Field();
    store.AutoRotate = true;
    HeadEditing editing;
    float x = 20, y = 20;
    PlaceHeadAt(store, editing, Slot::QuarterCircle, 1, x, y);
    x = 20, y = 0;
    // Slots[2] belongs to the part circle. At this corner a quarter circle would be turned to 90,
    // so a rotation of 30 proves that the slot was left alone.
    store.Slots[2].SlotTurn = 30;
    PlaceHeadAt(store, editing, Slot::PartCircle, 1, x, y);
    EXPECT_EQ(store.Heads[0].Rotation, 180);
    EXPECT_EQ(store.Heads[1].Rotation, 30);
}

// ---- Fills -------------------------------------------------------------------------

TEST(Placement, FillsRepeatTheAnchorWithinTheField)
{
    using Points = std::vector<std::pair<float, float>>;
    struct Row {
        std::string name;
        int kind; // 0 across, 1 down, 2 across and down
        float across, down, offset;
        std::pair<float, float> anchor;
        Points added;
    };
    // A step that lands on the far edge is not placed: from 0 by 5 the row ends at 15. Each step
    // starts from the last snapped place: 0 + 2.5 snaps to 2, then 2 + 2.5 to 4. The shifted row
    // starts at 2.5, snapped to 2. A step of 0.4 from 3 snaps back to 3, and the fill must end
    // there rather than loop.
    const std::vector<Row> rows = {
        {"AcrossStopsShortOfTheRightEdge", 0, 5, 5, 0, {0, 0}, {{5, 0}, {10, 0}, {15, 0}}},
        {"AcrossSnapsEachStep",
         0,
         2.5f,
         0,
         0,
         {0, 3},
         {{2, 3}, {4, 3}, {6, 3}, {8, 3}, {10, 3}, {12, 3}, {14, 3}, {16, 3}, {18, 3}}},
        {"DownSkipsTheHole", 1, 5, 5, 0, {15, 0}, {{15, 5}, {15, 10}}},
        // Each row reaches as far as Fill Across does from its first head.
        {"AcrossToTheLastStepInside", 0, 8, 0, 0, {0, 0}, {{8, 0}, {16, 0}}},
        {"AcrossAndDownShiftsEverySecondRow", 2, 8, 10, 2.5f, {0, 0}, {{8, 0}, {16, 0}, {2, 10}, {10, 10}, {18, 10}}},
        {"StepBelowTheSnapEndsTheRow", 0, 0.4f, 0, 0, {3, 3}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Store store = Field(true);
        store.AutoRotate = false;
        store.OutsidePlacement = row.kind == 2; // the hole does not stop the grid of heads
        HeadEditing editing;
        float x = row.anchor.first, y = row.anchor.second;
        PlaceHeadAt(store, editing, Slot::FullCircle, 1, x, y);
        editing.FillAcrossStep = row.across;
        editing.FillDownStep = row.down;
        editing.RowOffset = row.offset;
        const PlaceFunction place = [&](float& px, float& py) {
            PlaceHeadAt(store, editing, Slot::FullCircle, 1, px, py);
        };
        if (row.kind == 0)
            FillAcross(store, editing, place);
        else if (row.kind == 1)
            FillDown(store, editing, place);
        else
            FillAcrossAndDown(store, editing, place);
        Points added = Positions(store);
        // The first head is the anchor's own press, not part of the fill.
        added.erase(added.begin());
        EXPECT_EQ(added, row.added);
    }
}

// A fill that meets the head limit ends there, keeps what it placed and says
// where it stopped. A single press at the limit is refused.
TEST(Placement, FillsStopAtTheHeadLimit)
{
    struct Row {
        std::string name;
        int kind;
        std::pair<float, float> anchor;
        PointS stoppedAt;
    };
    const std::vector<Row> rows = {
        {"Across", 0, {0, 5}, {6, 5}},
        {"Down", 1, {5, 0}, {5, 6}},
        {"AcrossAndDown", 2, {17, 4}, {19, 5}}, // 17..19 on the first row, 17 and 18 on the next
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Store store = Field();
        store.AutoRotate = false;
        // Leaves room for five heads. Fill Across from (0, 5) takes 1 to 5 and reports 6, the
        // first place it could not fill. The combined fill also uses the anchor's own place, which
        // is empty here because the anchor is set without a press.
        store.Heads.resize(kMaxHeads - 5); // all at (0, 0)
        HeadEditing editing;
        editing.AnchorX = row.anchor.first;
        editing.AnchorY = row.anchor.second;
        editing.FillAcrossStep = 1;
        editing.FillDownStep = 1;
        const PlaceFunction place = [&](float& px, float& py) {
            PlaceHeadAt(store, editing, Slot::FullCircle, 1, px, py);
        };
        const FillResult result = row.kind == 0   ? FillAcross(store, editing, place)
                                  : row.kind == 1 ? FillDown(store, editing, place)
                                                  : FillAcrossAndDown(store, editing, place);
        EXPECT_EQ(store.Heads.size(), kMaxHeads);
        ASSERT_TRUE(result.StoppedAt.has_value());
        EXPECT_EQ(*result.StoppedAt, row.stoppedAt);

        float x = 1, y = 1;
        EXPECT_EQ(PlaceHeadAt(store, editing, Slot::FullCircle, 1, x, y), HeadPress::LimitReached);
        EXPECT_EQ(store.Heads.size(), kMaxHeads);
    }
    EXPECT_EQ(FillStoppedText(PointS{6, 0.5f}), "At most 32,767 heads: the fill stopped at (6, .5)");

    // Below the limit a fill reports no stop.
    Store store = Field();
    HeadEditing editing;
    editing.FillAcrossStep = 5;
    EXPECT_FALSE(FillAcross(store, editing, [&](float& px, float& py) {
                     PlaceHeadAt(store, editing, Slot::FullCircle, 1, px, py);
                 }).StoppedAt.has_value());
}

} // namespace
