#include "editing/placement.h"

#include <algorithm>
#include <cmath>

#include "core/numtext.h"

namespace {

// Tenths of a division, rounded half away from zero. The product is a single,
// as the coordinate is: 0.35 (0.3499999940 as a single) times 10 is 3.5 and
// rounds up, where the exact binary value would round down. Working in whole
// tenths keeps 3.2 at exactly two tenths above 3, which a float fraction would not.
double Tenths(float v)
{
    const float tenths = v * 10.0f;
    return static_cast<double>(std::round(tenths));
}

} // namespace

float SnapPosition(float snapStep, float v)
{
    if (snapStep == 1.0f)
        return static_cast<float>(RoundHalfEven(v));
    if (snapStep == 0.1f)
        return static_cast<float>(Tenths(v)) / 10.0f;
    if (snapStep == 0.5f) {
        const double tenths = Tenths(v);
        const double whole = std::floor(tenths / 10.0);
        const double part = tenths - whole * 10.0; // 0..9 tenths
        if (part > 2.0 && part < 8.0)
            return static_cast<float>(whole + 0.5);
        return static_cast<float>(RoundHalfEven(tenths / 10.0));
    }
    return v;
}

float SnapPreview(float snapStep, float v)
{
    if (snapStep == 1.0f)
        return static_cast<float>(RoundHalfEven(v));
    if (snapStep == 0.1f)
        return static_cast<float>(Tenths(v)) / 10.0f;
    if (snapStep == 0.5f) {
        const float whole = std::floor(v);
        const float part = v - whole; // exact in single precision
        if (part > 0.25f && part < 0.75f)
            return whole + 0.5f;
        return static_cast<float>(RoundHalfEven(v));
    }
    return v;
}

void ClampToField(const Store& store, float& x, float& y)
{
    if (x > store.GridWidth)
        x = store.GridWidth;
    if (y > store.GridHeight)
        y = store.GridHeight;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
}

void SnapAndClamp(const Store& store, float& x, float& y)
{
    x = SnapPosition(store.SnapStep, x);
    y = SnapPosition(store.SnapStep, y);
    ClampToField(store, x, y);
}

void StartWithoutFillHistory(HeadEditing& editing)
{
    editing.PickedHead = -1;
    editing.Dragging = false;
}

float SlotFillStep(const Store& store, Slot slot)
{
    if (store.UnitLength == 0)
        return 0;
    return store.Slots[SlotIndex(slot)].Radius / store.UnitLength;
}

// ---- Placing and editing heads ------------------------------------------------

namespace {

int Rounded(float v)
{
    return static_cast<int>(RoundHalfEven(v));
}

// The area flag at the grid point nearest to (x, y): true outside the
// irrigated area. A point beyond the area grid counts as outside.
bool OutsideAt(const Store& store, float x, float y)
{
    const int i = Rounded(x);
    const int j = Rounded(y);
    return !store.AppRate.InBounds(i, j) || store.AppRate(i, j) == -1;
}

bool HeadAt(const Store& store, float x, float y)
{
    return std::any_of(store.Heads.begin(), store.Heads.end(),
                       [x, y](const PlacedHead& head) { return head.X == x && head.Y == y; });
}

SlotInfo& SlotOf(Store& store, Slot slot)
{
    return store.Slots[SlotIndex(slot)];
}

// The slot's shape copied into a head: the arc for the circle slots, all four
// extents for the strips.
void CopySlotShape(const SlotInfo& from, Slot slot, PlacedHead& head)
{
    head.StartAngle = from.StartAngle;
    head.EndAngle = from.EndAngle;
    if (IsStripSlot(slot)) {
        head.FarX = from.FarX;
        head.FarY = from.FarY;
    }
}

void RemoveHead(Store& store, int index)
{
    store.Heads.erase(store.Heads.begin() + index);
}

HeadPress PlaceNewHead(Store& store, HeadEditing& editing, Slot tool, float x, float y)
{
    if (OutsideAt(store, x, y) && !store.OutsidePlacement)
        return HeadPress::Refused;
    if (HeadAt(store, x, y))
        return HeadPress::Refused;
    if (store.Heads.size() >= kMaxHeads)
        return HeadPress::LimitReached;
    PlacedHead head;
    head.Slot = tool;
    // A slot without a loaded sprinkler has no file and no radius to give.
    if (!TakeSlotSprinkler(store, head))
        return HeadPress::Refused;

    if (store.AutoRotate && tool != Slot::PartCircle)
        AutoRotateHead(store, tool, x, y);
    const SlotInfo& slot = SlotOf(store, tool);
    head.X = x;
    head.Y = y;
    head.Rotation = ToInt16(slot.SlotTurn);
    head.RunPercent = 100;
    CopySlotShape(slot, tool, head);

    store.Heads.push_back(head);
    editing.AnchorX = x;
    editing.AnchorY = y;
    return HeadPress::Placed;
}

} // namespace

