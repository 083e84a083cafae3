#include "analysis/coverage_fill.h"

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analyze.h"
#include "analysis/sched_coeff.h"
#include "analysis/sort_heads.h"
#include "analysis/test_data_checks.h"
#include "analysis/uniformity_stats.h"
#include "core/errors.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/library_file.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// A catch-can test written as a data-grid file, item by item.
struct GridSpec {
    int cols = 5;
    int rows = 5;
    double spacing = 1;
    // Decides how the head is located: "0" and "9" take headRow and headCol from the last line,
    // other codes use the 9999 marker. In ReferenceAdd, codes up to 4 also mean an English file,
    // whose distances and rates are converted in metric mode.
    std::string code = "1";
    // Kept as text, like arc, so that a test can write an empty or zero entry and see the fill
    // reject it.
    std::string minutes = "60";
    std::string arc = "360";
    std::string manufacturer = "Acme Irrigation";
    std::string model = "R50";
    std::string nozzle = "#4 blue";
    std::string testedBy = "Field Lab";
    std::vector<double> values; // rows × cols, row by row
    // Counted from 1 like the grid rows, and may be fractional: 3.5 lies halfway between rows 3
    // and 4.
    double headRow = 0;         // written for codes "0" and "9"
    double headCol = 0;
};

// The line order is the file format, so a line added or moved here shifts every later entry for
// the reader. The nozzle comes before the values, while arc, model and tester follow them.
std::string GridText(const GridSpec& g)
{
    std::ostringstream out;
    out << g.cols << "," << g.rows << "," << g.spacing << "\r\n" << g.code << "\r\n";
    out << "HDR1\r\n01/02/93\r\nheader two\r\n"
        << g.manufacturer << "\r\n 45\r\n 3.2\r\n"
        << g.minutes << "\r\nh3\r\nh4\r\n";
    out << g.nozzle << "\r\n";
    for (double v : g.values)
        out << v << "\r\n";
    out << g.arc << "\r\nh5\r\n" << g.model << "\r\n" << g.testedBy << "\r\nnote\r\n";
    if (g.code == "0" || g.code == "9")
        out << g.headRow << "," << g.headCol << "\r\n";
    return out.str();
}

// values(r, c) = 10 r + c with the 9999 marker at the centre of a 5 × 5 grid.
GridSpec Numbered5x5()
{
    GridSpec g;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c)
            g.values.push_back(r == 3 && c == 3 ? 9999 : 10 * r + c);
    return g;
}

// All points hold one value except the marker. For n = 5 the index is 2 * 5 + 2 = 12, which is row
// 3, column 3. The fill replaces the marker by the mean of its neighbours, again the same value,
// so a test can expect a flat grid. With an odd n the marker is exactly central.
GridSpec Uniform(int n, double value)
{
    GridSpec g;
    g.cols = g.rows = n;
    g.values.assign(static_cast<std::size_t>(n * n), value);
    g.values[static_cast<std::size_t>((n / 2) * n + n / 2)] = 9999;
    return g;
}

// The arc starts at angle 0 and EndAngle is in radians, so 180 degrees becomes PiValue.
// RunPercent, Rotation and RecordNo keep their defaults unless the test sets them.
PlacedHead Head(const std::string& file, float x, float y, int arcDegrees = 360, Slot slot = Slot::FullCircle)
{
    PlacedHead h;
    h.X = x;
    h.Y = y;
    h.Slot = slot;
    h.StartAngle = 0;
    h.EndAngle = static_cast<float>(arcDegrees) * PiValue / 180.0f;
    h.DataFile = file;
    return h;
}

struct Field {
    Store store;
    ScriptedHost host;
    TempDir dir;

    Field(int width, int height, float unitLength = 1)
    {
        store.GridWidth = static_cast<std::int16_t>(width);
        store.GridHeight = static_cast<std::int16_t>(height);
        store.UnitLength = unitLength;
        store.DataDir = dir.Path();
        ResetAppRate(store);
        for (int x = 0; x <= width; ++x)
            for (int y = 0; y <= height; ++y)
                store.AppRate(x, y) = 0;
    }
    void Write(const std::string& name, const GridSpec& g) { dir.Write(name, GridText(g)); }
    void Add(const PlacedHead& h) { store.Heads.push_back(h); }
    // The fill, its progress to the host's status text and its failure shown
    // as the callers show it.
    bool Fill()
    {
        const std::optional<FillFailure> failure =
            FillField(store, [this](const std::string& text) { host.SetStatus(text); });
        if (failure)
            ReportFillFailure(host, *failure);
        return !failure;
    }
    int At(int x, int y) const { return store.Rates(x, y); }
};

// The fill of one head straight from its description, point by point with the
// early exits, for a data-grid file without rotation: the optimised fill must
// give the same grid.
void ReferenceAdd(Array2D<std::int16_t>& rate, int width, int height, float unit, const GridSpec& g,
                  const PlacedHead& head, bool metricMode)
{
    Array2D<float> d(0, g.rows + 1, 0, g.cols + 1, 0.0f);
    float headRow = static_cast<float>(g.headRow), headCol = static_cast<float>(g.headCol);
    for (int r = 1; r <= g.rows; ++r) {
        for (int c = 1; c <= g.cols; ++c) {
            d(r, c) = static_cast<float>(g.values[static_cast<std::size_t>((r - 1) * g.cols + (c - 1))]);
            if (d(r, c) == 9999.0f && !(g.code == "0" || g.code == "9")) {
                headRow = static_cast<float>(r);
                headCol = static_cast<float>(c);
            }
        }
    }
    const bool corner = g.code == "0" || g.code == "9";
    if (!corner) {
        int r = static_cast<int>(headRow), c = static_cast<int>(headCol);
        int n = 4;
        float s = 0;
        if (r == g.rows)
            --n;
        else
            s += d(r + 1, c);
        if (r == 1)
            --n;
        else
            s += d(r - 1, c);
        if (c == g.cols)
            --n;
        else
            s += d(r, c + 1);
        if (c == 1)
            --n;
        else
            s += d(r, c - 1);
        d(r, c) = s / static_cast<float>(n);
    }
    const bool english = std::stod(g.code) <= 4;
    const float lf = english && metricMode ? 0.3048f : 1.0f;
    float minutes = std::stof(g.minutes);
    const int tested = static_cast<int>(std::nearbyint(std::stof(g.arc)));
    const int arc = HeadArcDegrees(head);
    if (!IsStripSlot(head.Slot) && arc != tested)
        minutes = static_cast<float>(arc) / static_cast<float>(tested) * minutes;
    minutes = minutes / (head.RunPercent / 100.0f);
    for (int r = 1; r <= g.rows; ++r) {
        for (int c = 1; c <= g.cols; ++c) {
            d(r, c) = d(r, c) / minutes * 60.0f;
            if (lf != 1.0f)
                d(r, c) = d(r, c) * 0.254f;
        }
    }
    float ox = 1, oy = 1;
    if (corner) {
        float h = std::sqrt(2 * ((static_cast<float>(g.spacing) / 2) * (static_cast<float>(g.spacing) / 2)));
        float a = std::atan(1.0f);
        ox = 1 + h * std::cos(a);
        oy = 1 + h * std::sin(a);
    }
    const float sp = static_cast<float>(g.spacing);
    const float x0 = -head.X * unit + headCol * sp * lf + ox * unit;
    const float y0 = -head.Y * unit + headRow * sp * lf + oy * unit;
    const float s = sp * lf;
    for (int r = 0; r <= height; ++r) {
        float yd = y0 + static_cast<float>(r - 1) * unit;
        int w = static_cast<int>(std::floor(yd / s));
        float fy = yd / s - static_cast<float>(w);
        for (int col = 0; col <= width; ++col) {
            float xd = x0 + static_cast<float>(col - 1) * unit;
            int q = static_cast<int>(std::floor(xd / s));
            float fx = xd / s - static_cast<float>(q);
            if (q > g.cols)
                break;
            if (w > g.rows)
                return;
            if (q >= 0 && q <= g.cols && w >= 0 && w <= g.rows) {
                float right = d(w, q + 1) + (d(w + 1, q + 1) - d(w, q + 1)) * fy;
                float left = d(w, q) + (d(w + 1, q) - d(w, q)) * fy;
                if (rate(col, r) >= 0)
                    rate(col, r) = static_cast<std::int16_t>(
                        std::nearbyint(static_cast<float>(rate(col, r)) + left + (right - left) * fx));
            }
        }
    }
}

