/*
 * Steps the angle shown for a grid, turns the grid by it and tells metric files by their code
 * number.
 */
#include "datafiles/grid_spin.h"

#include "core/numtext.h"
#include "datafiles/profile_prep.h"

namespace {
constexpr float kHeadMarker = 9999.0f;
}

int StepSpinAngle(int angle, int step)
{
    angle += step;
    if (angle > 360)
        return 1;
    // One step down from 0 gives -1, which becomes 359.
    if (angle < 0)
        return 359;
    return angle;
}

SprinklerGrid SpinGrid(const SprinklerGrid& grid, int angle)
{
    SprinklerGrid turned = RotateDataGrid(grid, static_cast<float>(360 - angle));
    double code = LeadingNumber(turned.DataCode);
    // Codes 0 and 9 state the head position as numbers, so no cell is overwritten for them.
    if (code != 0 && code != 9) {
        int row = ToInt16(turned.HeadRow);
        int col = ToInt16(turned.HeadCol);
        if (turned.DataGrid.InBounds(row, col))
            turned.DataGrid(row, col) = kHeadMarker;
    }
    return turned;
}

bool IsMetricGridFile(const SprinklerGrid& grid)
{
    return LeadingNumber(grid.DataCode) > 4;
}
