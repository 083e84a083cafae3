#pragma once

#include "reports/report_page.h"

// The table of the sprinkler kinds of the analysed layout, one row per kind
// (number, name, nozzle, pressure, arc), at the current line of the report
// grid. Kinds not tested at the laboratory carry an asterisk and a note
// follows the table. The current line ends two lines below the table. Does
// nothing after a printer error.
void PrintSprinklerList(ReportContext& report);

// The number of sprinkler kinds among the heads (the highest KindNo).
int SprinklerKindCount(const Store& store);

// The row shades: 236 for the first row, 250 for the second, alternating; at
// most this many rows are shaded.
inline constexpr int ShadedListRows = 70;
