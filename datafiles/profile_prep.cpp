#include "datafiles/profile_prep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/units.h"
#include "datafiles/library_file.h"

namespace {

// PointCount has three characters: a profile of more intervals is a damaged
// record, and its count must not decide how much memory the grid takes.
constexpr float kMaxPointCount = 999.0f;
// The profile holds values 0..60; a point 60 intervals away or more gets nothing.
constexpr int kLastInterval = 60;
// Twice the largest grid any source makes (a full circle of 999 intervals).
constexpr int kMaxTurnedSide = 4004;

float ValueAt(const Array2D<float>& grid, int row, int col)
{
    return grid.InBounds(row, col) ? grid(row, col) : 0.0f;
}

// The largest distance from the head (in grid indices) of any point of the
// grid that is not zero; -1 when all are zero.
double FarthestValue(const Array2D<float>& grid, float headRow, float headCol)
{
    double farthest = -1;
    for (int row = grid.FirstLow(); row <= grid.FirstHigh(); ++row) {
        for (int col = grid.SecondLow(); col <= grid.SecondHigh(); ++col) {
            if (grid(row, col) == 0)
                continue;
            const double dy = row - static_cast<double>(headRow);
            const double dx = col - static_cast<double>(headCol);
            farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
        }
    }
    return farthest;
}

// Degree and radian conversions are worked at double precision and kept as
// singles, so that the quadrant bases give whole degrees exactly (π/2 → 90).
float ToDegrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians) * 180.0 / PiValue);
}
float ToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * PiValue / 180.0);
}

// The direction of the vector (u across, v down) from the u axis towards the
// v axis, in [0, 2π), built the program's way from |arctan| and the quadrant
// so that every angle uses its own value of pi.
float DirectionOf(float u, float v)
{
    float dx = -u;
    float dy = -v;
    float a = dx != 0 ? std::fabs(std::atan(dy / dx)) : 0.0f;
    if ((dx < 0 && dy > 0) || (dx > 0 && dy < 0))
        a = HalfPi - a;
    if (dx > 0 && dy >= 0)
        a += PiValue;
    else if (dx <= 0 && dy > 0)
        a += ThreeHalvesPi;
    else if (dx >= 0 && dy < 0)
        a += HalfPi;
    return a;
}

// The mean of the head cell's direct neighbours inside the grid replaces the
// 9999 marker. A one-point grid has no neighbour: that is a division by zero.
void ReplaceMarkerIn(Array2D<float>& grid, int rows, int cols, float headRow, float headCol)
{
    int r = ToInt16(headRow);
    int c = ToInt16(headCol);
    if (r < 1 || r > rows || c < 1 || c > cols || !grid.InBounds(r, c))
        throw VelmoraError(ErrSubscriptOutOfRange, "head position outside the data grid");
    int n = 4;
    float s = 0;
    if (r == rows)
        --n;
    else
        s += ValueAt(grid, r + 1, c);
    if (r == 1)
        --n;
    else
        s += ValueAt(grid, r - 1, c);
    if (c == cols)
        --n;
    else
        s += ValueAt(grid, r, c + 1);
    if (c == 1)
        --n;
    else
        s += ValueAt(grid, r, c - 1);
    if (n == 0)
        throw VelmoraError(ErrDivisionByZero, "one-point data grid");
    grid(r, c) = s / static_cast<float>(n);
}

} // namespace

float DecodeSpacing(std::string_view twoChars)
{
    if (twoChars.empty())
        throw VelmoraError(ErrIllegalFunctionCall, "empty spacing code");
    int first = static_cast<unsigned char>(twoChars.front());
    int last = static_cast<unsigned char>(twoChars.back());
    return static_cast<float>(first * 256 + last) / 100.0f;
}

bool IsEnglishData(const SprinklerGrid& data)
{
    return data.FromLibrary ? IsEnglishProfile(data.Profile) : LeadingNumber(data.DataCode) <= 4;
}

float LengthFactorOf(const SprinklerGrid& data, bool metricMode)
{
    return metricMode && IsEnglishData(data) ? kFeetToMetres : 1.0f;
}

