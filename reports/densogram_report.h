#pragma once

#include "reports/report_page.h"

// Printed size of one grid point of the densogram, in twips.
inline constexpr int DensogramPointTwips = 50;

// Raises the resolution of the field for the printed densogram: doubled when
// the doubled picture is at most 10000 twips across and under 10000 down,
// and doubled once more when that holds again. Sets ResolutionFactor (1, 2
// or 4) and RaisedResolution. A field already raised is left as it is. The
// printed densogram raises a copy of the store it prints from.
void RaiseResolutionForPrint(Store& store);

// The rates the greys of the printed densogram run over: white at Base, black
// at Max (the highest rate). Base is 0 (the plain ramp) when some irrigated
// point is dry; when every irrigated point has water it lies an eighth of the
// range below the lowest rate, so that a field of fairly even rates keeps its
// contrast instead of printing nearly black.
struct PaperRamp {
    int Base = 0;
    int Max = 0;
};
PaperRamp DensogramPaperRamp(const Store& store);

// The densogram report: the heading, the sprinkler list (the picture moves
// to a page of its own when the list leaves no room) and the statistics box,
// then every point of the field as a grey square, darker for more water
// (over the ramp above, which a line under the picture states), with the
// polygons blanked, the open outline, the driest SC window (black inside a
// white outline, so that it shows on dark grey) and, on request, the
// numbered heads. Leaves the field at its raised resolution.
void PrintDensogramReport(ReportContext& report);
