#pragma once

#include "reports/report_page.h"

// The statistics box at the current line of the report grid: DU, CU and the
// SC ("N/A" before an SC is computed) on the first line, the minimum, mean
// and maximum rate on the second, framed in three columns.
void PrintStatsBlock(ReportContext& report);

// The cell size of the layout drawing in printer pixels: the integer part of
// the smaller of (page width - 600) / layout width and (page height - top -
// 600) / layout height, at most 30.
int LayoutCellPixels(int pageWidth, int pageHeight, double top, int layoutWidth, int layoutHeight);

// The step between the grid lines the layout drawing shows: every line when
// they stand at least about 1.5 mm apart on paper, otherwise every 5th or
// every 10th. Only the lines drawn are numbered.
int LayoutGridStep(double cellTwips);

// The layout report: the heading and the sprinkler list, then the field drawn
// to scale in printer pixels: dotted grid lines (thinned where they would
// stand too close) with their numbers on all four sides, the polygons, the
// open outline, every head's wetted arc or strip clipped to the field, the
// border, the heads numbered by kind, and the grid-size caption.
void PrintLayoutReport(ReportContext& report);