SprinklerGrid BuildRadialGrid(const ProfileRecord& record, Slot slot, float startAngle, float endAngle, bool metricMode)
{
    SprinklerGrid out;
    out.Profile = record;
    out.FromLibrary = true;
    const ProfileRecord& p = out.Profile;
    const float lengthFactor = LengthFactorOf(out, metricMode);

    float n = static_cast<float>(LeadingNumber(p.PointCount.Str()));
    if (!(n >= 1 && n <= kMaxPointCount))
        throw VelmoraError(ErrInvalidPropertyValue, "point count " + p.PointCount.Str());

    std::array<std::int16_t, ProfileRecord::kRadialCount> profile{};
    std::string values = p.RadialValues.Str();
    for (int i = 0; i < ProfileRecord::kRadialCount; ++i)
        profile[i] = ToInt16(LeadingNumber(std::string_view(values).substr(5 * i, 4)));

    std::string type = p.ProfileType.Str();
    float spacing = (type == " 4" || LeadingNumber(type) == 5) ? DecodeSpacing(p.SpacingCode.Str())
                                                               : static_cast<float>(LeadingNumber(p.SpacingCode.Str()));

    std::int16_t cols = ToInt16(n + 2);
    std::int16_t rows = cols;
    float headCol = 1;
    float headRow = 1;
    // The quarter's head stands in the corner, the half's on the top edge,
    // every other slot's in the middle.
    const bool acrossFromHead = slot != Slot::QuarterCircle;
    const bool downFromHead = acrossFromHead && slot != Slot::HalfCircle;
    if (acrossFromHead) {
        headCol = static_cast<float>(cols - 1);
        cols = ToInt16(2.0 * cols);
    }
    if (downFromHead) {
        headRow = static_cast<float>(rows - 1);
        rows = ToInt16(2.0 * rows);
    }

    Array2D<float> grid(0, rows + 1, 0, cols + 1, 0.0f);
    const float rowOffset = downFromHead ? -n : 0.0f;
    const float colOffset = acrossFromHead ? -n : 0.0f;
    for (int i = 1; i <= rows; ++i) {
        float dy = rowOffset + static_cast<float>(i - 1);
        for (int j = 1; j <= cols; ++j) {
            float dx = colOffset + static_cast<float>(j - 1);
            float d = std::sqrt(dx * dx + dy * dy) * lengthFactor;
            if (d > n)
                continue;
            float t = d / lengthFactor;
            float whole = std::floor(t);
            if (whole >= kLastInterval)
                continue;
            int k = static_cast<int>(whole);
            float f = t - whole;
            grid(i, j) += static_cast<float>(profile[k]) + static_cast<float>(profile[k + 1] - profile[k]) * f;
        }
    }

    if (slot == Slot::PartCircle) {
        // Part circle: only the directions from 0 up to the head's arc stay wet.
        double arc = RoundHalfEven(ToDegrees(std::fabs(endAngle - startAngle)));
        for (int i = 1; i <= rows; ++i) {
            for (int j = 1; j <= cols; ++j) {
                // Most of a profile of many intervals is zero already.
                if (grid(i, j) == 0)
                    continue;
                float phi = ToDegrees(DirectionOf(static_cast<float>(j) - headCol, static_cast<float>(i) - headRow));
                if (phi > arc && phi != 0)
                    grid(i, j) = 0;
            }
        }
    }

    out.DataGrid = std::move(grid);
    out.DataRows = rows;
    out.DataCols = cols;
    out.DataSpacing = spacing;
    out.HeadRow = headRow;
    out.HeadCol = headCol;
    return out;
}

SprinklerGrid BuildRadialGrid(const ProfileRecord& record, const PlacedHead& head, bool metricMode)
{
    return BuildRadialGrid(record, head.Slot, head.StartAngle, head.EndAngle, metricMode);
}

bool MarkerReplacementApplies(const SprinklerGrid& grid)
{
    double code = LeadingNumber(grid.DataCode);
    return code != 0 && code != 9 && grid.HeadRow != 0 && grid.HeadCol != 0;
}

