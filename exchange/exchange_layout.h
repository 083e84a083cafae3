#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_figures.h"
#include "core/slot.h"
#include "core/store.h"

// What the workbook, the DXF and the SVG exports draw and list, as plain values
// in the layout's length units (feet or metres). Positions are as the layout
// holds them: x across to the right and y down from the field's top-left
// corner. Made from the store by ExchangeLayoutOf, the one place that knows
// where the store keeps them.

struct ExchangePoint {
    double X = 0;
    double Y = 0;
};

struct ExchangeHead {
    int Kind = 0; // the sprinkler kind the layout report labels the head with (1 first; 0 before a fill)
    ::Slot Slot = ::Slot::FullCircle;
    ExchangePoint At;
    int Rotation = 0; // whole degrees, clockwise as drawn
    int ArcDegrees = 0;
    // The wetted arc as drawn, counter-clockwise from the direction of x:
    // degrees from StartDegrees to EndDegrees, of Radius (the arc slots and the
    // full circle; a radius of 0 draws nothing).
    double StartDegrees = 0;
    double EndDegrees = 0;
    double Radius = 0;
    // The wetted strip's corners in order around it (the strip slots).
    std::array<ExchangePoint, 4> Strip{};
    double RunPercent = 100;
    std::string DataFile; // UTF-8
    int RecordNo = 0;
};

struct ExchangeKind {
    int Kind = 0;
    std::string Name; // manufacturer and model (UTF-8)
    std::string Nozzle;
    double Pressure = 0; // in the pressure unit
    double Flow = 0;     // per head, gpm or m³/h
    int ArcDegrees = 0;
    int Heads = 0;
    bool TestedAtLab = false;
};

struct ExchangeLayout {
    bool Metric = false;
    std::string LengthUnit;   // "ft" or "m"
    std::string RateUnit;     // "in/h" or "mm/h"
    std::string PressureUnit; // "psi" or "kPa"
    std::string FlowUnit;     // "gpm" or "m3/h"
    std::string Name;         // the layout file's name without its folder, or ""
    double UnitLength = 1;    // length units per grid division
    int GridWidth = 0;        // divisions
    int GridHeight = 0;
    double Width() const { return GridWidth * UnitLength; }
    double Height() const { return GridHeight * UnitLength; }

    std::vector<std::vector<ExchangePoint>> Polygons; // each closed, the closing vertex left out
    std::vector<ExchangeHead> Heads;
    std::vector<ExchangeKind> Kinds;

    // The analysis, when the layout has been analysed: the rate grid as the
    // results view holds it (Rates[y][x] for the points x = 0..GridWidth,
    // y = 0..GridHeight: the rate × RateScale, -1 outside the irrigated area)
    // and the figures.
    bool Analysed = false;
    std::vector<std::vector<int>> Rates;
    int RateScale = 1000;
    AnalysisFigures Figures;
    std::optional<SCFigures> SC;
};

// The layout of the store and, when `figures` is given, the analysis the store
// holds (Rates, HeadSummary and those figures).
ExchangeLayout ExchangeLayoutOf(const Store& store, const AnalysisFigures* figures = nullptr,
                                const std::optional<SCFigures>& sc = std::nullopt);