bool TakeSlotSprinkler(const Store& store, PlacedHead& head)
{
    const int s = SlotNumber(head.Slot);
    const SlotInfo& slot = store.Slots[SlotIndex(head.Slot)];
    const int line = static_cast<int>(slot.ListIndexField);
    if (line < 0 || !store.ListEntries.InBounds(s, line))
        return false;
    const ListEntry& entry = store.ListEntries(s, line);
    head.DataFile = entry.DataFile;
    head.RecordNo = entry.RecordNo;
    head.Radius = slot.Radius;
    return true;
}

void TakeSlotShape(const Store& store, PlacedHead& head)
{
    CopySlotShape(store.Slots[SlotIndex(head.Slot)], head.Slot, head);
}

int HeadNear(const Store& store, float x, float y)
{
    for (std::size_t k = 0; k < store.Heads.size(); ++k) {
        const PlacedHead& head = store.Heads[k];
        if (std::fabs(x - head.X) <= 1 && std::fabs(y - head.Y) <= 1)
            return static_cast<int>(k);
    }
    return -1;
}

HeadPress PressEraser(Store& store, float x, float y)
{
    const int found = HeadNear(store, x, y);
    if (found < 0)
        return HeadPress::NothingErased;
    RemoveHead(store, found);
    return HeadPress::Erased;
}

HeadPress PressPointer(Store& store, HeadEditing& editing, float x, float y)
{
    const int found = HeadNear(store, x, y);
    if (found < 0)
        return HeadPress::NothingPicked;
    const PlacedHead& head = store.Heads[static_cast<std::size_t>(found)];
    editing.DragSlot = head.Slot;
    editing.Dragging = true;
    editing.DragIndex = found;
    SlotInfo& slot = SlotOf(store, head.Slot);
    slot.SlotTurn = head.Rotation;
    slot.StartAngle = head.StartAngle;
    slot.EndAngle = head.EndAngle;
    if (IsStripSlot(head.Slot)) {
        slot.FarX = head.FarX;
        slot.FarY = head.FarY;
    }
    slot.Radius = head.Radius;
    editing.PickedHead = found;
    return HeadPress::Picked;
}

HeadPress PressSlotTool(Store& store, HeadEditing& editing, Slot slot, int button, float x, float y)
{
    if (button == 2) {
        if (slot == Slot::FullCircle)
            return HeadPress::Unchanged;
        SlotInfo& info = SlotOf(store, slot);
        info.SlotTurn += static_cast<float>(store.RotationStep);
        if (info.SlotTurn >= 360)
            info.SlotTurn -= 360;
        return HeadPress::Turned;
    }
    return PlaceNewHead(store, editing, slot, x, y);
}

HeadPress PlaceHeadAt(Store& store, HeadEditing& editing, Slot slot, int button, float& x, float& y)
{
    store.LayoutSaved = false;
    SnapAndClamp(store, x, y);
    return PressSlotTool(store, editing, slot, button, x, y);
}

void AutoRotateHead(Store& store, Slot tool, float x, float y)
{
    auto a = [&](float dx, float dy) { return OutsideAt(store, x + dx, y + dy); };
    if (tool == Slot::FullCircle || tool == Slot::FullStrip || (a(0, 0) && store.OutsidePlacement))
        return;
    bool interior = true;
    for (int dy = -1; dy <= 1 && interior; ++dy)
        for (int dx = -1; dx <= 1 && interior; ++dx)
            interior = !a(static_cast<float>(dx), static_cast<float>(dy));
    if (interior)
        return;

    SlotInfo& slot = SlotOf(store, tool);
    const bool quarter = tool == Slot::QuarterCircle;
    for (int r : {0, 90, 180}) {
        slot.SlotTurn = static_cast<float>(r);
        bool holds = false;
        if (quarter) {
            switch (r) {
            case 0:
                holds = !a(1, 0) && !a(0, 1);
                break;
            case 90:
                holds = !a(-1, 0) && !a(0, 1);
                break;
            default:
                holds = !a(0, -1) && !a(-1, 0);
                break;
            }
        } else {
            switch (r) {
            case 0:
                holds = a(-1, -1) && a(1, -1);
                break;
            case 90:
                holds = a(1, -1) && a(1, 1);
                break;
            default:
                holds = a(1, 1) && a(-1, 1);
                break;
            }
        }
        if (holds)
            return;
    }
    slot.SlotTurn = 270;
}

