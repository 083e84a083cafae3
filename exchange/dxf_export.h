#pragma once

#include <string>

#include "exchange/exchange_layout.h"

// The layout as a CAD drawing (DXF, AutoCAD 2000), in the layout's length unit
// ($INSUNITS feet or metres), with the field's bottom-left corner at (0, 0) and
// y up, so that the drawing looks as the window shows the field. Layers:
// - FIELD: the field rectangle, a closed polyline;
// - AREAS: each area that is not irrigated, a closed polyline;
// - HEADS: one block per sprinkler kind ("KIND1" …: the head marker and a
//   tick towards its 0° direction), inserted at each head and turned by its
//   rotation, with the attributes NAME, NOZZLE, PRESSURE, ARC and RUNTIME;
// - COVERAGE: each head's wetted arc (an arc and its two radii, or a circle)
//   or strip (a closed polyline);
// - TEXT: each head's kind number, as the layout report labels it.

// The drawing's bytes (ASCII DXF).
std::string LayoutDxf(const ExchangeLayout& layout);

// Written atomically; a failure raises VelmoraError naming the file.
void WriteLayoutDxf(const ExchangeLayout& layout, const std::string& path);

// The layer names, in the order the drawing's layer table lists them.
inline constexpr const char* kCadLayers[] = {"FIELD", "AREAS", "HEADS", "COVERAGE", "TEXT"};
