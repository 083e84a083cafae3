#pragma once

#include <string>
#include <vector>

#include "reports/report_page.h"

// The table of the sprinkler kinds of the analysed layout, one row per kind
// (number, name, nozzle, pressure, flow per head, arc, number of heads) and a
// row with the total of the heads, at the current line of the report grid.
// Kinds not tested at the laboratory carry an asterisk and a note follows the
// table. Rows that do not fit the page continue on the next one, under the
// page heading and the table's header row. From `fromRow` (0 for the whole
// table) the rows before it are left out: the layout report prints the rows
// of its last page again. The current line ends two lines below the table;
// returns the first row printed on the last page. Does nothing after a
// printer error.
int PrintSprinklerList(ReportContext& report, int fromRow = 0);

// One row of the table: the kind, its description from its first head, and
// how many heads of it the layout has.
struct SprinklerKindRow {
    int Kind = 0;
    HeadSummaryEntry Summary;
    int Heads = 0;
};
std::vector<SprinklerKindRow> SprinklerKindRows(const Store& store);

// The number of sprinkler kinds among the heads (the highest KindNo).
int SprinklerKindCount(const Store& store);

// The unit of the flow column: "gpm", in metric units m³/h (8-bit text).
std::string FlowUnitText(const Store& store);
