#pragma once

#include "reports/report_page.h"

// Printed size of one grid point of the densogram, in twips.
inline constexpr int DensogramPointTwips = 50;

// Raises the resolution of the field for the printed densogram: doubled when
// the doubled picture is at most 10000 twips across and under 10000 down,
// and doubled once more when that holds again. Sets ResolutionFactor (1, 2
// or 4). A field already raised (RaisedResolution) is left as it is.
void RaiseResolutionForPrint(Store& store);

// The densogram report: the heading, the sprinkler list (the picture moves
// to a page of its own when the list leaves no room) and the statistics box,
// then every point of the field as a grey square, darker for more water,
// with the polygons blanked, the open outline, the driest SC window and, on
// request, the numbered heads. Leaves the field at its raised resolution.
void PrintDensogramReport(ReportContext& report);
