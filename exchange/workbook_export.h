#pragma once

#include <string>

#include "exchange/exchange_layout.h"

// The results of an analysed layout as a spreadsheet workbook (.xlsx), the
// same from the results view's Export and velmora-cli analyze --xlsx:
// - "Figures": one row per figure of the figures JSON (its key in the last
//   column), with its unit; the shares (DU, CU) as percentages.
// - "Rates": the rate grid in the rate unit, the points' distances in the
//   length unit along the first row and column, each cell shaded as the
//   densogram shades it; points outside the irrigated area stay empty.
// - "Heads": the sprinkler list (one row per kind with its heads and their
//   flow, and the total), then every head.

// The workbook's bytes. Raises VelmoraError when the layout has not been
// analysed (5) or the workbook cannot be made.
std::string ResultsWorkbook(const ExchangeLayout& layout);

// Written atomically: a failed write leaves an existing file as it was and
// raises VelmoraError naming the file.
void WriteResultsWorkbook(const ExchangeLayout& layout, const std::string& path);
