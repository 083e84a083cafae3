/*
 * Holds the rules for a grid size entered by the user and moves the size fields in and out of a
 * layout. CheckGridSize returns the first rule broken as a GridSizeFault; GridSizeFaultText turns
 * that into a message, and GridSizeFaultInWidth tells which of the two sizes is to blame. Nothing
 * here links the check to SetGridSize, which copies whatever it is given.
 */
#include "core/grid_size_rules.h"

#include "core/numtext.h"

GridSizeFault CheckGridSize(const GridSizeEntry& e, const Layout* resized)
{
    // Exact comparison with the three float values: 0.25 is refused, and so is anything merely
    // close to 0.1.
    if (e.Divisions != 1.0f && e.Divisions != 0.1f && e.Divisions != 0.5f)
        return GridSizeFault::Divisions;
    if (!PointSizeWithinLimits(e.Points))
        return GridSizeFault::PointSize;
    if (e.Width < 1 || e.Height < 1)
        return GridSizeFault::ZeroSize;
    if (e.Width > kLargestGrid || e.Height > kLargestGrid)
        return GridSizeFault::TooLarge;
    // Comes after the limits on point size and grid size, so both factors are already in range.
    if (e.Width * e.Points > kLargestPicture || e.Height * e.Points > kLargestPicture)
        return GridSizeFault::PictureTooLarge;
    if (resized) {
        // A reduction matters only once something is drawn: with heads on a 100 x 80 grid, 100 x
        // 70 is refused, while an empty layout may shrink.
        const bool drawn = !resized->OutlinePoints.empty() || !resized->Polygons.empty() || !resized->Heads.empty();
        if (drawn && (e.Width < resized->GridWidth || e.Height < resized->GridHeight))
            return GridSizeFault::Reduced;
    }
    return GridSizeFault::None;
}

std::string GridSizeFaultText(GridSizeFault fault, int points)
{
    switch (fault) {
    case GridSizeFault::None:
        return "";
    case GridSizeFault::Divisions:
        return "Divisions can only be 0.1, 0.5, or 1.0!";
    case GridSizeFault::PointSize:
        return "Point size must be between 6 and 15!";
    case GridSizeFault::ZeroSize:
        return "Can't have a zero value!";
    case GridSizeFault::TooLarge:
        return "Maximum grid size is 200 x 200";
    case GridSizeFault::PictureTooLarge: {
        // Divides by `points`, which must not be 0; CheckGridSize returns this fault only for a
        // point size within the limits.
        const std::string limit = FormatMask(static_cast<double>(kLargestPicture) / points, "###");
        return "Maximum grid size for a point size of " + NumberToText(points) + " is " + limit + " x " + limit;
    }
    case GridSizeFault::Reduced:
        return "Grid Size cannot be reduced, only expanded!";
    }
    return "";
}

// With both sizes at fault the width is named: 0 x 0 gives true, 50 x 0 false. For a fault that
// concerns neither size alone the answer is false too.
bool GridSizeFaultInWidth(GridSizeFault fault, const GridSizeEntry& e)
{
    switch (fault) {
    case GridSizeFault::ZeroSize:
        return e.Width < 1;
    case GridSizeFault::TooLarge:
        return e.Width > kLargestGrid;
    case GridSizeFault::PictureTooLarge:
        return e.Width * e.Points > kLargestPicture;
    default:
        return false;
    }
}

GridSize GridSizeOf(const Layout& layout)
{
    // Initialized by position, so the order here must match the members of GridSize.
    return GridSize{layout.GridWidth,  layout.GridHeight, layout.LayoutWidth, layout.LayoutHeight,
                    layout.UnitLength, layout.SnapStep,   layout.CellPixels,  layout.SavedCellPixels};
}

// Counterpart of GridSizeOf: a field added to one has to be added to the other, or a saved size is
// not fully restored.
void SetGridSize(Layout& layout, const GridSize& size)
{
    layout.GridWidth = size.GridWidth;
    layout.GridHeight = size.GridHeight;
    layout.LayoutWidth = size.LayoutWidth;
    layout.LayoutHeight = size.LayoutHeight;
    layout.UnitLength = size.UnitLength;
    layout.SnapStep = size.SnapStep;
    layout.CellPixels = size.CellPixels;
    layout.SavedCellPixels = size.SavedCellPixels;
}
