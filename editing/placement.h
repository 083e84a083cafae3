#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <optional>

#include "core/store.h"

// Where a press on the grid lands: the snapping and clamping that every
// placement, outline point and typed position goes through before it is used,
// and the state that placing and editing heads keeps between presses.

// A clicked coordinate snapped to the grid step (1, 0.5 or 0.1 divisions):
//   1:   rounded, halves to the even neighbour (2.5 gives 2, 3.5 gives 4);
//   0.1: rounded to one decimal place, halves away from zero;
//   0.5: first rounded to one decimal place (halves away from zero); a tenth
//        part of 3 to 7 gives the half unit, any other the nearest whole unit
//        (3.26 gives 3.5, 3.2 gives 3, 3.78 gives 4).
// The tenths are taken in single precision, as the coordinate is held: a typed
// 0.35 is ten times 0.35 rounded to a single, 3.5, and gives 0.4.
// Any other step leaves the coordinate as it is.
float SnapPosition(float snapStep, float v);

// The snapping of the mouse-move read-out and previews, which differs at the
// quarter: with step 0.5 a fraction strictly between 0.25 and 0.75 gives the
// half unit, else the nearest whole unit (3.25 shows 3 while a press places at 3.5).
float SnapPreview(float snapStep, float v);

// Keeps a position on the field: beyond the right or bottom edge it is put on
// that edge, then a negative coordinate becomes 0.
void ClampToField(const Store& store, float& x, float& y);

// Snap both coordinates with SnapPosition and clamp them: the position a press
// at (x, y) acts on. Rewrites x and y, as the fill commands rely on.
void SnapAndClamp(const Store& store, float& x, float& y);

// What placing and editing heads remembers between presses: where the last
// head went (the fills start there), the fill distances, and the head the
// Pointer holds. Positions and distances are in grid units.
struct HeadEditing {
    float AnchorX = 0;
    float AnchorY = 0;
    float FillAcrossStep = 0;
    float FillDownStep = 0;
    float RowOffset = 0;
    int PickedHead = -1; // the index in Heads; -1: none
    bool Dragging = false;
    int DragIndex = -1;
    // The slot the preview draws: the current slot tool's, or the one a
    // Pointer move carries; none for the Eraser and the Pointer.
    std::optional<Slot> DragSlot = Slot::QuarterCircle;
};

// A new or opened layout starts without fill history and with no head picked.
void StartWithoutFillHistory(HeadEditing& editing);

// One throw radius of `slot` in grid units: the fill distance across and down
// once that slot's tool is chosen. 0 while the unit length is not set.
float SlotFillStep(const Store& store, Slot slot);

// A head takes its slot's sprinkler: the data file and record of the slot's
// selected list line, and the slot's radius. False, and the head unchanged,
// when the slot has no line selected. A new head and the heads the sprinkler
// panel changes both take it here.
bool TakeSlotSprinkler(const Store& store, PlacedHead& head);
// A head takes its slot's shape: the arc, and for the strips all four extents.
void TakeSlotShape(const Store& store, PlacedHead& head);

// ---- Placing and editing heads ------------------------------------------------
//
// The rules of a press in heads mode, on the store and the editing state only:
// the window draws what they did (a new head, or everything again after an
// erase or a move) and shows the texts.

// "At most 32,767 heads"
std::string HeadLimitText();

// The tools of the tool bar and the Tool menu. Area mode: 0 Bordered Polygon,
// 1 Polygon, 2 Non-Filled Polygon. Heads mode: 0..5 place a head of the slot
// of that number (SlotNumber); then:
inline constexpr std::int16_t kEraserTool = 6;
inline constexpr std::int16_t kPointerTool = 7;

// The slot a heads-mode tool places; none for the Eraser and the Pointer.
constexpr std::optional<Slot> SlotOfTool(int tool)
{
    return SlotFromNumber(tool);
}
constexpr std::int16_t ToolOfSlot(Slot slot)
{
    return static_cast<std::int16_t>(SlotNumber(slot));
}