void ReplaceMarker(SprinklerGrid& grid)
{
    if (!MarkerReplacementApplies(grid))
        return;
    ReplaceMarkerIn(grid.DataGrid, grid.DataRows, grid.DataCols, grid.HeadRow, grid.HeadCol);
}

SprinklerGrid RotateDataGrid(const SprinklerGrid& from, float degrees)
{
    const float theta = ToRadians(degrees);

    // The largest distances from the head to the grid's edges decide the square.
    int cy = ToInt16(from.HeadRow);
    int cx = ToInt16(from.HeadCol);
    if (static_cast<float>(from.DataRows) - from.HeadRow > static_cast<float>(cy))
        cy = ToInt16(static_cast<float>(from.DataRows) - from.HeadRow);
    if (static_cast<float>(from.DataCols) - from.HeadCol > static_cast<float>(cx))
        cx = ToInt16(static_cast<float>(from.DataCols) - from.HeadCol);
    // A degenerate grid (no rows or a head outside) still gives a valid square;
    // a head stated far outside its grid must not decide the memory taken.
    int m = std::max<int>({ToInt16(2.0 * cy), ToInt16(2.0 * cx), 0});
    // A grid of one can with its head at the can's corner rounds both
    // distances to 0; turned into the head's point alone it would lose the
    // can. It keeps one point around the head on every side instead, as
    // every larger grid does.
    if (m == 0 && from.DataRows >= 1 && from.DataCols >= 1)
        m = 2;
    if (m > kMaxTurnedSide)
        throw VelmoraError(ErrOverflow, "turned grid too large");
    const int half = m / 2;

    Array2D<float> source = from.DataGrid;
    if (MarkerReplacementApplies(from))
        ReplaceMarkerIn(source, from.DataRows, from.DataCols, from.HeadRow, from.HeadCol);

    // A point turned onto the new one lies as far from the head as the new
    // point from the centre, and takes its value from the four grid points
    // around it, each within √2 of it. Beyond the farthest value by more than
    // that, all four are zero and so is the new point: a profile of many
    // intervals of which only the first 60 hold values is not turned point by point.
    const double reach = FarthestValue(source, from.HeadRow, from.HeadCol) + 2;

    Array2D<std::int16_t> turned(0, m, 0, m, 0);
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= m; ++j) {
            float dy = static_cast<float>(half - i);
            float dx = static_cast<float>(half - j);
            float r = std::sqrt(dx * dx + dy * dy);
            if (r > reach)
                continue;
            float beta = DirectionOf(dx, dy) - theta;
            if (beta < 0)
                beta += TwoPi;
            float cs = from.HeadCol - r * std::cos(beta);
            float w = from.HeadRow - r * std::sin(beta);
            float cFloor = std::floor(cs);
            float wFloor = std::floor(w);
            if (!(cFloor >= 0 && cFloor <= from.DataCols && wFloor >= 0 && wFloor <= from.DataRows))
                continue;
            int c0 = static_cast<int>(cFloor);
            int w0 = static_cast<int>(wFloor);
            float fx = cs - cFloor;
            float fy = w - wFloor;
            float left = ValueAt(source, w0, c0) + (ValueAt(source, w0 + 1, c0) - ValueAt(source, w0, c0)) * fy;
            float right =
                ValueAt(source, w0, c0 + 1) + (ValueAt(source, w0 + 1, c0 + 1) - ValueAt(source, w0, c0 + 1)) * fy;
            turned(i, j) = ToInt16(left + (right - left) * fx);
        }
    }

    SprinklerGrid out;
    out.DataGrid.Resize(0, m + 1, 0, m + 1, 0.0f);
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j <= m; ++j)
            out.DataGrid(i, j) = static_cast<float>(turned(i, j));
    out.DataRows = static_cast<std::int16_t>(m);
    out.DataCols = static_cast<std::int16_t>(m);
    out.HeadRow = static_cast<float>(half);
    out.HeadCol = static_cast<float>(half);
    out.DataSpacing = from.DataSpacing;
    out.DataMax = from.DataMax;
    out.DataCode = from.DataCode;
    out.Profile = from.Profile;
    out.FromLibrary = from.FromLibrary;
    return out;
}
