#pragma once

#include <cstdint>

#include "layoutwin/grid_tool.h"

// The area tools: Bordered Polygon (style 0), Polygon (1) and Non-Filled
// Polygon (2). A press adds an outline point and closes the outline on an
// earlier vertex; the right button takes back the last point or polygon.
// A tool number above 2, reached through an empty tool-bar position, draws
// like style 0 and is stored as that number; it draws no rubber line.
class AreaOutlineTool final : public GridTool {
  public:
    explicit AreaOutlineTool(std::int16_t style) : style_(style) {}

    void Press(ToolContext& context, int button, float x, float y) override;
    // The rubber line from the last outline point.
    void Preview(ToolContext& context, float x, float y) override;

    std::int16_t Style() const { return style_; }

  private:
    std::int16_t style_;
};
