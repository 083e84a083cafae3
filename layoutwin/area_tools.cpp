/*
 * Turns presses and moves on the grid into outline edits on the store and canvas. Button 2 takes
 * back, other buttons add a point, all in the tool's style.
 */
#include "layoutwin/area_tools.h"

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/outline_editing.h"

void AreaOutlineTool::Press(ToolContext& context, int button, float x, float y)
{
    if (button == 2) {
        TakeBackOutline(context.store, GridViewOf(context.store), context.canvas, context.host, style_);
        return;
    }
    AddOutlinePoint(context.store, GridViewOf(context.store), context.canvas, x, y, style_);
}

void AreaOutlineTool::Preview(ToolContext& context, float x, float y)
{
    DrawRubberLine(context.store, context.canvas, x, y, style_);
}
