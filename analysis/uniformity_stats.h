#pragma once

#include "core/store.h"

// Summarises AppRate over the counted points (1..GridWidth × 1..GridHeight,
// value 0 or more): MeanRate, MinRate, MaxRate in the active rate unit,
// DistUniformity (low-quarter mean / mean) and ChristiansenCU
// (1 - Σ|v - mean| / Σv).
// Degenerate fields: with no counted point every result is 0; with fewer than
// four (no low quarter) DistUniformity is 0; a mean of 0 gives DU 0 and CU 0.
void ComputeStats(Store& store);
