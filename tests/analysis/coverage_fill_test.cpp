#include "analysis/coverage_fill.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/sort_heads.h"
#include "core/errors.h"
#include "core/store.h"
#include "datafiles/library_file.h"
#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

// A catch-can test written as a data-grid file, item by item.
struct GridSpec {
    int cols = 5;
    int rows = 5;
    double spacing = 1;
    std::string code = "1";
    std::string minutes = "60";
    std::string arc = "360";
    std::string manufacturer = "Acme Irrigation";
    std::string model = "R50";
    std::string nozzle = "#4 blue";
    std::string testedBy = "Field Lab";
    std::vector<double> values; // rows × cols, row by row
    double headRow = 0;         // written for codes "0" and "9"
    double headCol = 0;
};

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

GridSpec Uniform(int n, double value)
{
    GridSpec g;
    g.cols = g.rows = n;
    g.values.assign(static_cast<std::size_t>(n * n), value);
    g.values[static_cast<std::size_t>((n / 2) * n + n / 2)] = 9999;
    return g;
}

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
    void Add(const PlacedHead& h)
    {
        ResizeHeads(store, store.HeadCount + 1);
        store.HeadCount = static_cast<std::int16_t>(store.HeadCount + 1);
        store.Heads[store.HeadCount] = h;
    }
    bool Fill() { return FillField(store, host); }
    int At(int x, int y) const { return store.AppRate(x, y); }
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
            if (q >= g.cols)
                break;
            if (w >= g.rows)
                return;
            if (q >= 0 && q < g.cols && w >= 0 && w < g.rows) {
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
    // offset, up to the last measured row and column, which lie outside the
    // interpolation cells.
    for (int dy = -2; dy <= 1; ++dy)
        for (int dx = -2; dx <= 1; ++dx)
            EXPECT_EQ(f.At(10 + dx, 10 + dy), 10 * (3 + dy) + (3 + dx)) << dx << "," << dy;
    EXPECT_EQ(f.At(12, 10), 0);
    EXPECT_EQ(f.At(10, 12), 0);
    EXPECT_EQ(f.At(7, 10), 0); // the zero ring left of the grid
    EXPECT_FALSE(f.store.DialogCancelled);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.store.HeadSummary[1].Manufacturer.TrimRight(), "Acme Irrigation");
    EXPECT_EQ(f.store.HeadSummary[1].Pressure, 45.0f);
    EXPECT_EQ(f.store.HeadSummary[1].Arc, 360.0f);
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
    EXPECT_EQ(f.host.pumps, 3);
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
    for (int k = 1; k <= 4; ++k) {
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
    EXPECT_EQ(f.store.AppRate, expected);
    EXPECT_EQ(f.store.AppRate(c.width / 2 + 1, c.height / 2), -1);
    EXPECT_EQ(f.store.AppRate(-1, 3), -1);
}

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
        ASSERT_EQ(f.store.AppRate, expected) << "layout " << layout;
    }
}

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
    EXPECT_EQ(f.At(12, 10), 120);
    EXPECT_EQ(f.At(8, 10), 240);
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
    EXPECT_TRUE(f.store.DialogCancelled);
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
    bool summaryFilled = true; // the failure comes after the record was read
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
    EXPECT_TRUE(f.store.DialogCancelled);
    ASSERT_EQ(static_cast<int>(f.host.messages.size()), c.messages);
    if (!c.readerMessage.empty()) {
        std::string expected = c.readerMessage;
        if (expected[0] == '@')
            expected = f.store.DataDir + expected.substr(1);
        EXPECT_EQ(f.host.messages[0].text, expected);
        EXPECT_EQ(f.host.messages[0].flags, MbIconExclamation);
    }
    const ScriptedHost::Message& m = f.host.messages.back();
    std::string who = c.summaryFilled
                          ? std::string("Acme Irrigation     ") + " " + "R50  " + " " + "#4 blue             "
                          : std::string(20, ' ') + " " + std::string(5, ' ') + " " + std::string(20, ' ');
    EXPECT_EQ(m.text, "Invalid data in Sprinkler: " + who);
    EXPECT_EQ(m.flags, MbOk);
    EXPECT_EQ(m.title, "Velmora");
    // Nothing of the bad head reached the grid; above all no inf, NaN or wrapped value.
    EXPECT_EQ(f.store.AppRate, before);
}

