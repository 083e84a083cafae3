#pragma once

#include <string>

#include "datafiles/data_grid_file.h"

// Turning a measured grid to the angle its sprinkler will stand at, as the
// Modify File window and velmora-cli spin do it: the grid is turned back by the
// angle, so that the tested arc found at that angle comes to start at the
// column direction, where the fill expects a part circle's wetted sector.

// The angle after one press of Clockwise (+1) or Counter-Clock (-1): past 360
// it wraps to 1, below 0 to 359, so 0 and 360 can both be shown.
int StepSpinAngle(int angle, int step);

// The grid turned for `angle` degrees: RotateDataGrid by 360 - angle, and,
// unless the code states the head position, 9999 put back at the head so that
// the saved file marks it.
SprinklerGrid SpinGrid(const SprinklerGrid& grid, int angle);

// True for a metric data-grid file: the number on its code line is above 4.
bool IsMetricGridFile(const SprinklerGrid& grid);
