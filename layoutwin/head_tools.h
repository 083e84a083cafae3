#pragma once

#include <string>

#include "core/slot.h"
#include "layoutwin/grid_tool.h"

class CommandWindow;
struct PlacedHead;

// The head tools of heads mode: the six slot tools that place heads, the
// Eraser and the Pointer. The rules live in editing/placement.h; these classes
// draw what a press did and ask the window for the rest.

// Shared by all head tools: the preview of the slot the mouse carries
// (WindowState::Editing.DragSlot), the tool's own slot or the one a Pointer
// move carries, and the end of a Pointer move.
class HeadToolBase : public GridTool {
  public:
    explicit HeadToolBase(CommandWindow& window) : window_(window) {}

    void Preview(ToolContext& context, float x, float y) override;
    void Release(ToolContext& context, float x, float y) override;

  protected:
    CommandWindow& window_;
};

// Places a head of one palette slot; the right button turns the slot by the
// rotation step, Ctrl+R and Ctrl+L by one degree.
class HeadSlotTool final : public HeadToolBase {
  public:
    HeadSlotTool(Slot slot, CommandWindow& window) : HeadToolBase(window), slot_(slot) {}

    void Press(ToolContext& context, int button, float x, float y) override;
    bool Key(ToolContext& context, int character) override;

  private:
    Slot slot_;
};

// Removes the head under the press and draws the picture again.
class EraserTool final : public HeadToolBase {
  public:
    using HeadToolBase::HeadToolBase;
    void Press(ToolContext& context, int button, float x, float y) override;
};

// The status text of a head the Pointer picked: its data file, or its
// library and record ("SAMPLE.PRF, record 3").
std::string PickedHeadText(const PlacedHead& head);

// Picks the head under the press (its file name in the status text); moving
// the mouse with the button down carries its preview, releasing puts it there.
class PointerTool final : public HeadToolBase {
  public:
    using HeadToolBase::HeadToolBase;
    void Press(ToolContext& context, int button, float x, float y) override;
};