GridSpec NegativeCatch()
{
    GridSpec g = Uniform(5, 100);
    g.values[0] = -50;
    return g;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillInvalidTest,
    ::testing::Values(InvalidCase{"ZeroTestMinutes", "TEST.DT1", WithMinutes(Uniform(5, 100), "0", "360"), ""},
                      InvalidCase{"EmptyTestMinutes", "TEST.DT1", WithMinutes(Uniform(5, 100), "", "360"), ""},
                      InvalidCase{"ZeroTestedArc", "TEST.DT1", WithMinutes(Uniform(5, 100), "60", "0"), "",
                                  Slot::PartCircle, 270},
                      InvalidCase{"ZeroRunTime", "TEST.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, 0},
                      InvalidCase{"NegativeRunTime", "TEST.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, -50},
                      InvalidCase{"NegativeCatchValue", "TEST.DT1", NegativeCatch(), ""},
                      // The reader names a missing file first, as it names a damaged one.
                      InvalidCase{"MissingFile", "GONE.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, 100, false, 2,
                                  "@/GONE.DT1: " + ErrorText(ErrFileNotFound)},
                      InvalidCase{"NotAPlainName", "../TEST.DT1", Uniform(5, 100), "", Slot::FullCircle, 360, 100,
                                  false, 2, "@/../TEST.DT1: " + ErrorText(ErrBadFileName)},
                      InvalidCase{"MissingLibrary", "GONE.PRF", Uniform(5, 100), "", Slot::FullCircle, 360, 100, false},
                      // The reader reports " is not a Grid file" first; the fill does not go on with what it read.
                      InvalidCase{"TruncatedGridFile", "RAW.DT1", Uniform(5, 100), "5,5,1\r\n1\r\nA\r\n",
                                  Slot::FullCircle, 360, 100, false, 2, "@/RAW.DT1 is not a Grid file"}),
    [](const auto& info) { return info.param.name; });

TEST(FillFieldTest, OverflowStopsTheFillWithoutWrapping)
{
    Field f(20, 20);
    f.Write("BIG.DT1", Uniform(5, 12000));
    for (int i = 0; i < 3; ++i)
        f.Add(Head("BIG.DT1", 10, 10));
    EXPECT_FALSE(f.Fill());
    EXPECT_TRUE(f.store.DialogCancelled);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text.rfind("Invalid data in Sprinkler: Acme Irrigation", 0), 0u);
    // Two heads fit (24000); the third would pass 32767 and is never wrapped.
    EXPECT_EQ(f.At(10, 10), 24000);
    for (int x = 0; x <= 20; ++x)
        for (int y = 0; y <= 20; ++y)
            EXPECT_GE(f.At(x, y), 0);
}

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
                around(x, y) = f.store.AppRate(15 + x, 15 + y);
        return std::make_pair(around, f.store.HeadSummary);
    };
    auto alone = fill(false);
    auto after = fill(true);
    EXPECT_EQ(alone.first, after.first);
    EXPECT_EQ(alone.first(5, 5), 200);
    const HeadSummaryEntry& s = after.second[2];
    EXPECT_EQ(s.Manufacturer.TrimRight(), "Lib Maker");
    EXPECT_TRUE(s.TestedAtLab);
    EXPECT_EQ(s.Pressure, 50.0f);
    EXPECT_FALSE(after.second[1].TestedAtLab);
}

TEST(FillFieldTest, LibraryRecordBeyondTheEndIsInvalidData)
{
    Field f(20, 20);
    WriteLibraryFile(f.dir.File("LIB.PRF"), {LibraryRecord(" 1", 4, 200)});
    PlacedHead h = Head("LIB.PRF", 10, 10);
    h.RecordNo = 2;
    f.Add(h);
    EXPECT_FALSE(f.Fill());
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text.rfind("Invalid data in Sprinkler: ", 0), 0u);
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

    ASSERT_TRUE(FillField(f.store, f.host, source)) << f.host.LastMessage();
    EXPECT_EQ(f.At(5, 5), 90); // the marker became the mean of its neighbours
    EXPECT_EQ(f.At(5, 10), 90);
    EXPECT_EQ(f.At(15, 10), 90);
    EXPECT_EQ(f.At(30, 10), 70);
    EXPECT_EQ(source.reads, (std::map<std::string, int>{{"MEM.DT1", 1}, {"MEM.PRF", 1}}));
    EXPECT_EQ(f.store.HeadSummary[4].Manufacturer.TrimRight(), "Memory");

    // A file the source does not have is named by the reader's message.
    f.Add(Head("GONE.DT1", 20, 10));
    EXPECT_FALSE(FillField(f.store, f.host, source));
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[0].text, "mem:GONE.DT1: " + ErrorText(ErrFileNotFound));
}

} // namespace