TEST(FillFieldTest, AddsTheDataGridAroundTheHead)
{
    Field f(20, 20);
    f.Write("NUM.DT1", Numbered5x5());
    f.Add(Head("NUM.DT1", 10, 10));
    ASSERT_TRUE(f.Fill());

    // The head's own point holds the marker replaced by the mean of its
    // neighbours (23 + 43 + 32 + 34) / 4 = 33; the others the value at their
    // offset, the first and the last measured row and column alike, and the
    // ring of zeros around the grid stays dry.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(f.At(10 + dx, 10 + dy), 10 * (3 + dy) + (3 + dx)) << dx << "," << dy;
    for (int d = -3; d <= 3; ++d) {
        EXPECT_EQ(f.At(7, 10 + d), 0);
        EXPECT_EQ(f.At(13, 10 + d), 0);
        EXPECT_EQ(f.At(10 + d, 7), 0);
        EXPECT_EQ(f.At(10 + d, 13), 0);
    }
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.store.HeadSummary[0].Manufacturer.TrimRight(), "Acme Irrigation");
    EXPECT_EQ(f.store.HeadSummary[0].Pressure, 45.0f);
    EXPECT_EQ(f.store.HeadSummary[0].Arc, 360.0f);
}

TEST(FillFieldTest, StatusTextCountsTheHeadsDown)
{
    Field f(20, 20);
    f.Write("NUM.DT1", Numbered5x5());
    for (int i = 0; i < 3; ++i)
        f.Add(Head("NUM.DT1", 5.0f + 5 * i, 10));
    ASSERT_TRUE(f.Fill());
    EXPECT_EQ(f.host.statusTexts, (std::vector<std::string>{"Sprinklers Remaining:  3", "Sprinklers Remaining:  2",
                                                            "Sprinklers Remaining:  1"}));
    EXPECT_EQ(f.host.pumps, 0) << "the fill lets no events run";
}

TEST(FillFieldTest, KindNumbers)
{
    Field f(40, 40);
    f.Write("A.DT1", Numbered5x5());
    f.Write("B.DT1", Numbered5x5()); // the same test under another name
    f.Add(Head("B.DT1", 30, 30));
    f.Add(Head("A.DT1", 5, 5, 180, Slot::PartCircle));
    f.Add(Head("A.DT1", 10, 5, 90, Slot::PartCircle));
    f.Add(Head("A.DT1", 15, 5, 180, Slot::PartCircle));
    SortHeads(f.store);
    ASSERT_TRUE(f.Fill());
    std::vector<int> kinds, arcs;
    std::vector<std::string> files;
    for (std::size_t k = 0; k < 4; ++k) {
        kinds.push_back(f.store.HeadSummary[k].KindNo);
        arcs.push_back(HeadArcDegrees(f.store.Heads[k]));
        files.push_back(f.store.Heads[k].DataFile.Trimmed());
    }
    EXPECT_EQ(files, (std::vector<std::string>{"A.DT1", "A.DT1", "A.DT1", "B.DT1"}));
    EXPECT_EQ(arcs, (std::vector<int>{90, 180, 180, 360}));
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 2, 3}));
}

// Single-head cases compared point by point with a reference fill written
// independently of the program (double precision, one head at a time).
struct ReferenceCase {
    std::string name;
    GridSpec grid;
    // Its DataFile is left empty here; the test sets it to the name under which it writes the
    // grid.
    PlacedHead head;
    int width = 20, height = 20;
    float unitLength = 1;
    bool metric = false;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const ReferenceCase& row, std::ostream* os)
{
    *os << row.name;
}

class FillReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(FillReferenceTest, MatchesTheReferenceFill)
{
    const ReferenceCase& c = GetParam();
    Field f(c.width, c.height, c.unitLength);
    f.store.MetricMode = c.metric;
    if (c.metric)
        LoadMetricUnits(f.store.Units);
    // Some points outside the irrigated area stay outside.
    f.store.AppRate(c.width / 2 + 1, c.height / 2) = -1;
    f.store.AppRate(0, 0) = -1;
    Array2D<std::int16_t> expected = f.store.AppRate;
    ReferenceAdd(expected, c.width, c.height, c.unitLength, c.grid, c.head, c.metric);

    f.Write("TEST.DT1", c.grid);
    PlacedHead h = c.head;
    h.DataFile = "TEST.DT1";
    f.Add(h);
    ASSERT_TRUE(f.Fill()) << f.host.LastMessage();
    EXPECT_EQ(f.store.Rates, expected);
    EXPECT_EQ(f.store.Rates(c.width / 2 + 1, c.height / 2), -1);
    EXPECT_EQ(f.store.Rates(-1, 3), -1);
}

