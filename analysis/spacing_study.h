#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/test_data_checks.h"
#include "core/profile_record.h"
#include "datafiles/data_grid_file.h"

// The spacing study: one full-circle sprinkler repeated without end over the
// field in a square, rectangular or triangular pattern, and the uniformity
// figures of the overlapped rates over one periodic cell of the pattern, for
// every spacing of a range. The window and `velmora-cli study` both call it.

enum class SpacingPattern {
    Square,      // heads S apart along the rows, rows S apart
    Rectangular, // heads S apart along the rows, rows L apart
    Triangular,  // rows L apart, every other row shifted by S/2
};

// "square", "rect", "triangle"; and back (nullopt for any other word).
const char* PatternName(SpacingPattern pattern);
std::optional<SpacingPattern> PatternOfName(const std::string& name);

// The sprinkler made ready for the study: its catch grid as rates, exactly as
// the coverage fill converts a full circle (test minutes, the file's units and
// the unit system).
struct StudySprinkler {
    SprinklerGrid Rates;  // in 1/RateScale of the active rate unit
    float CanSpacing = 0; // between the cans, in the active length unit
    double HeadCol = 0;   // where the head stood, in grid indices (between cans for a corner grid)
    double HeadRow = 0;
    float Flow = 0; // the stated flow: gpm, or m³/h in metric units; 0 when not stated
    bool MetricMode = false;
    std::vector<CheckWarning> Warnings; // StudyWarnings of the test data
};

// The full circle a library record's radial profile gives.
SprinklerGrid StudyGridOfRecord(const ProfileRecord& record, bool metricMode);

// Why the study cannot take `data` (a data grid as read, or StudyGridOfRecord),
// as a sentence naming the fault, or "" when it can: no head position, a test
// of an arc other than 360 degrees or a strip (wetted less than half as wide
// as long; the study is for full circles), no catch at all, metric test data
// in English units.
std::string StudyRefusal(const SprinklerGrid& data, bool metricMode);
// Whether a test wets a strip: its wetted cans reach less than half as far
// across (both sides together) as along, the head where the grid states it.
bool WetsAStrip(const SprinklerGrid& data);

// What the figures of a test the study takes are to be read with, worded as
// the test-data checks word theirs: a full circle whose wetted reach on one
// side of the head is less than half its farthest ("reach": taken in wind, or
// on a grid laid off-centre) is studied as it was measured.
std::vector<CheckWarning> StudyWarnings(const SprinklerGrid& data, bool metricMode);

// The sprinkler for the study, with its StudyWarnings. Raises VelmoraError:
// ErrIllegalFunctionCall for data StudyRefusal refuses, ErrInvalidPropertyValue
// for data the fill refuses (no test time, no can spacing, a negative or absurd
// catch).
StudySprinkler PrepareStudySprinkler(const SprinklerGrid& data, bool metricMode);

// A range of spacings: From, From + Step, … up to To (To itself when the steps
// reach it, to a millionth of a step). A single spacing has From == To.
struct SpacingRange {
    double From = 0;
    double To = 0;
    double Step = 0;
};
// The most spacings one range gives.
inline constexpr int kMaxRangeSpacings = 1000;
// What is wrong with the range, as a sentence beginning with `what`, or "":
// a spacing of 0 or below, a step of 0 or below that never reaches To, a To
// below From, more than kMaxRangeSpacings spacings, a number that is not finite.
std::string RangeRefusal(const SpacingRange& range, const std::string& what);
// The spacings of a range that RangeRefusal accepts.
std::vector<float> RangeValues(const SpacingRange& range);

// The row spacing of the triangle for a spacing S along the rows: S·√3/2 (the
// equilateral triangle) taken to the nearest whole number of can spacings, at
// least one.
float TriangleRowSpacing(const StudySprinkler& sprinkler, float spacing);

// The overlapped rates around the reference head of the pattern, at the can
// positions of the test: point (i, j) stands i cans across and j cans down
// from the first can at or after the head. The cell itself is CellColumns ×
// CellRows points (every can position inside the S × L cell); `moreColumns`
// and `moreRows` extend the grid beyond it with the pattern's own rates (the
// windows of the SC that wrap around the cell). Rates are whole numbers of
// 1/RateScale of the rate unit: every head of the pattern adds its rates as
// the coverage fill adds a head (the same interpolation, rounded half to even
// after each head), the heads taken row by row from the top and each row from
// the left, as a layout of the pattern lists them. At spacings that are whole
// numbers of cans the points are those of the analysis of such a layout, to
// the last digit. Raises VelmoraError(ErrOverflow) when a sum leaves the
// 16-bit range or the cell holds more than kMaxCellPoints points.
struct OverlapGrid {
    int CellColumns = 0;
    int CellRows = 0;
    int Columns = 0; // CellColumns + moreColumns
    int Rows = 0;
    std::vector<std::int16_t> Rates; // row by row
    std::int16_t At(int column, int row) const
    {
        return Rates[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                     static_cast<std::size_t>(column)];
    }
};
inline constexpr int kMaxCellPoints = 40000;
OverlapGrid OverlapRates(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                         int moreColumns = 0, int moreRows = 0);

// The figures of one spacing, rates in the active rate unit (in/h or mm/h).
struct SpacingFigures {
    float Spacing = 0;    // S, along the rows, in the active length unit
    float RowSpacing = 0; // L, between the rows
    int Points = 0;       // points of the cell
    float ChristiansenCU = 0;
    float DistUniformity = 0; // low quarter: the lowest ⌊n/4⌋ points
    float DULowHalf = 0;      // the lowest ⌊n/2⌋ points
    float MeanRate = 0;
    float MinRate = 0;
    float MaxRate = 0;
    std::optional<float> SchedCoeff; // when an SC area was asked for
    float GrossRate = 0;             // from the stated flow over S × L
};

// The figures of one spacing (the row spacing is ignored for the square). The
// SC takes the driest window of `scArea` square length units (0: none), its
// size as the analysis sizes it on the cell, wrapping around the cell.
// Raises VelmoraError as OverlapRates does.
SpacingFigures StudySpacing(const StudySprinkler& sprinkler, SpacingPattern pattern, float spacing, float rowSpacing,
                            int scArea);

struct StudyRequest {
    SpacingPattern Pattern = SpacingPattern::Square;
    SpacingRange Spacings;
    // The rows of the rectangle (every row spacing with every spacing); for the
    // triangle, the rows instead of the equilateral ones.
    std::optional<SpacingRange> RowSpacings;
    int SCArea = 0;
};

// Every spacing of the request, in order (spacing first, then row spacing).
// Raises VelmoraError as StudySpacing does, its detail naming the spacing
// ("Spacing 5 x 5: the overlapped rate is beyond the program's range").
std::vector<SpacingFigures> RunSpacingStudy(const StudySprinkler& sprinkler, const StudyRequest& request);