void TurnSlotByDegree(Store& store, Slot slot, int delta)
{
    float& turn = SlotOf(store, slot).SlotTurn;
    turn += static_cast<float>(delta);
    if (turn >= 360)
        turn -= 360;
    if (turn < 0)
        turn = 359;
}

bool DropDraggedHead(Store& store, HeadEditing& editing, float x, float y)
{
    if (!editing.Dragging)
        return false;
    SnapAndClamp(store, x, y);
    const int index = editing.DragIndex;
    if (index >= 0 && index < static_cast<int>(store.Heads.size()) && editing.DragSlot) {
        PlacedHead& head = store.Heads[static_cast<std::size_t>(index)];
        head.X = x;
        head.Y = y;
        CopySlotShape(SlotOf(store, *editing.DragSlot), *editing.DragSlot, head);
    }
    editing.DragSlot.reset();
    editing.Dragging = false;
    return true;
}

namespace {

// One fill's placing: every head through the window's place function until
// the layout holds as many heads as it can; then the position left without
// a head is kept and nothing more is placed.
class Filler {
  public:
    Filler(Store& store, const PlaceFunction& place) : store_(store), place_(place) {}

    // False once the limit is reached (x and y then name where it stopped).
    bool Place(float& x, float& y)
    {
        if (store_.Heads.size() >= kMaxHeads) {
            stoppedAt_ = PointS{x, y};
            return false;
        }
        place_(x, y);
        return true;
    }

    // The heads of one row to the right of x, as both fills along a row place
    // them: every step while the position before it lay at most one step from
    // the right edge, each one inside the field placed. False when the row
    // ended early: the snapping swallowed a step, or the limit was reached.
    bool Row(float& x, float& y, float step)
    {
        do {
            const float from = x;
            x += step;
            if (x < store_.GridWidth) {
                if (!Place(x, y))
                    return false;
                if (x <= from)
                    return false;
            }
        } while (!(x > store_.GridWidth - step));
        return true;
    }

    bool Stopped() const { return stoppedAt_.has_value(); }
    FillResult Result() const { return FillResult{stoppedAt_}; }

  private:
    Store& store_;
    const PlaceFunction& place_;
    std::optional<PointS> stoppedAt_;
};

// Runs one fill.
template <class Loop> FillResult RunFill(Store& store, const PlaceFunction& place, Loop loop)
{
    Filler filler(store, place);
    loop(filler);
    return filler.Result();
}

} // namespace

std::string HeadLimitText()
{
    return "At most 32,767 heads";
}

std::string FillStoppedText(const PointS& at)
{
    return HeadLimitText() + ": the fill stopped at (" + TrimLeft(NumberToText(at.X)) + ", " +
           TrimLeft(NumberToText(at.Y)) + ")";
}

FillResult FillAcross(Store& store, HeadEditing& editing, const PlaceFunction& place)
{
    return RunFill(store, place, [&](Filler& fill) {
        const float step = editing.FillAcrossStep;
        if (step > 0)
            fill.Row(editing.AnchorX, editing.AnchorY, step);
    });
}

FillResult FillDown(Store& store, HeadEditing& editing, const PlaceFunction& place)
{
    return RunFill(store, place, [&](Filler& fill) {
        float& y = editing.AnchorY;
        const float step = editing.FillDownStep;
        if (!(step > 0))
            return;
        do {
            const float from = y;
            y += step;
            if (y < store.GridHeight) {
                if (!fill.Place(editing.AnchorX, y))
                    return;
                if (y <= from)
                    return;
            }
        } while (!(y > store.GridHeight - step));
    });
}

FillResult FillAcrossAndDown(Store& store, HeadEditing& editing, const PlaceFunction& place)
{
    return RunFill(store, place, [&](Filler& fill) {
        float& x = editing.AnchorX;
        float& y = editing.AnchorY;
        const float across = editing.FillAcrossStep;
        const float down = editing.FillDownStep;
        if (!(across > 0) || !(down > 0))
            return;
        const float x0 = x;
        bool second = false;
        do {
            const float rowY = y;
            // The row's first head (on the first row the anchor's own place),
            // then the rest of the row as Fill Across places it.
            if (y < store.GridHeight) {
                if (x < store.GridWidth && !fill.Place(x, y))
                    return;
                if (!fill.Row(x, y, across) && fill.Stopped())
                    return;
            }
            y += down;
            float shift = 0;
            if (!second) {
                second = true;
                shift = editing.RowOffset;
            } else {
                second = false;
            }
            x = x0 + shift;
            if (y <= rowY)
                return; // the snapping swallowed the step down
        } while (!(y > store.GridHeight));
    });
}