// The last term makes the values uneven, so swapped rows and columns or a shift by one point show
// up. Row 1, column 2 gives 37 + 22 + 2 = 61. With 8 columns the marker falls in column 4.
GridSpec Smooth(int cols, int rows, double spacing, const std::string& code)
{
    GridSpec g;
    g.cols = cols;
    g.rows = rows;
    g.spacing = spacing;
    g.code = code;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.values.push_back(r == (rows + 1) / 2 && c == (cols + 1) / 2 ? 9999 : 37 * r + 11 * c + (r * c) % 7);
    return g;
}

GridSpec Corner(const std::string& code)
{
    GridSpec g = Smooth(6, 6, 2, code);
    // The head position comes from the last line under these codes, so the marker is replaced by a
    // catch value of similar size.
    for (double& v : g.values)
        if (v == 9999)
            v = 500;
    g.headRow = 3.5;
    g.headCol = 3.5;
    return g;
}

PlacedHead At(float x, float y, float runPercent = 100, int arc = 360, Slot slot = Slot::FullCircle)
{
    PlacedHead h = Head("", x, y, arc, slot);
    h.RunPercent = runPercent;
    return h;
}

GridSpec WithMinutes(GridSpec g, const std::string& minutes, const std::string& arc)
{
    g.minutes = minutes;
    g.arc = arc;
    return g;
}

// The cases vary one influence at a time. The English file in metric mode has a spacing of 5 *
// 0.3048 = 1.524 m over divisions of 0.5 m. In HalfRunTime, 30 minutes at 50 percent count as 60,
// so the values stay as written. AllOutsideTheField must leave the grid unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillReferenceTest,
    ::testing::Values(ReferenceCase{"Aligned", Smooth(7, 7, 1, "1"), At(10, 10)},
                      ReferenceCase{"HalfSpacing", Smooth(9, 7, 2, "1"), At(10.5f, 9)},
                      ReferenceCase{"FractionalPosition", Smooth(8, 9, 1.5, "2"), At(9.3f, 11.7f)},
                      ReferenceCase{"PartlyOutsideTheField", Smooth(9, 9, 1, "1"), At(1, 19)},
                      ReferenceCase{"AllOutsideTheField", Smooth(5, 5, 1, "1"), At(-20, 40)},
                      ReferenceCase{"CornerCode0", Corner("0"), At(10, 10)},
                      ReferenceCase{"CornerCode9", Corner("9"), At(6, 14)},
                      ReferenceCase{"EnglishFileInMetricMode", Smooth(7, 7, 5, "1"), At(10, 10), 20, 20, 0.5f, true},
                      ReferenceCase{"MetricFileInMetricMode", Smooth(7, 7, 1, "5"), At(10, 10), 20, 20, 0.5f, true},
                      ReferenceCase{"MetricFileInEnglishMode", Smooth(7, 7, 1, "6"), At(10, 10), 20, 20, 1, false},
                      ReferenceCase{"PartCircleOfAFullCircleTest", WithMinutes(Smooth(7, 7, 1, "1"), "45", "360"),
                                    At(10, 10, 100, 270, Slot::PartCircle)},
                      ReferenceCase{"HalfRunTime", WithMinutes(Smooth(7, 7, 1, "1"), "30", "360"), At(10, 10, 50)}),
    [](const auto& info) { return info.param.name; });

TEST(FillFieldTest, MatchesTheReferenceFillOnRandomLayouts)
{
    std::mt19937 rng(20240611);
    auto pick = [&](auto... options) {
        const float values[] = {static_cast<float>(options)...};
        return values[rng() % sizeof...(options)];
    };
    for (int layout = 0; layout < 40; ++layout) {
        const int width = 10 + static_cast<int>(rng() % 40), height = 10 + static_cast<int>(rng() % 40);
        const bool metric = rng() % 3 == 0;
        const float unit = metric ? pick(0.5, 1) : pick(1, 0.5, 2);
        Field f(width, height, unit);
        f.store.MetricMode = metric;
        if (metric)
            LoadMetricUnits(f.store.Units);
        for (int i = 0; i < 30; ++i)
            f.store.AppRate(static_cast<int>(rng() % (width + 1)), static_cast<int>(rng() % (height + 1))) = -1;
        Array2D<std::int16_t> expected = f.store.AppRate;
        const int heads = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < heads; ++h) {
            GridSpec g;
            g.cols = 2 + static_cast<int>(rng() % 14);
            g.rows = 2 + static_cast<int>(rng() % 14);
            g.spacing = pick(0.5, 1, 1.5, 2, 5);
            g.code = rng() % 4 == 0 ? (rng() % 2 ? "0" : "9") : (rng() % 2 ? "1" : "5");
            for (int k = 0; k < g.cols * g.rows; ++k)
                g.values.push_back(static_cast<double>(rng() % 400));
            if (g.code == "0" || g.code == "9") {
                g.headRow = 1 + (rng() % (2 * g.rows - 1)) / 2.0;
                g.headCol = 1 + (rng() % (2 * g.cols - 1)) / 2.0;
            } else {
                g.values[rng() % g.values.size()] = 9999;
            }
            g.minutes = rng() % 2 ? "60" : "45";
            const std::string name = "R" + std::to_string(h) + ".DT1";
            f.Write(name, g);
            PlacedHead head =
                Head(name, static_cast<float>(rng() % 600) / 10.0f - 5, static_cast<float>(rng() % 600) / 10.0f - 5);
            head.RunPercent = pick(100, 50, 80);
            f.Add(head);
            ReferenceAdd(expected, width, height, unit, g, head, metric);
        }
        ASSERT_TRUE(f.Fill()) << f.host.LastMessage();
        ASSERT_EQ(f.store.Rates, expected) << "layout " << layout;
    }
}

// The tested time is 60 minutes. An arc of 270 makes it 45, so 300 becomes 400; half the run time
// makes it 120, giving 150. The strip row has arc 0, which would bring the time to zero if strips
// were scaled too.
TEST(FillFieldTest, PartCircleAndRunTimeScaleTheRates)
{
    struct Row {
        const char* name;
        int arc;
        Slot slot;
        float runPercent;
        int expected;
    } rows[] = {
        {"FullAsTested", 360, Slot::FullCircle, 100, 300},
        {"ThreeQuarterOfFull", 270, Slot::PartCircle, 100, 400}, // minutes × 0.75: rates higher by a third
        {"HalfRunTime", 360, Slot::FullCircle, 50, 150},         // the test time counts double
        {"StripIgnoresArc", 0, Slot::FullStrip, 100, 300},
    };
    for (const Row& r : rows) {
        Field f(20, 20);
        f.Write("U.DT1", Uniform(7, 300));
        PlacedHead h = Head("U.DT1", 10, 10, r.arc, r.slot);
        h.RunPercent = r.runPercent;
        f.Add(h);
        ASSERT_TRUE(f.Fill()) << r.name;
        EXPECT_EQ(f.At(10, 10), r.expected) << r.name;
        EXPECT_EQ(f.At(11, 9), r.expected) << r.name;
    }
}