// What a press of a head tool did.
enum class HeadPress {
    Refused,       // outside the irrigated area, a head there already, or a slot without a
                   // loaded sprinkler: silent
    LimitReached,  // the layout holds kMaxHeads heads already
    Placed,        // a new head is the last in Heads
    Erased,        // a head within one unit was removed
    NothingErased, // the Eraser found no head
    Picked,        // the Pointer holds a head (PickedHead, DragIndex)
    NothingPicked, // the Pointer found no head
    Turned,        // the right button turned the slot by the rotation step
    Unchanged,     // the right button with the Full tool: nothing to turn
};

// The index of the first head within one unit of (x, y) in both directions,
// the edges included; -1 when there is none.
int HeadNear(const Store& store, float x, float y);

// The presses of the head tools at the snapped and clamped (x, y) in heads
// mode, one function for each kind of tool.
//
// A slot tool with `button` (1 left, 2 right, 0 typed or Insert): the right
// button turns the slot by RotationStep (the full circle: nothing to turn);
// otherwise it places a head of the slot unless the grid point is outside the
// area while Outside Placement is off, or a head stands exactly there; Auto
// Rotate turns the slot first (not the part circle). A placed head copies the
// slot's shape, turn, radius and its selected list entry, runs 100 % and
// becomes the anchor; the fill history ends.
HeadPress PressSlotTool(Store& store, HeadEditing& editing, Slot slot, int button, float x, float y);
// The Eraser removes the first head within one unit (later heads move down).
HeadPress PressEraser(Store& store, float x, float y);
// The Pointer picks that head; its slot takes the head's shape and turn.
HeadPress PressPointer(Store& store, HeadEditing& editing, float x, float y);

// A slot tool's press outside the window: the layout counts as changed, (x, y)
// is snapped and clamped in place, then PressSlotTool.
HeadPress PlaceHeadAt(Store& store, HeadEditing& editing, Slot slot, int button, float& x, float& y);

// Auto Rotate for a new head of `slot` at (x, y): on an edge or a corner of
// the irrigated area the slot's turn becomes the first of 0°, 90° and 180°
// that faces the field (270° when none does); at an interior point, for the
// full circle and full strip, and for a point outside the area placed with
// Outside Placement the turn stays.
void AutoRotateHead(Store& store, Slot slot, float x, float y);

// The slot's turn by one degree (Ctrl+R +1, Ctrl+L -1), kept in 0..359.
void TurnSlotByDegree(Store& store, Slot slot, int delta);

// Ends a Pointer move at (x, y) (snapped and clamped here): the held head
// moves there and takes the shape of the slot it was picked into; its turn,
// sprinkler, radius and run time stay. No area or duplicate rule applies.
// False when no head was being moved.
bool DropDraggedHead(Store& store, HeadEditing& editing, float x, float y);

// A press at (x, y) as the window makes it: rewrites x and y with the
// position it acted on. The fills call it at every position.
using PlaceFunction = std::function<void(float& x, float& y)>;

// The three fills from the anchor (AnchorX and AnchorY are the running
// position). Across and Down start one step beyond the anchor and never place
// on the right or bottom edge; Across and Down starts at the anchor and shifts
// every second row by RowOffset. A step that the snapping swallows (a
// distance below the snapping step) ends the row instead of repeating it.
// Every row of Across and Down reaches as far as Fill Across reaches from the
// row's first head. A fill that meets the head limit ends there, keeps what
// it placed (one step to undo, as every fill) and returns the position it
// stopped at.
struct FillResult {
    std::optional<PointS> StoppedAt; // the position the limit left without a head
};
FillResult FillAcross(Store& store, HeadEditing& editing, const PlaceFunction& place);
FillResult FillDown(Store& store, HeadEditing& editing, const PlaceFunction& place);
FillResult FillAcrossAndDown(Store& store, HeadEditing& editing, const PlaceFunction& place);
// "At most 32,767 heads: the fill stopped at (x, y)"
std::string FillStoppedText(const PointS& at);
