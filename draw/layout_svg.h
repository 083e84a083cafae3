#pragma once

#include <string>

#include "exchange/exchange_layout.h"

// The layout as a scale drawing (SVG), with the layers of the CAD drawing as
// named groups (FIELD, AREAS, HEADS, COVERAGE, TEXT), drawn by Qt's SVG
// generator. The drawing is in millimetres at the smallest of the usual
// scales (1:50 … 1:5000) at which the field fits 250 mm, and says which.

// The scale's denominator for the layout (200 for 1:200).
int SvgScaleOf(const ExchangeLayout& layout);

// The drawing's bytes.
std::string LayoutSvg(const ExchangeLayout& layout);

// Written atomically; a failure raises VelmoraError naming the file.
void WriteLayoutSvg(const ExchangeLayout& layout, const std::string& path);