TEST(FillFieldTest, EnglishFileInMetricModeConvertsRatesAndDistances)
{
    // 1000 thousandths of an inch per hour are 254 tenths of a millimetre per
    // hour; the 7-point grid at 1 ft spans 2.1 m, fewer than five 0.5 m divisions.
    Field metric(20, 20, 0.5f);
    metric.store.MetricMode = true;
    LoadMetricUnits(metric.store.Units);
    metric.Write("E.DT1", Uniform(7, 1000));
    metric.Add(Head("E.DT1", 10, 10));
    ASSERT_TRUE(metric.Fill());
    EXPECT_EQ(metric.At(10, 10), 254);
    // By the reference arithmetic columns 8 to 11 are wet: column 12 lies at 2.219 m, past the 7 *
    // 0.3048 = 2.134 m of the grid. With unconverted distances 13 columns would be wet, so the
    // limit of 5 catches that.
    int wet = 0;
    for (int x = 0; x <= 20; ++x)
        wet += metric.At(x, 10) > 0;
    EXPECT_LE(wet, 5);

    Field plain(20, 20, 1);
    plain.Write("E.DT1", Uniform(7, 1000));
    plain.Add(Head("E.DT1", 10, 10));
    ASSERT_TRUE(plain.Fill());
    EXPECT_EQ(plain.At(10, 10), 1000);
}

TEST(FillFieldTest, HeadsAddUpAndFindFilesIgnoringCase)
{
    Field f(20, 20);
    f.Write("UNI.DT1", Uniform(5, 120));
    f.Add(Head("uni.dt1", 10, 10));
    f.Add(Head("UNI.DT1", 10, 10));
    f.Add(Head("Uni.Dt1", 11, 10));
    ASSERT_TRUE(f.Fill());
    EXPECT_EQ(f.At(10, 10), 360);
    EXPECT_EQ(f.At(9, 10), 360);
    EXPECT_EQ(f.At(12, 10), 360);
    EXPECT_EQ(f.At(13, 10), 120);
    EXPECT_EQ(f.At(8, 10), 240);
    EXPECT_EQ(f.At(7, 10), 0);
}

