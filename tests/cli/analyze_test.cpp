// velmora-cli analyze, run as a real program on layouts and data files written
// here. The expected field is worked out in this file from the file formats
// and the rules of the fill, the statistics and the SC, in double precision;
// nothing of the engine is called.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "cli/cli_support.h"
#include "core/errors.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The program's pi and its multiples.
constexpr double kPi = 3.141516;
constexpr double kHalfPi = 1.570758;
constexpr double kThreeHalvesPi = 4.712274;
constexpr double kTwoPi = 6.283032;

double RoundEven(double v)
{
    return std::nearbyint(v);
}

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Writes `bytes` to `name` inside `dir` and returns its path.
std::string WriteIn(const std::string& dir, const std::string& name, const std::string& bytes)
{
    std::string path = (fs::path(dir) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// ---------------------------------------------------------------------------
// Data files

// A catch-can test as a data-grid file holds it.
struct GridSpec {
    std::string name;
    std::string code;
    int cols = 0, rows = 0;
    double spacing = 0;
    int headRow = 0, headCol = 0; // the 9999 cell, or the stated head for codes 0 and 9
    bool marker = true;           // false: no 9999 anywhere (a bad file for codes other than 0 and 9)
    std::string minutes, arc;
    std::vector<std::vector<double>> values; // [row 0..rows-1][col 0..cols-1], marker included
};

// Whole catch values falling from `peak` at the head to nothing at `radius`,
// with some noise; `dry(across, down)` marks the points a part circle misses.
template <class Dry> void FillCatches(GridSpec& g, double radius, double peak, std::uint32_t seed, Dry dry)
{
    std::mt19937 rng(seed);
    g.values.assign(g.rows, std::vector<double>(g.cols, 0));
    for (int r = 1; r <= g.rows; ++r) {
        for (int c = 1; c <= g.cols; ++c) {
            double across = (c - g.headCol) * g.spacing, down = (r - g.headRow) * g.spacing;
            double q = std::sqrt(across * across + down * down) / radius;
            double noise = std::uniform_int_distribution<int>(-15, 15)(rng);
            double v = q >= 1 || dry(across, down) ? 0 : std::max(0.0, std::floor(peak * (1 - 0.7 * q * q) + noise));
            g.values[r - 1][c - 1] = v;
        }
    }
    if (g.marker && g.code != "0" && g.code != "9")
        g.values[g.headRow - 1][g.headCol - 1] = 9999;
}

std::string GridFileText(const GridSpec& g)
{
    std::ostringstream s;
    s << g.cols << "," << g.rows << "," << Num(g.spacing) << "\r\n" << g.code << "\r\n";
    s << "REC-" << g.name << "\r\n01/02/95\r\nTest grid\r\nBrightwater Tests\r\n45\r\n2.5\r\n"
      << g.minutes << "\r\nh8\r\nh9\r\n#" << g.name << "\r\n";
    for (const auto& row : g.values) {
        for (std::size_t c = 0; c < row.size(); ++c)
            s << Num(row[c]) << (c + 1 < row.size() ? "," : "\r\n");
    }
    s << g.arc << "\r\nt2\r\nBW-1\r\nBrightwater Lab\r\nnote\r\n";
    if (g.code == "0" || g.code == "9")
        s << g.headRow << "," << g.headCol << "\r\n";
    return s.str();
}

// One radial profile of a library file.
struct RecordSpec {
    std::string type;        // " 1" English, " 2" metric
    std::string spacingCode; // as text
    int pointCount = 0;      // N
    std::string arc, minutes;
    std::vector<int> radial; // 61 values
};

std::string RecordBytes(const RecordSpec& s)
{
    std::string r(500, ' ');
    auto put = [&r](std::size_t offset, std::size_t width, const std::string& text) {
        for (std::size_t i = 0; i < width; ++i)
            r[offset + i] = i < text.size() ? text[i] : ' ';
    };
    put(0, 20, "Brightwater Lab");
    put(36, 20, "Brightwater Rotors");
    put(57, 5, "BR-" + s.type.substr(1));
    put(63, 20, "#lib");
    put(84, 9, "50");
    put(107, 2, s.spacingCode);
    put(110, 4, "20");
    put(115, 4, s.arc);
    put(141, 4, s.minutes);
    put(187, 2, s.type);
    put(190, 3, std::to_string(s.pointCount));
    for (int i = 0; i < 61; ++i)
        put(194 + 5 * i, 4, std::to_string(s.radial[static_cast<std::size_t>(i)]));
    return r;
}

RecordSpec MakeRecord(std::string type, std::string spacing, int n, std::string arc, std::string minutes, int peak,
                      std::uint32_t seed)
{
    RecordSpec s{std::move(type), std::move(spacing), n, std::move(arc), std::move(minutes), {}};
    std::mt19937 rng(seed);
    for (int i = 0; i < 61; ++i) {
        double q = static_cast<double>(i) / n;
        int v = q >= 1 ? 0 : static_cast<int>(peak * (1 - 0.6 * q * q)) + std::uniform_int_distribution<int>(0, 9)(rng);
        s.radial.push_back(v);
    }
    return s;
}

// The settings file of a data directory: the metric flag decides; no lists.
std::string SettingsText(bool metric)
{
    std::string s =
        "[test settings]\r\n" + std::string(metric ? "-1" : "0") + "\r\n\".\"\r\n\".\"\r\nSans\r\n10\r\n0\r\n";
    for (int k = 0; k < 6; ++k)
        s += "0,-1\r\n";
    return s + "0,-1,15\r\n";
}

// ---------------------------------------------------------------------------
// Layouts

struct HeadSpec {
    double x, y;
    int slot, rotation;
    double start, end, farX = 0, farY = 0;
    std::string file;
    int record = 0;
    double radius = 10, runPercent = 100;
};

// The palette's arcs (radians) of the circle slots.
HeadSpec Head(double x, double y, int slot, int rotation, const std::string& file, int record = 0,
              double runPercent = 100)
{
    const double starts[4] = {-kThreeHalvesPi, -kPi, -kHalfPi, 0};
    const double ends[4] = {-kTwoPi, -kTwoPi, -kTwoPi, kTwoPi};
    return HeadSpec{x, y, slot, rotation, starts[slot], ends[slot], 0, 0, file, record, 10, runPercent};
}

// A closed polygon aligned to the grid lines: the rectangle (x0, y0)-(x1, y1).
struct RectSpec {
    int x0, y0, x1, y1;
    int style; // 0 bordered, 1 filled, 2 outline only
};

struct LayoutSpec {
    int width = 0, height = 0, cellPixels = 10;
    double unitLength = 1;
    std::vector<RectSpec> rects;
    std::vector<HeadSpec> heads;
};

std::string LayoutText(const LayoutSpec& l)
{
    std::ostringstream s;
    s << l.width << "," << l.height << "," << l.cellPixels << ",1," << Num(l.unitLength) << "\r\n";
    s << "0\r\n"; // no open outline
    std::vector<std::pair<double, double>> list;
    for (const RectSpec& r : l.rects) {
        list.push_back({4, r.style});
        list.push_back({r.x0, r.y0});
        list.push_back({r.x1, r.y0});
        list.push_back({r.x1, r.y1});
        list.push_back({r.x0, r.y1});
        list.push_back({r.x0, r.y0});
    }
    list.push_back({0, 0}); // the spare element
    s << l.rects.size() << "," << list.size() - 1 << "\r\n";
    for (const auto& [x, y] : list)
        s << Num(x) << "," << Num(y) << "\r\n";
    s << l.heads.size() << "\r\n";
    for (const HeadSpec& h : l.heads) {
        std::string file = h.file;
        file.resize(12, ' ');
        for (const std::string& item :
             {Num(h.x), Num(h.y), std::to_string(h.slot), std::to_string(h.rotation), Num(h.start), Num(h.end),
              Num(h.farX), Num(h.farY), "\"" + file + "\"", std::to_string(h.record), Num(h.radius), Num(h.runPercent)})
            s << item << "\r\n";
    }
    s << "-1\r\n";
    return s.str();
}

// ---------------------------------------------------------------------------
// The expected analysis

// A head's data grid: values at rows/columns 1..n, index 0 and n + 1 around them.
struct DataGrid {
    int rows = 0, cols = 0;
    double spacing = 0, headRow = 0, headCol = 0;
    std::string code; // empty for a library profile, which has no code line
    std::vector<std::vector<double>> v;
    double& At(int r, int c) { return v[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
    double Get(int r, int c) const
    {
        if (r < 0 || c < 0 || r > rows + 1 || c > cols + 1)
            return 0;
        return v[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
};

double CodeNumber(const std::string& code)
{
    return code.empty() ? 0 : std::stod(code);
}

bool MarkerReplaced(const DataGrid& g)
{
    double code = CodeNumber(g.code);
    return !g.code.empty() && code != 0 && code != 9 && g.headRow != 0 && g.headCol != 0;
}

// The 9999 cell becomes the mean of its direct neighbours inside the grid.
void ReplaceMarker(DataGrid& g)
{
    int r = static_cast<int>(g.headRow), c = static_cast<int>(g.headCol);
    double sum = 0;
    int n = 0;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
        int rr = r + s[0], cc = c + s[1];
        if (rr >= 1 && rr <= g.rows && cc >= 1 && cc <= g.cols) {
            sum += g.Get(rr, cc);
            ++n;
        }
    }
    g.At(r, c) = sum / n;
}

DataGrid FromGridFile(const GridSpec& s)
{
    DataGrid g;
    g.rows = s.rows;
    g.cols = s.cols;
    g.spacing = s.spacing;
    g.code = s.code;
    g.headRow = s.headRow;
    g.headCol = s.headCol;
    g.v.assign(static_cast<std::size_t>(s.rows + 2), std::vector<double>(static_cast<std::size_t>(s.cols + 2), 0));
    for (int r = 1; r <= s.rows; ++r)
        for (int c = 1; c <= s.cols; ++c)
            g.At(r, c) = s.values[r - 1][c - 1];
    if (MarkerReplaced(g))
        ReplaceMarker(g);
    return g;
}

// The radial profile laid out around the head of a quarter, half or full slot.
DataGrid FromRecord(const RecordSpec& s, int slot, double lengthFactor)
{
    int n = s.pointCount;
    DataGrid g;
    g.spacing = std::stod(s.spacingCode);
    g.rows = g.cols = n + 2;
    g.headRow = g.headCol = 1;
    if (slot != 0) {
        g.headCol = g.cols - 1;
        g.cols *= 2;
    }
    if (slot > 1) {
        g.headRow = g.rows - 1;
        g.rows *= 2;
    }
    int rowOffset = slot > 1 ? -n : 0, colOffset = slot != 0 ? -n : 0;
    g.v.assign(static_cast<std::size_t>(g.rows + 2), std::vector<double>(static_cast<std::size_t>(g.cols + 2), 0));
    for (int i = 1; i <= g.rows; ++i) {
        for (int j = 1; j <= g.cols; ++j) {
            double dy = rowOffset + i - 1, dx = colOffset + j - 1;
            double dist = std::sqrt(dx * dx + dy * dy);
            if (dist * lengthFactor > n)
                continue;
            int k = static_cast<int>(std::floor(dist + 1e-9));
            double f = std::max(0.0, dist - k);
            if (k < 60)
                g.At(i, j) = s.radial[k] + (s.radial[k + 1] - s.radial[k]) * f;
        }
    }
    return g;
}

// The direction of (dx, dy) from the dx axis towards the dy axis, in
// [0, 2π): |arctan| and the quadrant, each quadrant based on the program's pi.
double Direction(double dx, double dy)
{
    // The quadrant rule gives the direction of the vector opposite its arguments.
    double ax = -dx, ay = -dy;
    double a = ax != 0 ? std::fabs(std::atan(ay / ax)) : 0;
    if ((ax < 0 && ay > 0) || (ax > 0 && ay < 0))
        a = kHalfPi - a;
    if (ax > 0 && ay >= 0)
        a += kPi;
    else if (ax <= 0 && ay > 0)
        a += kThreeHalvesPi;
    else if (ax >= 0 && ay < 0)
        a += kHalfPi;
    return a;
}

// The grid turned clockwise as drawn by `degrees` about the head, into a
// square grid with the head in its centre, every value rounded.
DataGrid Turn(const DataGrid& g0, int degrees)
{
    DataGrid g = g0;
    if (MarkerReplaced(g))
        ReplaceMarker(g);
    double theta = degrees * kPi / 180;
    int cy = static_cast<int>(RoundEven(g.headRow)), cx = static_cast<int>(RoundEven(g.headCol));
    if (g.rows - g.headRow > cy)
        cy = static_cast<int>(RoundEven(g.rows - g.headRow));
    if (g.cols - g.headCol > cx)
        cx = static_cast<int>(RoundEven(g.cols - g.headCol));
    int m = std::max(2 * cy, 2 * cx);
    DataGrid t;
    t.rows = t.cols = m;
    t.spacing = g.spacing;
    t.code = g.code;
    t.headRow = t.headCol = m / 2;
    t.v.assign(static_cast<std::size_t>(m + 2), std::vector<double>(static_cast<std::size_t>(m + 2), 0));
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= m; ++j) {
            double dy = m / 2 - i, dx = m / 2 - j;
            double r = std::sqrt(dx * dx + dy * dy);
            double beta = Direction(dx, dy) - theta;
            if (beta < 0)
                beta += kTwoPi;
            double cs = g.headCol - r * std::cos(beta), w = g.headRow - r * std::sin(beta);
            int c0 = static_cast<int>(std::floor(cs)), w0 = static_cast<int>(std::floor(w));
            if (c0 < 0 || c0 > g.cols || w0 < 0 || w0 > g.rows)
                continue;
            double fx = cs - c0, fy = w - w0;
            double left = g.Get(w0, c0) + (g.Get(w0 + 1, c0) - g.Get(w0, c0)) * fy;
            double right = g.Get(w0, c0 + 1) + (g.Get(w0 + 1, c0 + 1) - g.Get(w0, c0 + 1)) * fy;
            t.At(i, j) = RoundEven(left + (right - left) * fx);
        }
    }
    // Values in the first row or column (a test wet to the edge of its grid)
    // get a ring of zeros before them, as every grid has after its last.
    bool edge = false;
    for (int k = 0; k <= m; ++k)
        edge = edge || t.At(0, k) != 0 || t.At(k, 0) != 0;
    if (edge) {
        DataGrid ringed = t;
        ringed.rows = ringed.cols = m + 1;
        ringed.headRow = ringed.headCol = m / 2 + 1;
        ringed.v.assign(static_cast<std::size_t>(m + 3), std::vector<double>(static_cast<std::size_t>(m + 3), 0));
        for (int i = 0; i <= m; ++i)
            for (int j = 0; j <= m; ++j)
                ringed.At(i + 1, j + 1) = t.At(i, j);
        return ringed;
    }
    return t;
}

int ArcDegrees(const HeadSpec& h)
{
    return static_cast<int>(RoundEven(std::fabs(h.end - h.start) * 180 / kPi));
}

struct Units {
    bool metric = false;
    double rateScale() const { return metric ? 10 : 1000; }
};

struct DataDir {
    std::map<std::string, GridSpec> grids;
    std::map<int, RecordSpec> library; // LIB.PRF, by record number
};

// The field after the area step: -1 outside, 0 inside, points 0..W × 0..H.
struct Field {
    int width = 0, height = 0;
    std::vector<std::vector<double>> rate; // [y][x]
};

Field AreaOf(const LayoutSpec& l)
{
    Field f;
    f.width = l.width;
    f.height = l.height;
    f.rate.assign(static_cast<std::size_t>(l.height + 1),
                  std::vector<double>(static_cast<std::size_t>(l.width + 1), -1));
    for (int j = 0; j < l.height; ++j) {
        for (int i = 0; i < l.width; ++i) {
            bool covered = false;
            for (const RectSpec& r : l.rects)
                covered = covered || (r.style != 2 && i >= r.x0 && i + 1 <= r.x1 && j >= r.y0 && j + 1 <= r.y1);
            if (covered)
                continue;
            for (int y = j; y <= j + 1; ++y)
                for (int x = i; x <= i + 1; ++x)
                    f.rate[y][x] = 0;
        }
    }
    return f;
}

// One head added into the field, as the fill describes it.
void AddHead(Field& field, const LayoutSpec& l, const HeadSpec& h, const DataDir& data, Units units)
{
    DataGrid g;
    bool english = false;
    double minutes = 0, testedArc = 0;
    if (h.record > 0) {
        const RecordSpec& rec = data.library.at(h.record);
        english = rec.type == " 1" || rec.type == " 4";
        g = FromRecord(rec, h.slot, english && units.metric ? 0.3048 : 1);
        minutes = std::stod(rec.minutes);
        testedArc = RoundEven(std::stod(rec.arc));
    } else {
        const GridSpec& grid = data.grids.at(h.file);
        english = CodeNumber(grid.code) <= 4;
        g = FromGridFile(grid);
        minutes = std::stod(grid.minutes);
        testedArc = RoundEven(std::stod(grid.arc));
    }
    double lengthFactor = english && units.metric ? 0.3048 : 1;
    bool corner = g.code == "0" || g.code == "9";
    if (h.rotation != 0)
        g = Turn(g, h.rotation);

    int arc = ArcDegrees(h);
    if (arc != testedArc && h.slot < 4)
        minutes = arc / testedArc * minutes;
    minutes = minutes / (h.runPercent / 100);
    // Row and column 0 too: a turned grid holds values there, which the
    // interpolation reads, and they are rates like their neighbours.
    for (int r = 0; r <= g.rows; ++r)
        for (int c = 0; c <= g.cols; ++c)
            g.At(r, c) = g.At(r, c) / minutes * 60 * (lengthFactor != 1 ? 0.254 : 1);

    double ox = 1, oy = 1;
    if (corner) {
        double half = g.spacing / 2;
        double d = std::sqrt(2 * half * half), a = std::atan(1.0) + h.rotation * kPi / 180;
        ox = 1 + d * std::cos(a);
        oy = 1 + d * std::sin(a);
    }
    const double u = l.unitLength, s = g.spacing * lengthFactor;
    double x0 = -h.x * u + g.headCol * s + ox * u, y0 = -h.y * u + g.headRow * s + oy * u;
    for (int r = 0; r <= field.height; ++r) {
        double yd = (y0 + (r - 1) * u) / s;
        int w = static_cast<int>(std::floor(yd));
        double fy = yd - w;
        for (int col = 0; col <= field.width; ++col) {
            double xd = (x0 + (col - 1) * u) / s;
            int q = static_cast<int>(std::floor(xd));
            double fx = xd - q;
            if (q < 0 || q > g.cols || w < 0 || w > g.rows || field.rate[r][col] < 0)
                continue;
            double right = g.Get(w, q + 1) + (g.Get(w + 1, q + 1) - g.Get(w, q + 1)) * fy;
            double left = g.Get(w, q) + (g.Get(w + 1, q) - g.Get(w, q)) * fy;
            field.rate[r][col] = RoundEven(field.rate[r][col] + left + (right - left) * fx);
        }
    }
}

struct Expected {
    Field field;
    double du = 0, duLh = 0, cu = 0, min = 0, mean = 0, max = 0;
    int points = 0, kinds = 0;
    double sc = 0;
    int scLeft = -1, scTop = -1, scWidth = 0, scHeight = 0;
};

Expected Analyse(const LayoutSpec& l, const DataDir& data, Units units, int scArea)
{
    Expected e;
    e.field = AreaOf(l);
    for (const HeadSpec& h : l.heads)
        AddHead(e.field, l, h, data, units);
    const auto& rate = e.field.rate;

    // Sorting the heads puts equal kinds side by side: a kind is one file, record and arc.
    std::set<std::tuple<std::string, int, int>> kinds;
    for (const HeadSpec& h : l.heads)
        kinds.insert({h.file, h.record, ArcDegrees(h)});
    e.kinds = static_cast<int>(kinds.size());

    std::vector<double> values;
    double maxValue = 0, minValue = 30000;
    for (int j = 1; j <= l.height; ++j) {
        for (int i = 1; i <= l.width; ++i) {
            maxValue = std::max(maxValue, rate[j][i]);
            if (rate[j][i] >= 0) {
                values.push_back(rate[j][i]);
                minValue = std::min(minValue, rate[j][i]);
            }
        }
    }
    e.points = static_cast<int>(values.size());
    double sum = 0;
    for (double v : values)
        sum += v;
    double m = sum / values.size();
    std::sort(values.begin(), values.end());
    std::size_t quarter = values.size() / 4;
    double low = 0;
    for (std::size_t i = 0; i < quarter; ++i)
        low += values[i];
    double dev = 0;
    for (double v : values)
        dev += std::fabs(v - m);
    e.du = low / quarter / m;
    const std::size_t half = values.size() / 2;
    double lowHalf = 0;
    for (std::size_t i = 0; i < half; ++i)
        lowHalf += values[i];
    e.duLh = lowHalf / half / m;
    e.cu = 1 - dev / sum;
    e.mean = m / units.rateScale();
    e.min = minValue / units.rateScale();
    e.max = maxValue / units.rateScale();

    // The driest window: the largest k × k or k × (k - 1) block of points
    // whose area fits, the longer side along the field's longer side.
    if (scArea > 0) {
        const float side = static_cast<float>(l.unitLength);
        int rows = 0, cols = 0;
        for (int k = 2; k <= 19; ++k) {
            if ((k * side) * ((k - 1) * side) <= static_cast<float>(scArea)) {
                rows = k;
                cols = k - 1;
            }
            if ((k * side) * (k * side) <= static_cast<float>(scArea))
                rows = cols = k;
        }
        if (rows > cols && l.width > l.height) {
            --rows;
            ++cols;
        }
        if (rows < 2 || cols < 2)
            rows = cols = 2;
        double driest = 9000;
        for (int y = 0; y <= l.height - rows; ++y) {
            for (int x = 0; x <= l.width - cols; ++x) {
                double total = 0;
                bool outside = false;
                for (int j = y; j < y + rows; ++j)
                    for (int i = x; i < x + cols; ++i) {
                        outside = outside || rate[j][i] < 0;
                        total += rate[j][i];
                    }
                if (outside)
                    continue;
                double average = total / (rows * cols);
                if (average < driest) {
                    driest = average;
                    e.scLeft = x;
                    e.scTop = y;
                }
            }
        }
        e.scWidth = cols;
        e.scHeight = rows;
        driest /= units.rateScale();
        e.sc = driest > 0 ? e.mean / driest : 0;
    }
    return e;
}

// ---------------------------------------------------------------------------
// Reading what the program wrote

// The --grid-csv file: one line per row, CR LF.
std::vector<std::vector<double>> ReadCsv(const std::string& path)
{
    std::vector<std::vector<double>> rows;
    std::istringstream in(ReadFileBytes(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            rows.back().push_back(std::stod(cell));
    }
    return rows;
}

// A value as a format mask with `decimals` digits after the point shows it
// (halves away from zero).
std::string Fixed(double v, int decimals)
{
    double scale = std::pow(10.0, decimals);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::round(v * scale) / scale);
    return buf;
}

// ---------------------------------------------------------------------------
// The test data directory

DataDir TestData()
{
    DataDir d;
    GridSpec full{"FULL.DT1", "1", 17, 17, 2, 9, 9, true, "47", "360", {}};
    FillCatches(full, 17, 260, 1, [](double, double) { return false; });
    GridSpec half{"HALF.DT2", "2", 15, 8, 1.5, 1, 8, true, "36", "180", {}};
    FillCatches(half, 11, 200, 2, [](double, double down) { return down < 0; });
    GridSpec part{"PART.DTM", "1", 13, 13, 2.5, 7, 7, true, "55", "270", {}};
    FillCatches(part, 15, 240, 3, [](double across, double down) { return across > 0 && down < 0; });
    GridSpec corner{"CORNER.DT0", "0", 12, 12, 2, 6, 6, true, "30", "360", {}};
    FillCatches(corner, 12, 150, 4, [](double, double) { return false; });
    GridSpec strip{"STRIP.DT5", "5", 11, 3, 1, 2, 6, true, "15", "360", {}};
    FillCatches(strip, 6, 300, 5, [](double, double) { return false; });
    for (GridSpec* g : {&full, &half, &part, &corner, &strip})
        d.grids[g->name] = *g;
    d.library[1] = MakeRecord(" 2", "2", 6, "360", "30", 120, 6);
    d.library[2] = MakeRecord(" 1", "2", 7, "360", "45", 140, 7);
    return d;
}

void WriteData(const DataDir& d, const std::string& dir)
{
    for (const auto& [name, g] : d.grids)
        WriteIn(dir, name, GridFileText(g));
    WriteIn(dir, "LIB.PRF", RecordBytes(d.library.at(1)) + RecordBytes(d.library.at(2)));
}

// Heads of every slot: a library record as quarter circles in two corners
// and as a full circle, a data-grid full circle twice (once turned by 30
// degrees), a half circle turned onto the left edge at 80 % run time, a
// three-quarter circle turned by 90 degrees, a head stated at the corner
// between cans, and a full strip of a metric file.
LayoutSpec TestLayout(bool withOutlines, double unitLength = 1)
{
    LayoutSpec l;
    l.unitLength = unitLength;
    l.width = 40;
    l.height = 30;
    l.cellPixels = 7;
    if (withOutlines) {
        l.rects.push_back({28, 4, 36, 10, 0});  // bordered and filled: not irrigated
        l.rects.push_back({12, 20, 16, 27, 1}); // filled
        l.rects.push_back({3, 3, 9, 8, 2});     // outline only: excludes nothing
    }
    l.heads = {
        Head(12, 12, 3, 0, "FULL.DT1"),     Head(25, 14, 3, 30, "FULL.DT1"),  Head(0, 0, 0, 0, "LIB.PRF", 2),
        Head(40, 30, 0, 180, "LIB.PRF", 2), Head(20, 29, 3, 0, "LIB.PRF", 1), Head(0, 16, 1, 270, "HALF.DT2", 0, 80),
        Head(31, 18, 2, 90, "PART.DTM"),    Head(34, 25, 3, 0, "CORNER.DT0"),
    };
    HeadSpec strip{8, 25, 5, 0, -3, -1, 3, 1, "STRIP.DT5", 0, 5, 100};
    l.heads.push_back(strip);
    return l;
}

struct AnalyzeCase {
    const char* name;
    bool settings;       // the data directory has a settings file
    bool settingsMetric; // and it is in metric units
    const char* units;   // --units, or nullptr
    bool dataElsewhere;  // the layout lies elsewhere and --data names the directory
    bool outlines;       // the layout has polygons
    int scArea;
    bool metric;                    // the unit system that results
    double unitLength;              // of a division: feet or metres
    const char* recorded = nullptr; // the layout's units line, or none
};

void PrintTo(const AnalyzeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnalyzeCommand : public ::testing::TestWithParam<AnalyzeCase> {};

TEST_P(AnalyzeCommand, MatchesTheIndependentAnalysis)
{
    const AnalyzeCase& c = GetParam();
    TempDir root;
    std::string dataDir = root.File("data");
    fs::create_directories(dataDir);
    std::string layoutDir = c.dataElsewhere ? root.File("layouts") : dataDir;
    fs::create_directories(layoutDir);
    DataDir data = TestData();
    WriteData(data, dataDir);
    if (c.settings)
        WriteIn(dataDir, "VELMORA.INI", SettingsText(c.settingsMetric));
    LayoutSpec layout = TestLayout(c.outlines, c.unitLength);
    std::string layoutPath =
        WriteIn(layoutDir, "FIELD.LYT", LayoutText(layout) + (c.recorded ? c.recorded + std::string("\r\n") : ""));

    std::vector<std::string> args{"analyze", layoutPath, "--sc", std::to_string(c.scArea)};
    if (c.dataElsewhere) {
        args.push_back("--data");
        args.push_back(dataDir);
    }
    if (c.units) {
        args.push_back("--units");
        args.push_back(c.units);
    }
    std::string csv = root.File("rates.csv");
    std::vector<std::string> jsonArgs = args;
    for (const char* word : {"--json", "--grid-csv"})
        jsonArgs.push_back(word);
    jsonArgs.push_back(csv);

    Units units{c.metric};
    Expected e = Analyse(layout, data, units, c.scArea);

    RunResult run = RunCli(jsonArgs);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Json j = ParseJson(run.out);
    EXPECT_EQ(j.members.size(), 12u) << run.out;
    EXPECT_EQ(j["units"].text, c.metric ? "metric" : "english");

    // The rate grid point by point, the outside points exactly.
    auto grid = ReadCsv(csv);
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(layout.height + 1));
    for (int y = 0; y <= layout.height; ++y) {
        ASSERT_EQ(grid[y].size(), static_cast<std::size_t>(layout.width + 1)) << "row " << y;
        for (int x = 0; x <= layout.width; ++x) {
            double want = e.field.rate[y][x];
            if (want < 0)
                EXPECT_EQ(grid[y][x], -1) << "(" << x << ", " << y << ") lies outside";
            else
                EXPECT_NEAR(grid[y][x], want, 1) << "at (" << x << ", " << y << ")";
        }
    }

    EXPECT_NEAR(j["du"].number, e.du, 0.001);
    EXPECT_NEAR(j["du_lh"].number, e.duLh, 0.001);
    EXPECT_GT(e.duLh, e.du) << "the low half is wetter than the low quarter";
    EXPECT_NEAR(j["cu"].number, e.cu, 0.001);
    const double unit = 1 / units.rateScale();
    EXPECT_NEAR(j["min"].number, e.min, unit);
    EXPECT_NEAR(j["mean"].number, e.mean, unit);
    EXPECT_NEAR(j["max"].number, e.max, unit);
    EXPECT_EQ(j["points"].number, e.points);
    EXPECT_EQ(j["heads"].number, layout.heads.size());
    EXPECT_EQ(j["kinds"].number, e.kinds);
    EXPECT_NEAR(j["sc"].number, e.sc, 0.001);
    const Json& window = j["sc_window"];
    EXPECT_EQ(window["left"].number, e.scLeft);
    EXPECT_EQ(window["top"].number, e.scTop);
    EXPECT_EQ(window["width"].number, e.scWidth);
    EXPECT_EQ(window["height"].number, e.scHeight);
    EXPECT_GT(e.du, 0.05) << "the low quarter of the test field is not all dry";

    // The same figures as the results view shows them.
    RunResult text = RunCli(args);
    ASSERT_EQ(text.status, 0) << text.err;
    int decimals = c.metric ? 1 : 3;
    std::string status = "DU = " + Fixed(j["du"].number * 100, 0) + "% CU = " + Fixed(j["cu"].number * 100, 0) +
                         "% SC = " + Fixed(j["sc"].number, 1);
    std::string rates = std::string("Appl Rate(") + (c.metric ? "mm/Hr" : "In/Hr") + "): Min " +
                        Fixed(j["min"].number, decimals) + ", Mean " + Fixed(j["mean"].number, decimals) + ", Max " +
                        Fixed(j["max"].number, decimals);
    EXPECT_EQ(text.out, status + "\n" + rates + "\nDU lh = " + Fixed(j["du_lh"].number * 100, 0) + "%\n");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AnalyzeCommand,
    ::testing::Values(
        AnalyzeCase{"EnglishDataDirectory", true, false, nullptr, false, true, 50, false, 1},
        AnalyzeCase{"MetricDataDirectory", true, true, nullptr, false, true, 20, true, 0.5},
        AnalyzeCase{"UnitsOptionOverridesSettings", true, true, "english", false, true, 56, false, 1},
        AnalyzeCase{"NoSettingsMeansEnglish", false, false, nullptr, false, true, 12, false, 1},
        AnalyzeCase{"DataDirectoryGivenInMetric", true, false, "metric", true, true, 11, true, 0.5},
        AnalyzeCase{"NoOutlinesEverythingInside", true, false, nullptr, false, false, 30, false, 1},
        // The units the layout was drawn in decide over the directory's.
        AnalyzeCase{"EnglishLayoutInAMetricDirectory", true, true, nullptr, false, true, 50, false, 1, "English"},
        AnalyzeCase{"MetricLayoutInAnEnglishDirectory", true, false, nullptr, false, true, 20, true, 0.5, "Metric"},
        AnalyzeCase{"UnitsOptionOverridesTheLayout", true, false, "english", false, true, 56, false, 1, "Metric"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pixels of the SC rectangle's dark red in a results picture.
int SCBoxPixels(const std::string& png)
{
    QImage image(QString::fromStdString(png));
    EXPECT_FALSE(image.isNull()) << png;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(128, 0, 0) ? 1 : 0;
    return n;
}

// Without --sc there is no SC; with a window that finds no place wholly
// inside the irrigated area there is none either (not a made-up figure), and
// the results picture shows an SC box only where there is an SC.
TEST(AnalyzeCommandSC, OnlyAWindowInsideTheAreaGivesAnSCAndItsBox)
{
    TempDir dir;
    WriteData(TestData(), dir.Path());
    LayoutSpec open;
    open.width = open.height = 6;
    open.heads = {Head(3, 3, 3, 0, "FULL.DT1")};
    LayoutSpec holed = open;
    holed.rects.push_back({2, 2, 4, 4, 1}); // point (3, 3) lies outside every 6 × 6 window
    const std::string openPath = dir.Write("OPEN.LYT", LayoutText(open));
    const std::string holedPath = dir.Write("HOLED.LYT", LayoutText(holed));

    struct Row {
        const char* name;
        std::string layout;
        const char* sc; // the --sc value, or none
        bool hasSC;
    };
    const Row rows[] = {
        {"NoSCAsked", holedPath, nullptr, false},
        {"WindowInside", openPath, "36", true},
        {"NoWindowInside", holedPath, "36", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string png = dir.File(std::string(row.name) + ".png");
        std::vector<std::string> args{"analyze", row.layout, "--json", "--densogram-png", png};
        if (row.sc) {
            args.push_back("--sc");
            args.push_back(row.sc);
        }
        RunResult run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = ParseJson(run.out);
        EXPECT_EQ(j["sc"].kind, row.hasSC ? Json::Number : Json::Null);
        EXPECT_EQ(j["sc_window"].kind, row.hasSC ? Json::Object : Json::Null);
        EXPECT_EQ(run.err.find("no SC") != std::string::npos, row.sc && !row.hasSC) << run.err;
        if (row.hasSC)
            // A 6 × 6 window at (0, 0), 2 pixels wide, at 6 pixels a point.
            EXPECT_GT(SCBoxPixels(png), 4 * 6 * 6);
        else
            EXPECT_EQ(SCBoxPixels(png), 0) << "an SC box without an SC";

        if (row.sc) {
            RunResult text = RunCli({"analyze", row.layout, "--sc", row.sc});
            ASSERT_EQ(text.status, 0) << text.err;
            EXPECT_EQ(text.out.find("SC =") != std::string::npos, row.hasSC) << text.out;
        }
    }
}

// ---------------------------------------------------------------------------
// A layout without heads is analysed (every rate 0), with a remark that says why.
TEST(AnalyzeCommandRemarks, ALayoutWithoutHeadsSaysSo)
{
    TempDir dir;
    WriteData(TestData(), dir.Path());
    LayoutSpec empty;
    empty.width = empty.height = 6;
    const std::string path = dir.Write("EMPTY.LYT", LayoutText(empty));
    RunResult run = RunCli({"analyze", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("DU = 0%"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("the layout has no heads"), std::string::npos) << run.err;
}

// Failures: status 1, the message on standard error, nothing written

TEST(AnalyzeCommandFailures, ReportOnStandardErrorWithStatusOne)
{
    GridSpec noMarker{"NOHEAD.DT1", "1", 5, 5, 2, 3, 3, false, "30", "360", {}};
    FillCatches(noMarker, 6, 100, 9, [](double, double) { return false; });
    LayoutSpec good = TestLayout(true);
    std::string goodText = LayoutText(good);

    struct Case {
        const char* name;
        std::string layoutText; // empty: no layout file at all
        std::string message;
    };
    LayoutSpec missing = good;
    missing.heads.push_back(Head(5, 5, 3, 0, "GONE.DT1"));
    LayoutSpec missingLibrary = good;
    missingLibrary.heads.push_back(Head(5, 5, 3, 0, "NOPE.PRF"));
    LayoutSpec bad = good;
    bad.heads.push_back(Head(5, 5, 3, 0, "NOHEAD.DT1"));
    const std::vector<Case> cases = {
        {"MissingDataFile", LayoutText(missing), "Velmora: Invalid data in Sprinkler: GONE.DT1: File not found"},
        {"MissingLibrary", LayoutText(missingLibrary), "Velmora: Invalid data in Sprinkler: NOPE.PRF: File not found"},
        {"GridWithoutHead", LayoutText(bad), "Velmora: Bad file - "},
        // Messages about the layout name it before the system text.
        {"TruncatedLayout", goodText.substr(0, goodText.size() / 2), "FIELD.LYT: " + ErrorText(ErrInputPastEnd)},
        {"MissingLayout", "", "NONE.LYT: " + ErrorText(ErrFileNotFound)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteData(TestData(), dir.Path());
        dir.Write("NOHEAD.DT1", GridFileText(noMarker));
        std::string path = c.layoutText.empty() ? dir.File("NONE.LYT") : dir.Write("FIELD.LYT", c.layoutText);
        std::string csv = dir.File("rates.csv");
        RunResult run = RunCli({"analyze", path, "--json", "--grid-csv", csv});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(csv)) << "no grid after a failure";
    }

    // The bad file's message names the data directory and the file.
    TempDir dir;
    dir.Write("NOHEAD.DT1", GridFileText(noMarker));
    LayoutSpec only;
    only.width = only.height = 10;
    only.heads = {Head(5, 5, 3, 0, "NOHEAD.DT1")};
    RunResult run = RunCli({"analyze", dir.Write("ONE.LYT", LayoutText(only))});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Bad file - " + dir.Path() + "/NOHEAD.DT1"), std::string::npos) << run.err;

    // A data directory that does not exist.
    RunResult nowhere = RunCli({"analyze", dir.File("ONE.LYT"), "--data", dir.File("nowhere")});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("Velmora: " + dir.File("nowhere") + ": " + ErrorText(ErrPathNotFound)),
              std::string::npos)
        << nowhere.err;
}

// A damaged settings file of the data directory decides nothing. Without
// --units or a layout that records its units nothing tells the unit system,
// and the analysis fails; with either the file is only worth a warning.
TEST(AnalyzeCommandFailures, DamagedSettingsFailOnlyWithoutUnits)
{
    TempDir dir;
    WriteData(TestData(), dir.Path());
    const std::string ini = dir.Write("VELMORA.INI", SettingsText(true).substr(0, 30));
    const std::string path = dir.Write("FIELD.LYT", LayoutText(TestLayout(true)));
    const std::string named = ini + ": " + ErrorText(ErrInputPastEnd);

    RunResult failed = RunCli({"analyze", path, "--json"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("Velmora: " + named), std::string::npos) << failed.err;

    for (const char* units : {"english", "metric"}) {
        SCOPED_TRACE(units);
        RunResult run = RunCli({"analyze", path, "--json", "--units", units});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("warning: " + named), std::string::npos) << run.err;
        EXPECT_EQ(ParseJson(run.out)["heads"].number, static_cast<double>(TestLayout(true).heads.size()));
    }

    const std::string recorded = dir.Write("METRIC.LYT", LayoutText(TestLayout(true)) + "Metric\r\n");
    RunResult run = RunCli({"analyze", recorded, "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: " + named), std::string::npos) << run.err;
    EXPECT_EQ(ParseJson(run.out)["units"].text, "metric");
}

TEST(AnalyzeCommandUsage, RefusesCommandLinesItCannotUnderstand)
{
    TempDir dir;
    WriteData(TestData(), dir.Path());
    std::string path = dir.Write("FIELD.LYT", LayoutText(TestLayout(true))); // 40 × 30 divisions
    const std::vector<std::vector<std::string>> cases = {
        {"analyze"},
        {"analyze", path, path},
        {"analyze", ""},
        {"analyze", path, "--units", "furlongs"},
        {"analyze", path, "--sc"},
        {"analyze", path, "--sc", "0"},
        {"analyze", path, "--sc", "-5"},
        {"analyze", path, "--sc", "12.5"},
        {"analyze", path, "--sc", "1201"}, // more than the field
        {"analyze", path, "--json=1"},
        {"analyze", path, "--grid-csv", " "},
        {"analyze", path, "--densogram-png"},
        {"analyze", path, "--data", ""},
        {"analyze", path, "--colour"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        RunResult run = RunCli(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("usage: velmora-cli analyze"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(RunCli({"analyze", path, "--sc", "1200"}).status, 0) << "the whole field is a window";
}

// ---------------------------------------------------------------------------
// The bundled sample layout

std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

TEST(AnalyzeCommandSamples, AnalysesTheBundledLayout)
{
    std::string dir = std::string(VELMORA_SOURCE_DIR) + "/samples/data";
    TempDir out;
    std::string png = out.File("sample.png");
    std::string csv = out.File("sample.csv");
    RunResult run =
        RunCli({"analyze", dir + "/SAMPLE.LYT", "--sc", "100", "--json", "--grid-csv", csv, "--densogram-png", png});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Json j = ParseJson(run.out);
    EXPECT_EQ(j["heads"].number, 10);
    EXPECT_EQ(j["kinds"].number, 4) << "quarter and half records, the full and the three-quarter grid";
    EXPECT_GT(j["du"].number, 0.5);
    EXPECT_GT(j["cu"].number, j["du"].number);
    EXPECT_GT(j["min"].number, 0) << "every irrigated point gets water";
    EXPECT_GE(j["sc"].number, 1);

    // The building is outside the irrigated area, the lawn around it inside.
    auto grid = ReadCsv(csv);
    ASSERT_EQ(grid.size(), 91u);
    EXPECT_EQ(grid[70][70], -1);
    EXPECT_GE(grid[50][50], 0);
    EXPECT_GE(grid[90][90], 0);

    // The results picture: 6 pixels a point, a margin of 5 points, inside the
    // picture's one-pixel border, and its legend at the right.
    std::string bytes = ReadFileBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_GT(BigEndian(bytes, 16), (90u + 10) * 6 - 2 + 40);
    EXPECT_EQ(BigEndian(bytes, 20), (90u + 10) * 6 - 2);
}

// The figures are JSON numbers whatever the user's locale: a German one writes
// a decimal comma once the picture code has set the C library to it.
TEST(AnalyzeCommandSamples, JsonNumbersKeepTheDecimalPointInAnyLocale)
{
    TempDir locales;
    const std::string build = "localedef -i de_DE -f UTF-8 " + locales.File("de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
        GTEST_SKIP() << "no German locale can be made here";
    struct Env {
        std::string name;
        std::optional<std::string> old;
        Env(std::string n, const std::string& value) : name(std::move(n))
        {
            if (const char* v = std::getenv(name.c_str()))
                old = v;
            setenv(name.c_str(), value.c_str(), 1);
        }
        ~Env() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
    };
    Env path("LOCPATH", locales.Path());
    Env all("LC_ALL", "de_DE.UTF-8");
    // Under the sanitizers: the C library keeps the LOCPATH list it builds in
    // setlocale beyond the leak checker's sight; that is no leak of the program's
    // and this run is about the numbers, so it is not checked for leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    Env noLeakCheck("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
    RunResult run =
        RunCli({"analyze", std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.LYT", "--sc", "100", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json j;
    ASSERT_NO_THROW(j = ParseJson(run.out)) << run.out;
    EXPECT_GT(j["du"].number, 0.5);
    for (std::size_t i = 0; i + 1 < run.out.size(); ++i)
        EXPECT_FALSE(run.out[i] == ',' && std::isdigit(static_cast<unsigned char>(run.out[i + 1]))) << run.out;
}

} // namespace
