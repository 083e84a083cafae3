#pragma once

#include <string>

#include "core/array2d.h"
#include "core/units.h"
#include "datafiles/data_grid_file.h"

class Surface;

// The picture of one data-grid file in the Modify File window: every cell a
// square of 6 pixels in its blue shade, the head's cell red, the grid
// centred on the head in a square picture. Small grids are shown doubled,
// with the cells between the measured points interpolated.

inline constexpr int kViewCellPixels = 6;

struct GridFileView {
    // Indexed from 0; the picture shows 1..ViewRows × 1..ViewCols.
    Array2D<float> ViewCells;
    int ViewRows = 0;
    int ViewCols = 0;
    int ViewHeadRow = 0;
    int ViewHeadCol = 0;
    // Cells added above and left so that the head sits in the middle.
    int ViewOffsetRow = 0;
    int ViewOffsetCol = 0;
    int Side = 0; // cells across (and down) the square picture
    bool Doubled = false;
    float ShadeK = 0; // 255 / DataMax, or 0

    int PicturePixels() const { return Side * kViewCellPixels; }
};

// The smooth doubling of a grid's 1..DataRows × 1..DataCols: each value at
// (2i − 1, 2j − 1), the cells between them the means of their neighbours,
// ViewRows = 2 × DataRows − 1. A 9999 marker is left out of the means (its
// neighbours' mean stands in for it) unless the code states the head position.
GridFileView DoubleGrid(const SprinklerGrid& grid);

// The view of a grid: doubled when the doubled picture fits the window's
// picture area (a square of at most 28 cells around the head), otherwise cell
// for cell; squared around the head. A turned grid, which holds values in its
// row and column 0, is shown with them.
GridFileView MakeGridFileView(const SprinklerGrid& grid);

// Draws the view into the persistent image of a surface in pixel scale of
// PicturePixels() square: white, then every cell in its shade, the marker red.
void DrawGridFileView(const GridFileView& view, Surface& surface);

// The dotted wedge of the tested arc turned by `angleDegrees` clockwise, on the
// temporary layer: both radii (at the angle and at the angle plus the arc) and
// the arc round the rest of the circle, centred on the head's cell, as large
// as the picture holds it whole.
void DrawTestedArc(const GridFileView& view, double angleDegrees, double arcDegrees, Surface& surface);

// For a strip test, the strip in place of the wedge: the dotted outline of
// the tested cells around the head, turned by `angleDegrees` clockwise as
// the wedge turns, on the temporary layer.
void DrawTestedStrip(const GridFileView& view, double angleDegrees, Surface& surface);

// The header lines of a data-grid file as the Modify File window shows them
// (manufacturer, model, nozzle, pressure, flow rate, arc and test date), one
// a line from line 1 in the surface's current scale, into its persistent image.
void DrawGridFileHeader(const ProfileRecord& profile, Surface& surface);

// "Modify File - maker model nozzle @ 40.0 psi": the pressure in `units`.
std::string GridFileCaption(const SprinklerGrid& grid, const UnitTable& units);