TEST(FillFieldTest, MissingHeadPositionIsABadFile)
{
    Field f(20, 20);
    GridSpec g = Uniform(5, 100);
    g.values.assign(25, 100); // no 9999 marker
    f.Write("NOMARK.DT1", g);
    f.Write("A.DT1", Uniform(5, 100));
    f.Add(Head("NOMARK.DT1", 10, 10));
    f.Add(Head("A.DT1", 5, 5));
    SortHeads(f.store);
    EXPECT_FALSE(f.Fill());
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Bad file - " + f.store.DataDir + "/NOMARK.DT1");
    EXPECT_EQ(f.host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(f.host.messages[0].title, "Velmora");
    EXPECT_EQ(f.host.beeps, 1);
    // The head before it stays in the grid.
    EXPECT_EQ(f.At(5, 5), 100);
    EXPECT_EQ(f.At(10, 10), 0);
}

// Every other bad head stops the fill with "Invalid data in Sprinkler: ".
struct InvalidCase {
    std::string name;
    std::string file;    // the head's data file
    GridSpec grid;       // written as TEST.DT1
    std::string rawText; // written as RAW.DT1 when not empty
    Slot slot = Slot::FullCircle;
    int arc = 360;
    float runPercent = 100;
    // The head's file could not be read: the message names it and the reason,
    // as no sprinkler is known ("GONE.PRF: File not found"); empty when the
    // failure comes after the record was read.
    std::string unread{};
    // Two when the reader reports the file before the fill names the sprinkler. The sprinkler
    // message is always the last one.
    int messages = 1;
    std::string readerMessage{}; // the first of two messages; "@" stands for DataDir
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const InvalidCase& row, std::ostream* os)
{
    *os << row.name;
}

class FillInvalidTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(FillInvalidTest, ReportsTheSprinkler)
{
    const InvalidCase& c = GetParam();
    Field f(20, 20);
    f.Write("TEST.DT1", c.grid);
    if (!c.rawText.empty())
        f.dir.Write("RAW.DT1", c.rawText);
    PlacedHead h = Head(c.file, 10, 10, c.arc, c.slot);
    h.RunPercent = c.runPercent;
    f.Add(h);
    Array2D<std::int16_t> before = f.store.AppRate;

    EXPECT_FALSE(f.Fill());
    ASSERT_EQ(static_cast<int>(f.host.messages.size()), c.messages);
    if (!c.readerMessage.empty()) {
        std::string expected = c.readerMessage;
        if (expected[0] == '@')
            expected = f.store.DataDir + expected.substr(1);
        EXPECT_EQ(f.host.messages[0].text, expected);
        EXPECT_EQ(f.host.messages[0].flags, MbIconExclamation);
    }
    const ScriptedHost::Message& m = f.host.messages.back();
    std::string who = c.unread.empty()
                          ? std::string("Acme Irrigation     ") + " " + "R50  " + " " + "#4 blue             "
                          : c.unread;
    EXPECT_EQ(m.text, "Invalid data in Sprinkler: " + who);
    EXPECT_EQ(m.flags, MbOk);
    EXPECT_EQ(m.title, "Velmora");
    // Nothing of the bad head reached the grid; above all no inf, NaN or wrapped value.
    EXPECT_EQ(f.store.Rates, before);
}

// The negative value sits in the first corner, away from the marker, so the marker's mean is still
// 100. One bad point must reject the whole head, including its valid points.
GridSpec NegativeCatch()
{
    GridSpec g = Uniform(5, 100);
    g.values[0] = -50;
    return g;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillInvalidTest,
    ::testing::Values(
        InvalidCase{"ZeroTestMinutes", "TEST.DT1", WithMinutes(Uniform(5, 100), "0", "360"), ""},
        InvalidCase{"EmptyTestMinutes", "TEST.DT1", WithMinutes(Uniform(5, 100), "", "360"), ""},
        InvalidCase{"ZeroTestedArc", "TEST.DT1", WithMinutes(Uniform(5, 100), "60", "0"), "", Slot::PartCircle, 270},
        InvalidCase{"ZeroRunTime", "TEST.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, 0},
        InvalidCase{"NegativeRunTime", "TEST.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, -50},
        InvalidCase{"NegativeCatchValue", "TEST.DT1", NegativeCatch(), ""},
        // The reader names a missing file first, as it names a damaged one.
        InvalidCase{"MissingFile", "GONE.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, 100,
                    "GONE.DT1: File not found", 2, "@/GONE.DT1: " + ErrorText(ErrFileNotFound)},
        InvalidCase{"NotAPlainName", "../TEST.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, 100,
                    "../TEST.DT1: " + ErrorText(ErrBadFileName), 2, "@/../TEST.DT1: " + ErrorText(ErrBadFileName)},
        InvalidCase{"MissingLibrary", "GONE.PRF", Uniform(5, 100), "", Slot::FullCircle, 360, 100,
                    "GONE.PRF: File not found"},
        // The reader reports " is not a Grid file" first; the fill does not go on with what it read.
        InvalidCase{"TruncatedGridFile", "RAW.DT1", Uniform(5, 100), "5,5,1\r\n1\r\nA\r\n", Slot::FullCircle, 360, 100,
                    "RAW.DT1: " + ErrorText(ErrInputPastEnd), 2, "@/RAW.DT1 is not a Grid file"}),
    [](const auto& info) { return info.param.name; });

TEST(FillFieldTest, OverflowStopsTheFillWithoutWrapping)
{
    Field f(20, 20);
    f.Write("BIG.DT1", Uniform(5, 12000));
    for (int i = 0; i < 3; ++i)
        f.Add(Head("BIG.DT1", 10, 10));
    EXPECT_FALSE(f.Fill());
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text.rfind("Invalid data in Sprinkler: Acme Irrigation", 0), 0u);
    // Two heads fit (24000); the third would pass 32767 and is never wrapped.
    EXPECT_EQ(f.At(10, 10), 24000);
    for (int x = 0; x <= 20; ++x)
        for (int y = 0; y <= 20; ++y)
            EXPECT_GE(f.At(x, y), 0);
}

// The type decides the units: in metric mode " 1" is converted as English, while " 2" is taken as
// it is.
ProfileRecord LibraryRecord(const std::string& type, int points, int value)
{
    ProfileRecord p;
    p.Manufacturer = "Lib Maker";
    p.Model = "L1";
    p.Nozzle = "n1";
    p.Pressure = "50";
    p.TestedBy = "z. i. r. lab";
    p.TestMinutes = "60";
    p.Arc = "360";
    p.ProfileType = type;
    p.SpacingCode = " 1";
    p.PointCount = std::to_string(points);
    std::string radial;
    for (int i = 0; i < ProfileRecord::kRadialCount; ++i) {
        // Entries 0 to points hold the value, one more than the point count, because entry 0
        // belongs to the head itself. Each takes four characters and a blank, so the value may
        // have at most four; a longer one would make the unsigned padding length wrap.
        std::string v = std::to_string(i <= points ? value : 0);
        radial += std::string(4 - v.size(), ' ') + v + " ";
    }
    p.RadialValues = radial;
    return p;
}

TEST(FillFieldTest, LibraryHeadIgnoresTheCodeOfAnEarlierGridFile)
{
    // A library profile has no code line: a corner-code data file read just
    // before must not shift it or replace its head value.
    auto fill = [](bool withCornerFile) {
        Field f(30, 30);
        WriteLibraryFile(f.dir.File("LIB.PRF"), {LibraryRecord(" 1", 4, 200), LibraryRecord(" 2", 3, 80)});
        f.Write("A.DT0", Corner("0"));
        if (withCornerFile)
            f.Add(Head("A.DT0", 5, 5));
        PlacedHead h = Head("LIB.PRF", 20, 20);
        h.RecordNo = 1;
        f.Add(h);
        SortHeads(f.store);
        EXPECT_TRUE(f.Fill()) << f.host.LastMessage();
        Array2D<std::int16_t> around(0, 10, 0, 10);
        for (int x = 0; x <= 10; ++x)
            for (int y = 0; y <= 10; ++y)
                around(x, y) = f.store.Rates(15 + x, 15 + y);
        return std::make_pair(around, f.store.HeadSummary);
    };
    auto alone = fill(false);
    auto after = fill(true);
    EXPECT_EQ(alone.first, after.first);
    EXPECT_EQ(alone.first(5, 5), 200);
    const HeadSummaryEntry& s = after.second[1];
    EXPECT_EQ(s.Manufacturer.TrimRight(), "Lib Maker");
    EXPECT_TRUE(s.TestedAtLab);
    EXPECT_EQ(s.Pressure, 50.0f);
    EXPECT_FALSE(after.second[0].TestedAtLab);
}

// A record beyond the library's end, or one the file cuts short: the message
// names the library and what is wrong with it.
TEST(FillFieldTest, LibraryRecordBeyondTheEndIsInvalidData)
{
    for (const auto& [cut, reason] : {std::pair{false, ErrBadRecordNumber}, std::pair{true, ErrBadRecordLength}}) {
        Field f(20, 20);
        WriteLibraryFile(f.dir.File("LIB.PRF"), {LibraryRecord(" 1", 4, 200), LibraryRecord(" 1", 4, 200)});
        if (cut)
            std::filesystem::resize_file(f.dir.File("LIB.PRF"), 2 * ProfileRecord::kSize - 1);
        PlacedHead h = Head("LIB.PRF", 10, 10);
        h.RecordNo = static_cast<std::int16_t>(cut ? 2 : 3);
        f.Add(h);
        EXPECT_FALSE(f.Fill());
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, "Invalid data in Sprinkler: LIB.PRF: " + ErrorText(reason));
    }
}

TEST(FillFieldTest, EnglishLibraryRecordInMetricMode)
{
    Field f(20, 20, 0.5f);
    f.store.MetricMode = true;
    LoadMetricUnits(f.store.Units);
    WriteLibraryFile(f.dir.File("LIB.PRF"), {LibraryRecord(" 1", 4, 1000), LibraryRecord(" 2", 4, 1000)});
    PlacedHead h = Head("LIB.PRF", 10, 10);
    h.RecordNo = 1;
    f.Add(h);
    ASSERT_TRUE(f.Fill());
    EXPECT_EQ(f.At(10, 10), 254);

    // A new field keeps the first result out of the second. The two records differ only in their
    // type, so 254 against 1000 shows the conversion alone.
    Field m(20, 20, 0.5f);
    m.store.MetricMode = true;
    LoadMetricUnits(m.store.Units);
    WriteLibraryFile(m.dir.File("LIB.PRF"), {LibraryRecord(" 1", 4, 1000), LibraryRecord(" 2", 4, 1000)});
    h.RecordNo = 2;
    m.Add(h);
    ASSERT_TRUE(m.Fill());
    EXPECT_EQ(m.At(10, 10), 1000);
}

TEST(FillFieldTest, RotatedHeadTurnsItsGrid)
{
    // A quarter of the grid wet to the right of the head; turned by 90 degrees
    // (clockwise on the screen) it lies below the head.
    GridSpec g;
    g.cols = g.rows = 7;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 7; ++c)
            g.values.push_back(r == 4 && c == 4 ? 9999 : (r == 4 && c > 4 ? 500 : 0));
    // Only columns 5 to 7 of row 4 hold 500. The marker's mean is 500 / 4 = 125, so the test looks
    // two points away, where the measured value itself must appear.
    Field f(20, 20);
    f.Write("ROT.DT1", g);
    PlacedHead h = Head("ROT.DT1", 10, 10);
    h.Rotation = 90;
    f.Add(h);
    ASSERT_TRUE(f.Fill()) << f.host.LastMessage();
    EXPECT_EQ(f.At(10, 12), 500);
    EXPECT_EQ(f.At(12, 10), 0);
}

TEST(FillFieldTest, TurnedGridIsRatesUpToItsFirstRow)
{
    // Turned by 180 degrees, the last measured row below the head becomes row 0
    // of the turned grid; with a 30-minute test it must be doubled like the rest.
    GridSpec g;
    g.cols = 1;
    g.rows = 5;
    g.minutes = "30";
    // The marker is in the first row, so the 600s lie below the head at y = 11 to 14. After the
    // half turn they lie at y = 9 to 6, each doubled to 1200, and y = 5 is already beyond the
    // line.
    g.values = {9999, 600, 600, 600, 600};
    Field f(20, 20);
    f.Write("LINE.DT1", g);
    PlacedHead h = Head("LINE.DT1", 10, 10);
    h.Rotation = 180;
    f.Add(h);
    ASSERT_TRUE(f.Fill()) << f.host.LastMessage();
    EXPECT_EQ(f.At(10, 7), 1200);
    EXPECT_EQ(f.At(10, 6), 1200);
    EXPECT_EQ(f.At(10, 5), 0);
}

// A grid of one can with the head at its corner fills at every rotation: the
// turned grid keeps the can (it used to turn into no points at all and be
// refused as invalid data).
TEST(FillFieldTest, OneCanAtItsCornerFillsTurned)
{
    GridSpec g;
    g.cols = g.rows = 1;
    g.code = "0";
    g.values = {400};
    g.headRow = g.headCol = 0.5;
    for (int rotation : {45, 90, 180}) {
        SCOPED_TRACE(rotation);
        Field f(10, 10);
        f.Write("ONE.DT0", g);
        PlacedHead h = Head("ONE.DT0", 5, 5);
        h.Rotation = static_cast<std::int16_t>(rotation);
        f.Add(h);
        ASSERT_TRUE(f.Fill()) << f.host.LastMessage();
        EXPECT_TRUE(f.host.messages.empty()) << f.host.LastMessage();
        int wet = 0;
        for (int x = 0; x <= 10; ++x)
            for (int y = 0; y <= 10; ++y)
                wet += f.At(x, y) > 0;
        EXPECT_GT(wet, 0);
    }
}

// Test data held in memory, counting what the fill asks for.
class MemorySource : public SprinklerSource {
  public:
    std::map<std::string, SprinklerGrid> grids;
    std::map<std::string, std::vector<ProfileRecord>> libraries;
    std::map<std::string, int> reads;

    SprinklerGrid ReadGrid(const std::string& name) override
    {
        // Counted before the lookup, so a request for an unknown name is recorded too.
        ++reads[name];
        auto it = grids.find(name);
        if (it == grids.end())
            throw VelmoraError(ErrFileNotFound, name);
        return it->second;
    }
    ProfileRecord ReadRecord(const std::string& name, int recordNo) override
    {
        ++reads[name];
        const std::vector<ProfileRecord>& records = libraries.at(name);
        if (recordNo < 1 || recordNo > static_cast<int>(records.size()))
            throw VelmoraError(ErrBadRecordNumber, name);
        return records[static_cast<std::size_t>(recordNo - 1)];
    }
    std::string PathOf(const std::string& name) const override { return "mem:" + name; }
};

TEST(FillFieldTest, TakesItsDataFromTheSourceOncePerFile)
{
    Field f(40, 20);
    MemorySource source;
    SprinklerGrid uniform;
    uniform.DataRows = uniform.DataCols = 3;
    uniform.DataGrid.Resize(0, 4, 0, 4, 0.0f);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            uniform.DataGrid(r, c) = r == 2 && c == 2 ? 9999 : 90;
    uniform.DataSpacing = 1;
    uniform.HeadRow = uniform.HeadCol = 2;
    uniform.DataCode = "1";
    uniform.Profile.TestMinutes = "60";
    uniform.Profile.Arc = "360";
    uniform.Profile.Manufacturer = "Memory";
    source.grids["MEM.DT1"] = uniform;
    source.libraries["MEM.PRF"] = {LibraryRecord(" 1", 2, 70)};
    f.Add(Head("MEM.DT1", 5, 5));
    f.Add(Head("MEM.DT1", 5, 10));
    PlacedHead lib = Head("MEM.PRF", 30, 10);
    lib.RecordNo = 1;
    f.Add(lib);
    PlacedHead turned = Head("MEM.DT1", 15, 10);
    turned.Rotation = 90;
    f.Add(turned);

    ASSERT_FALSE(FillField(f.store, source));
    EXPECT_EQ(f.At(5, 5), 90); // the marker became the mean of its neighbours
    EXPECT_EQ(f.At(5, 10), 90);
    EXPECT_EQ(f.At(15, 10), 90);
    EXPECT_EQ(f.At(30, 10), 70);
    EXPECT_EQ(source.reads, (std::map<std::string, int>{{"MEM.DT1", 1}, {"MEM.PRF", 1}}));
    EXPECT_EQ(f.store.HeadSummary[3].Manufacturer.TrimRight(), "Memory");

    // A file the source does not have is named by the reader's message.
    f.Add(Head("GONE.DT1", 20, 10));
    const std::optional<FillFailure> failure = FillField(f.store, source);
    ASSERT_TRUE(failure);
    ReportFillFailure(f.host, *failure);
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[0].text, "mem:GONE.DT1: " + ErrorText(ErrFileNotFound));
}

// The analysis is a function of the layout: the order of the heads changes
// nothing but the order of their summaries, and a failure comes back as a
// value with the heads before it filled in.
TEST(Analyze, TheLayoutAloneGivesTheResult)
{
    Field f(40, 40);
    f.Write("A.DT1", Numbered5x5());
    f.Write("B.DT1", Uniform(5, 100));
    f.Add(Head("B.DT1", 30, 30));
    f.Add(Head("A.DT1", 5, 5, 180, Slot::PartCircle));
    f.Add(Head("A.DT1", 20, 5));
    DataDirSource source(f.store.DataDir);
    std::vector<std::string> progress;
    const AnalysisOutcome first =
        Analyze(f.store.LayoutValue(), f.store.Options(), source, [&](const std::string& t) { progress.push_back(t); });
    ASSERT_FALSE(first.Failure);
    EXPECT_EQ(progress,
              (std::vector<std::string>{"Filling Grid...", "Sprinklers Remaining:  3", "Sprinklers Remaining:  2",
                                        "Sprinklers Remaining:  1", "Calculating Stats..."}));
    EXPECT_GT(first.Result.MeanRate, 0);
    EXPECT_EQ(first.Result.HeadSummary[0].KindNo, 3); // B after both kinds of A
    EXPECT_EQ(first.Result.SchedCoeff, -1) << "the SC is asked for apart";

    Layout reversed = f.store.LayoutValue();
    std::reverse(reversed.Heads.begin(), reversed.Heads.end());
    const AnalysisOutcome second = Analyze(reversed, f.store.Options(), source);
    ASSERT_FALSE(second.Failure);
    EXPECT_EQ(second.Result.Rates, first.Result.Rates);
    EXPECT_EQ(second.Result.MeanRate, first.Result.MeanRate);
    EXPECT_EQ(second.Result.ChristiansenCU, first.Result.ChristiansenCU);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(second.Result.HeadSummary[k], first.Result.HeadSummary[2 - k]) << k;

    // The SC of the result, found without storing it, is the one the store
    // keeps for the reports.
    const SCResult sc = ComputeSC(first.Result, f.store.LayoutValue(), f.store.Units, 100);
    ASSERT_TRUE(sc.Found);
    Store stored = f.store;
    stored.Results() = first.Result;
    ComputeSC(stored, 100);
    EXPECT_EQ(stored.SchedCoeff, sc.Found->SchedCoeff);
    EXPECT_EQ(stored.SCWindowLeft, sc.Found->Window.Left);
    EXPECT_EQ(stored.SCWindowWidth, sc.Found->Window.Width);

    Layout broken = f.store.LayoutValue();
    broken.Heads.push_back(Head("GONE.DT1", 10, 10));
    const AnalysisOutcome failed = Analyze(broken, f.store.Options(), source);
    ASSERT_TRUE(failed.Failure);
    ASSERT_TRUE(failed.Failure->ReadError);
    EXPECT_EQ(failed.Failure->ReadError->Error.Code(), ErrFileNotFound);
    EXPECT_EQ(failed.Failure->Message.rfind("Invalid data in Sprinkler: ", 0), 0u);
    EXPECT_EQ(failed.Result.Rates, first.Result.Rates) << "the heads before it are filled in";
    EXPECT_EQ(failed.Result.MeanRate, 0) << "no figures";
}

// ---------------------------------------------------------------------------
// Every measured can counts: the last row and column as the first.

// rows × cols cans `spacing` apart, row by row, the head's 9999 among them.
GridSpec GridOf(int rows, int cols, double spacing, std::vector<double> values)
{
    GridSpec g;
    g.rows = rows;
    g.cols = cols;
    g.spacing = spacing;
    g.values = std::move(values);
    return g;
}

double& CanOf(GridSpec& g, int row, int col)
{
    return g.values[static_cast<std::size_t>((row - 1) * g.cols + (col - 1))];
}

GridSpec Mirrored(GridSpec g, bool leftRight, bool topBottom)
{
    const GridSpec from = g;
    for (int r = 1; r <= g.rows; ++r)
        for (int c = 1; c <= g.cols; ++c)
            CanOf(g, r, c) =
                CanOf(const_cast<GridSpec&>(from), topBottom ? g.rows + 1 - r : r, leftRight ? g.cols + 1 - c : c);
    return g;
}

// The same cans with dry rows and columns added: `before` above and left of
// them, `after` below and right.
GridSpec WithDryCans(const GridSpec& g, int before, int after)
{
    GridSpec out = g;
    out.rows = g.rows + before + after;
    out.cols = g.cols + before + after;
    out.values.assign(static_cast<std::size_t>(out.rows * out.cols), 0);
    GridSpec from = g;
    for (int r = 1; r <= g.rows; ++r)
        for (int c = 1; c <= g.cols; ++c)
            CanOf(out, r + before, c + before) = CanOf(from, r, c);
    return out;
}

// Published solid-set tests are often no larger than this: 4 × 4 cans, wet to
// every edge, the head standing at the second can of the second row. Whole
// multiples of 4, so that points half way between cans take whole rates.
GridSpec Wet4x4(double spacing)
{
    return GridOf(4, 4, spacing, {124, 184, 208, 152, 176, 9999, 284, 196, 160, 252, 232, 140, 88, 148, 164, 108});
}

struct MirrorCase {
    const char* name;
    GridSpec grid;
    float unit;
    // A block of heads on the 40 × 40 field, the first at (x, y), `across` and
    // `down` divisions apart, over the irrigated square from 10 to 30.
    float x, y, across, down;
};

void PrintTo(const MirrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillMirrorTest : public ::testing::TestWithParam<MirrorCase> {};

// A grid laid the other way round, under heads placed the other way round,
// gives the mirror image of the field and so the same figures: the fill treats
// the first and the last measured row and column alike.
TEST_P(FillMirrorTest, MirroredLayoutGivesTheSameFigures)
{
    const MirrorCase& c = GetParam();
    constexpr int kSide = 40;
    auto fill = [&](const GridSpec& grid, bool leftRight, bool topBottom) {
        auto f = std::make_unique<Field>(kSide, kSide, c.unit);
        for (int y = 0; y <= kSide; ++y)
            for (int x = 0; x <= kSide; ++x)
                if (x < 10 || x > 30 || y < 10 || y > 30)
                    f->store.AppRate(x, y) = -1;
        f->Write("G.DT1", grid);
        // The heads in the same order, so that every point adds the same values in the same order.
        for (float y = c.y; y <= 32; y += c.down)
            for (float x = c.x; x <= 32; x += c.across)
                f->Add(Head("G.DT1", leftRight ? kSide - x : x, topBottom ? kSide - y : y));
        EXPECT_TRUE(f->Fill()) << f->host.LastMessage();
        ComputeStats(f->store);
        return f;
    };
    const auto original = fill(c.grid, false, false);
    ASSERT_GT(original->store.DistUniformity, 0.3f) << "the square is not covered";

    for (auto [leftRight, topBottom] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        const auto mirror = fill(Mirrored(c.grid, leftRight, topBottom), leftRight, topBottom);
        SCOPED_TRACE(std::string(leftRight ? "left-right " : "") + (topBottom ? "top-bottom" : ""));
        for (int y = 0; y <= kSide; ++y)
            for (int x = 0; x <= kSide; ++x)
                ASSERT_EQ(mirror->At(leftRight ? kSide - x : x, topBottom ? kSide - y : y), original->At(x, y))
                    << "at " << x << ", " << y;
        const Store& a = original->store;
        const Store& b = mirror->store;
        EXPECT_EQ(b.MeanRate, a.MeanRate);
        EXPECT_EQ(b.MinRate, a.MinRate);
        EXPECT_EQ(b.MaxRate, a.MaxRate);
        EXPECT_EQ(b.DistUniformity, a.DistUniformity);
        EXPECT_EQ(b.ChristiansenCU, a.ChristiansenCU);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, FillMirrorTest,
    ::testing::Values(
        // Cans 2 ft apart on a field of 1 ft divisions: every other point between cans.
        MirrorCase{"Square4x4WetToItsEdges", Wet4x4(2), 1, 7, 8, 5, 5},
        MirrorCase{"HeadOnTheFirstRow",
                   GridOf(3, 5, 1, {60, 80, 100, 9999, 70, 52, 66, 90, 84, 40, 20, 32, 44, 30, 12}), 1, 9, 8, 3, 2},
        // Cans 4 divisions apart and the heads between divisions.
        MirrorCase{"StripBetweenCans", GridOf(2, 7, 2, {40, 64, 96, 9999, 88, 60, 36, 32, 56, 80, 92, 72, 48, 24}),
                   0.5f, 6.25f, 8.5f, 7.5f, 3.75f}),
    [](const auto& info) { return std::string(info.param.name); });

// A grid that ends wet at its edges and the same cans inside a ring of dry
// ones are one test: the fill gives the same rates, turned heads included.
TEST(FillFieldTest, WetToItsEdgesFillsAsWithADryRing)
{
    struct Case {
        const char* name;
        GridSpec grid;
        float unit;
        int rotation;
    };
    const Case cases[] = {
        {"AtTheCans", Wet4x4(1), 1, 0},
        {"BetweenTheCans", Wet4x4(2), 0.5f, 0},
        {"OffCentreStrip",
         GridOf(3, 7, 2, {40, 64, 96, 128, 88, 60, 36, 32, 56, 80, 9999, 72, 48, 24, 20, 28, 40, 44, 36, 24, 12}), 0.5f,
         0},
        // The turn brings the far side of the test, wet to its edge, round to
        // the turned grid's first row and column, or to its last.
        {"TurnedQuarter", Wet4x4(1), 1, 90},
        {"TurnedHalf", Wet4x4(2), 0.5f, 180},
        {"TurnedThreeQuarters", Wet4x4(1), 1, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field wet(30, 30, c.unit), ringed(30, 30, c.unit);
        wet.Write("G.DT1", c.grid);
        ringed.Write("G.DT1", WithDryCans(c.grid, 2, 2));
        for (Field* f : {&wet, &ringed}) {
            PlacedHead h = Head("G.DT1", 14, 15);
            h.Rotation = static_cast<std::int16_t>(c.rotation);
            f->Add(h);
            ASSERT_TRUE(f->Fill()) << f->host.LastMessage();
        }
        EXPECT_EQ(wet.store.Rates, ringed.store.Rates);
        // The last measured column holds water of its own.
        if (c.rotation == 0) {
            EXPECT_GT(wet.At(14 + static_cast<int>(2 * c.grid.spacing / c.unit), 15), 0);
        }
    }
}

// The water a head puts on the field is the water its cans caught: the rates
// summed over the field points, times the area of a point, are the caught flow
// of the test-data check (gpm from in/h over square feet: / 96.3).
TEST(FillFieldTest, AHeadPutsOnTheFieldWhatItsCansCaught)
{
    struct Case {
        const char* name;
        GridSpec grid;
        float unit;
    };
    const Case cases[] = {
        {"OnePointACan", Wet4x4(2), 2},
        {"FourPointsACan", Wet4x4(2), 1},
        {"OffCentreStrip", GridOf(2, 7, 2, {40, 64, 96, 9999, 88, 60, 36, 32, 56, 80, 92, 72, 48, 24}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(40, 40, c.unit);
        f.Write("G.DT1", c.grid);
        f.Add(Head("G.DT1", 20, 20));
        ASSERT_TRUE(f.Fill()) << f.host.LastMessage();
        double rates = 0;
        for (int y = 0; y <= 40; ++y)
            for (int x = 0; x <= 40; ++x)
                rates += f.At(x, y) / 1000.0;
        const TestDataReport report = CheckDataGrid(ReadDataGridFile(f.dir.File("G.DT1")));
        ASSERT_TRUE(report.CaughtFlow.has_value());
        EXPECT_NEAR(rates * c.unit * c.unit / 96.3, *report.CaughtFlow, 1e-9);
    }
}

// The published shape of the fault: a solid set of 4 × 4 cans at 20 ft, the
// heads 80 × 80 ft apart. Written wet to its edges or with a dry last row and
// column, the test gives the same field and the same figures.
TEST(FillFieldTest, SolidSetOf4x4CansGivesItsFiguresWithOrWithoutADryEdge)
{
    auto figures = [](const GridSpec& grid, float unit) {
        auto f = std::make_unique<Field>(static_cast<int>(320 / unit), static_cast<int>(320 / unit), unit);
        f->Write("SET.DT1", grid);
        for (float y = 80; y <= 240; y += 80)
            for (float x = 80; x <= 240; x += 80)
                f->Add(Head("SET.DT1", x / unit, y / unit));
        EXPECT_TRUE(f->Fill()) << f->host.LastMessage();
        ComputeStats(f->store);
        return f;
    };
    for (float unit : {20.0f, 10.0f}) {
        SCOPED_TRACE(unit);
        const auto wet = figures(Wet4x4(20), unit);
        const auto dry = figures(WithDryCans(Wet4x4(20), 0, 1), unit);
        EXPECT_EQ(wet->store.Rates, dry->store.Rates);
        EXPECT_EQ(wet->store.ChristiansenCU, dry->store.ChristiansenCU);
        EXPECT_EQ(wet->store.DistUniformity, dry->store.DistUniformity);
        EXPECT_EQ(wet->store.MeanRate, dry->store.MeanRate);
        EXPECT_EQ(wet->store.MinRate, dry->store.MinRate);
        EXPECT_EQ(wet->store.MaxRate, dry->store.MaxRate);
        EXPECT_GT(wet->store.MeanRate, 0);
    }
}

} // namespace
