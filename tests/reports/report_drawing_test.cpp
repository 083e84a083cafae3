// The reports drawn onto a recording surface: what the sprinkler list prints,
// how the grid listing plans its blocks and pages, and how the densogram
// raises the resolution of the field and the grid listing lowers it again.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QPdfWriter>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "core/errors.h"
#include "analysis/uniformity_stats.h"
#include "core/numtext.h"
#include "core/store.h"
#include "datafiles/layout_file.h"
#include "draw/analysis_job.h"
#include "draw/page_surface.h"
#include "draw/recording_surface.h"
#include "reports/densogram_report.h"
#include "reports/grid_listing.h"
#include "reports/layout_report.h"
#include "reports/report_output.h"
#include "reports/report_page.h"
#include "reports/sprinkler_list.h"
#include "scripted_host.h"

namespace {

HeadSummaryEntry Kind(int kind, const char* maker, const char* model, const char* nozzle, float pressure, float arc,
                      bool tested)
{
    HeadSummaryEntry e;
    e.Manufacturer = maker;
    e.Model = model;
    e.Nozzle = nozzle;
    e.Pressure = pressure;
    e.Arc = arc;
    e.KindNo = static_cast<std::int16_t>(kind);
    e.TestedAtLab = tested;
    return e;
}

// A field of w × h divisions with every point inside and rate r(x, y).
template <class Rate> Store FieldOf(int w, int h, Rate rate)
{
    Store store;
    store.GridWidth = store.LayoutWidth = static_cast<std::int16_t>(w);
    store.GridHeight = store.LayoutHeight = static_cast<std::int16_t>(h);
    ResetAppRate(store);
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x)
            store.Rates(x, y) = static_cast<std::int16_t>(rate(x, y));
    LoadEnglishUnits(store.Units);
    return store;
}

struct Recorded {
    RecordingSurface surface{1000, 1300};
    ScriptedHost host;
    ReportOptions options;
};

ReportContext ContextOf(Store& store, Recorded& r)
{
    return ReportContext{store, r.host, r.options, ReportPage{r.surface, 12000, 15600}};
}

std::vector<std::pair<double, QString>> TextsAt(const RecordingSurface& s, double y)
{
    std::vector<std::pair<double, QString>> texts;
    for (const DrawCall& c : s.CallsOf(DrawCall::Kind::Text))
        if (std::abs(c.At[1] - y) < 1e-6)
            texts.emplace_back(c.At[0], c.Text);
    return texts;
}

TEST(SprinklerListReport, OneRowPerKindWithAsterisksNoteAndFrame)
{
    // Three heads of kind 1, two of kind 2 (not tested at the laboratory),
    // one of kind 3 (tested, listed right after the untested kind).
    Store store;
    store.Heads.resize(6);
    store.HeadSummary.assign(6, HeadSummaryEntry{});
    const HeadSummaryEntry kinds[] = {Kind(1, "  Acme  ", "R50", "std 12", 45, 360, true),
                                      Kind(2, "Rainco", "H2", "blue", 32.5f, 180, false),
                                      Kind(3, "Rainco", "S7", "strip", 30, 90, true)};
    const int kindOfHead[] = {1, 1, 1, 2, 2, 3};
    for (std::size_t h = 0; h < 6; ++h)
        store.HeadSummary[h] = kinds[kindOfHead[h] - 1];
    store.HeadSummary[0].FlowRate = 2.25f;

    Recorded r;
    r.surface.SetScale(ReportGridScale);
    r.surface.SetCurrentPosition(-5, 10);
    ReportContext report = ContextOf(store, r);
    PrintSprinklerList(report);

    const double y0 = 11.2; // the line after the header row
    struct Row {
        double y;
        std::vector<QString> texts;
    };
    const Row rows[] = {
        {10.2, {"No.", "Sprinkler Name", "Nozzle", "Pressure", "Flow (gpm)", "Arc", "Heads"}},
        {y0, {" ", " 1", "Acme R50", "std 12", "45.0", "2.25", "360", " 3"}},
        {y0 + 1, {"*", " 2", "Rainco H2", "blue", "32.5", "0.00", "180", " 2"}},
        {y0 + 2, {" ", " 3", "Rainco S7", "strip", "30.0", "0.00", "90", " 1"}},
        {y0 + 3, {"Total", " 6"}},
        {y0 + 4, {"*Sprinkler was not tested at ZIR."}},
    };
    for (const Row& row : rows) {
        std::vector<QString> printed;
        for (const auto& [x, text] : TextsAt(r.surface, row.y))
            printed.push_back(text);
        EXPECT_EQ(printed, row.texts) << "line " << row.y;
    }
    // Numbers end at their column: the kind at 7, pressure 58.5, flow 70.5, arc 76.5, heads 84.
    const auto second = TextsAt(r.surface, y0 + 1);
    ASSERT_EQ(second.size(), 8u);
    const std::pair<std::size_t, double> ends[] = {{1, 7}, {4, 58.5}, {5, 70.5}, {6, 76.5}, {7, 84}};
    for (const auto& [k, end] : ends)
        EXPECT_NEAR(second[k].first + r.surface.TextWidth(second[k].second), end, 1e-6) << k;

    // Shaded rows alternate 236 and 250; the frame closes under the total.
    const auto shades = r.surface.CallsOf(DrawCall::Kind::FilledBox);
    ASSERT_EQ(shades.size(), 4u);
    EXPECT_EQ(shades[0].Colour, qRgb(236, 236, 236));
    EXPECT_EQ(shades[1].Colour, qRgb(250, 250, 250));
    EXPECT_NEAR(shades[3].At[1], y0 + 3, 1e-6);
    EXPECT_NEAR(shades[3].At[3], y0 + 4, 1e-6);
    const auto frame = r.surface.CallsOf(DrawCall::Kind::Box);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].At[1], y0 - 1.25, 1e-6);
    EXPECT_NEAR(frame[0].At[3], y0 + 4, 1e-6);
    EXPECT_NEAR(r.surface.CurrentY(), y0 + 4 + 2, 1e-6);
}

// 75 kinds do not fit one page: the rows that do not fit, the total and the
// note follow on a second page under its heading and the header row; the
// layout report draws the field under them there, and prints the second
// page's rows again after its clean-up, not the first page's.
TEST(SprinklerListReport, SeventyFiveKindsContinueOnASecondPage)
{
    Store store = FieldOf(20, 20, [](int, int) { return 100; });
    const int kinds = 75;
    store.Heads.resize(static_cast<std::size_t>(kinds));
    store.HeadSummary.assign(kinds, HeadSummaryEntry{});
    for (int k = 1; k <= kinds; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        store.HeadSummary[i] = Kind(k, "Rainco", "H2", "blue", 30, 360, false);
        store.Heads[i].X = static_cast<float>(k % 20);
        store.Heads[i].Y = static_cast<float>(k / 4);
        store.Heads[i].Slot = Slot::FullCircle;
    }
    for (bool layout : {false, true}) {
        Recorded r;
        ReportContext report = ContextOf(store, r);
        if (layout) {
            PrintLayoutReport(report);
        } else {
            PrintPageHeader(report);
            SetReportGrid(report);
            PrintSprinklerList(report);
        }
        // Pages and the kind numbers printed, ending at x = 7, on each.
        std::vector<std::vector<int>> numbers(1);
        bool total = false, note = false;
        int fieldsDrawn = 0;
        for (const DrawCall& c : r.surface.Calls()) {
            if (c.What == DrawCall::Kind::NewPage)
                numbers.emplace_back();
            if (c.What == DrawCall::Kind::Box && c.Scale.Right == 1000 && c.Style == DrawStyle::Solid)
                ++fieldsDrawn; // the field's border, in printer pixels
            if (c.What != DrawCall::Kind::Text || c.Scale != ReportGridScale)
                continue;
            total = total || c.Text == "Total";
            note = note || c.Text.startsWith("*Sprinkler");
            if (c.At[0] > 4 && c.At[0] < 7 && c.Text.trimmed().toInt() > 0) // the kind, ending at x = 7
                numbers.back().push_back(c.Text.trimmed().toInt());
        }
        ASSERT_EQ(numbers.size(), 2u) << "layout " << layout;
        ASSERT_FALSE(numbers[0].empty());
        // Page 1: 1..n once; page 2: n+1..75, twice in the layout report (printed again after its clean-up).
        const int n = numbers[0].back();
        EXPECT_LT(n, kinds);
        std::vector<int> first(static_cast<std::size_t>(n)), rest;
        for (int k = 1; k <= n; ++k)
            first[static_cast<std::size_t>(k) - 1] = k;
        for (int pass = 0; pass < (layout ? 2 : 1); ++pass)
            for (int k = n + 1; k <= kinds; ++k)
                rest.push_back(k);
        EXPECT_EQ(numbers[0], first) << "layout " << layout;
        EXPECT_EQ(numbers[1], rest) << "layout " << layout;
        EXPECT_TRUE(total);
        EXPECT_TRUE(note);
        EXPECT_EQ(fieldsDrawn, layout ? 1 : 0);
    }
}

// The bold headings stand apart, each over its column, and a full maker's
// name with its model keeps the rows' 10-point face, clear of the nozzle.
TEST(SprinklerListReport, HeadingsStandApartAndNamesKeepTheRowsFace)
{
    Store store;
    store.Heads.resize(1);
    store.HeadSummary.assign(1, Kind(1, "Velmora Demo Rotors ", "VR45", "#8 std angle", 45, 360, true));
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        store.MetricMode = metric;
        Recorded r;
        r.surface.SetScale(ReportGridScale);
        r.surface.SetCurrentPosition(-5, 10);
        ReportContext report = ContextOf(store, r);
        PrintSprinklerList(report);
        for (const double line : {10.2, 11.2}) {
            std::vector<std::pair<double, double>> spans; // left and right of each text
            for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text)) {
                if (std::abs(c.At[1] - line) > 1e-6 || c.Text.trimmed().isEmpty())
                    continue;
                const double width = r.surface.ToUserWidth(QFontMetrics(c.Font).horizontalAdvance(c.Text));
                spans.emplace_back(c.At[0], c.At[0] + width);
                if (line == 11.2) {
                    EXPECT_EQ(c.Font.pixelSize(), PictureFont("MS Sans Serif", 10).pixelSize()) << c.Text.toStdString();
                }
            }
            std::sort(spans.begin(), spans.end());
            for (std::size_t k = 1; k < spans.size(); ++k)
                EXPECT_GE(spans[k].first - spans[k - 1].second, 0.5) << "line " << line << ", text " << k;
        }
    }
}

TEST(SprinklerListReport, NoNoteWhenEveryKindWasTestedAndNothingAfterAPrinterError)
{
    Store store;
    store.Heads.resize(1);
    store.HeadSummary.assign(1, Kind(1, "Acme", "R50", "std", 45, 360, true));
    Recorded r;
    r.surface.SetScale(ReportGridScale);
    ReportContext report = ContextOf(store, r);
    PrintSprinklerList(report);
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text))
        EXPECT_FALSE(c.Text.startsWith('*')) << c.Text.toStdString();

    r.surface.ClearCalls();
    report.PrintError = true;
    PrintSprinklerList(report);
    EXPECT_TRUE(r.surface.Calls().empty());
}

TEST(StatsBlock, ShowsNAWithoutSCAndTheWindowAreaWithIt)
{
    Store store = FieldOf(10, 10, [](int, int) { return 100; });
    store.DistUniformity = 0.853f;
    store.ChristiansenCU = 0.9f;
    store.MinRate = 0.1f;
    store.MeanRate = 0.525f;
    store.MaxRate = 1.25f;
    Recorded r;
    r.surface.SetScale(ReportGridScale);
    r.surface.SetCurrentPosition(-5, 20);
    ReportContext report = ContextOf(store, r);

    auto texts = [&] {
        std::vector<QString> all;
        for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text))
            all.push_back(c.Text);
        return all;
    };
    PrintStatsBlock(report);
    std::vector<QString> noSC = texts();
    EXPECT_NE(std::find(noSC.begin(), noSC.end(), "N/A"), noSC.end());
    EXPECT_NE(std::find(noSC.begin(), noSC.end(), "SC "), noSC.end());
    EXPECT_NE(std::find(noSC.begin(), noSC.end(), "85%"), noSC.end());
    EXPECT_NE(std::find(noSC.begin(), noSC.end(), "0.525"), noSC.end());
    EXPECT_NE(std::find(noSC.begin(), noSC.end(), "Mean(In/Hr)"), noSC.end());

    r.surface.ClearCalls();
    store.SchedCoeff = 1.234f;
    store.SCWindowWidth = 4;
    store.SCWindowHeight = 5;
    PrintStatsBlock(report);
    std::vector<QString> withSC = texts();
    EXPECT_NE(std::find(withSC.begin(), withSC.end(), "SC ( 20'"), withSC.end());
    EXPECT_NE(std::find(withSC.begin(), withSC.end(), "2"), withSC.end());
    EXPECT_NE(std::find(withSC.begin(), withSC.end(), "1.2"), withSC.end());
    EXPECT_EQ(std::find(withSC.begin(), withSC.end(), "N/A"), withSC.end());
}

// A PDF page that keeps where each text went and how far it reached, in the
// units it was printed in: the widths of the real printed faces.
class MeasuredPage : public PageSurface {
  public:
    using PageSurface::PageSurface;
    struct Span {
        double from, to, y;
        QString text;
    };
    std::vector<Span> spans;

    // Where the vertical lines and the box's right edge were drawn.
    std::vector<double> edges;

  protected:
    double DrawText(const QString& text) override
    {
        spans.push_back({CurrentX(), CurrentX() + TextWidth(text), CurrentY(), text});
        return PageSurface::DrawText(text);
    }
    void DrawLine(double x1, double y1, double x2, double y2, QRgb colour) override
    {
        if (x1 == x2)
            edges.push_back(x1);
        PageSurface::DrawLine(x1, y1, x2, y2, colour);
    }
    void DrawBox(double x1, double y1, double x2, double y2, QRgb colour) override
    {
        edges.push_back(x2);
        PageSurface::DrawBox(x1, y1, x2, y2, colour);
    }
};

// The statistics box in either unit system, with the widest figures: on each
// line every text ends before the next begins, and a label leaves room before
// its colon.
TEST(StatsBlock, NothingOverlapsInEitherUnitSystem)
{
    for (const auto& [metric, paper] : {std::pair{false, QPageSize::Letter}, std::pair{true, QPageSize::Letter},
                                        std::pair{false, QPageSize::A4}, std::pair{true, QPageSize::A4}}) {
        SCOPED_TRACE(std::string(metric ? "metric" : "english") + (paper == QPageSize::A4 ? ", A4" : ", letter"));
        Store store = FieldOf(19, 19, [](int, int) { return 100; });
        store.MetricMode = metric;
        if (metric)
            LoadMetricUnits(store.Units);
        store.UnitLength = metric ? 2.5f : 5;
        store.DistUniformity = 1;
        store.ChristiansenCU = 1;
        store.MinRate = store.MeanRate = store.MaxRate = metric ? 888.8f : 8.888f;
        store.SchedCoeff = 88.8f;
        store.SCWindowWidth = 19;
        store.SCWindowHeight = 19;

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(PdfPageLayout(paper));
        MeasuredPage page(writer);
        ScriptedHost host;
        ReportOptions options;
        ReportContext report{store, host, options, ReportPage{page, page.PageWidthTwips(), page.PageHeightTwips()}};
        SetReportGrid(report);
        page.SetCurrentPosition(-5, 20);
        PrintStatsBlock(report);
        page.EndDocument();

        std::map<long, std::vector<MeasuredPage::Span>> lines; // the square mark sits a quarter line higher
        for (const MeasuredPage::Span& span : page.spans)
            lines[std::lround(span.y)].push_back(span);
        ASSERT_EQ(lines.size(), 2u);
        for (auto& [y, line] : lines) {
            std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
            for (std::size_t k = 1; k < line.size(); ++k) {
                const double gap = line[k].text == ":" ? 0.25 : 0;
                EXPECT_LE(line[k - 1].to + gap, line[k].from + 1e-9)
                    << line[k - 1].text.toStdString() << " runs into " << line[k].text.toStdString();
            }
            // Each column stays inside its cell, its figures clear of the
            // line that ends it (at 29, 55.5 and 75 where they fit).
            std::vector<double> edges = page.edges;
            std::sort(edges.begin(), edges.end());
            ASSERT_EQ(edges.size(), 3u);
            EXPECT_GE(edges[0], 29);
            EXPECT_GE(edges[1], 55.5);
            EXPECT_GE(edges[2], 75);
            for (const MeasuredPage::Span& span : line) {
                const double edge = *std::upper_bound(edges.begin(), edges.end(), span.from);
                EXPECT_LE(span.to + 0.5, edge) << span.text.toStdString();
            }
        }
    }
}

TEST(LayoutReport, CellSizeFollowsThePageAndStopsAt30)
{
    EXPECT_EQ(LayoutCellPixels(4800, 6600, 1200, 200, 200), 21);
    EXPECT_EQ(LayoutCellPixels(4800, 6600, 1200, 10, 10), 30);
    EXPECT_EQ(LayoutCellPixels(4800, 6600, 1200, 100, 300), 16);
}

TEST(LayoutReport, ColumnNumbersAreStackedDigitsAboveTheGrid)
{
    Store store = FieldOf(150, 20, [](int, int) { return 0; });
    store.Heads.clear();
    Recorded r;
    RecordingSurface page(4800, 6600);
    ReportContext report{store, r.host, r.options, ReportPage{page, 11520, 15840}};
    PrintLayoutReport(report);

    // The grid border gives the grid's place and cell size in printer pixels.
    std::vector<double> border;
    for (const DrawCall& c : page.CallsOf(DrawCall::Kind::Box))
        if (c.Scale.Right == 4800 && c.Style == DrawStyle::Solid)
            border = c.At;
    ASSERT_EQ(border.size(), 4u);
    const double cell = (border[2] - border[0]) / 150;
    EXPECT_EQ(cell, 28); // (4800 - 600) / 150

    // The digits printed above column line i, read from top to bottom.
    auto above = [&](int i) {
        std::vector<std::pair<double, QString>> digits;
        const double x = border[0] + i * cell;
        for (const DrawCall& c : page.CallsOf(DrawCall::Kind::Text))
            if (c.Scale.Right == 4800 && c.At[1] < border[1] && std::abs(c.At[0] - x) < cell / 4)
                digits.emplace_back(c.At[1], c.Text);
        std::sort(digits.begin(), digits.end());
        QString stacked;
        for (const auto& d : digits)
            stacked += d.second;
        return stacked;
    };
    EXPECT_EQ(above(100), "100");
    EXPECT_EQ(above(105), "5");
    EXPECT_EQ(above(120), "20");
    EXPECT_EQ(above(0), "0");
}

struct PlanCase {
    const char* name;
    int width;
    int height;
    std::vector<GridBlock> blocks;
    int pages;
};

class GridListingPlanTest : public ::testing::TestWithParam<PlanCase> {};

// A room of 11020 × 12000 twips and cells of 286 × 116 twips (the size-5 font):
// 37 columns after the first make a block, 103 rows after the first a band.
TEST_P(GridListingPlanTest, BlocksAndPages)
{
    const PlanCase& c = GetParam();
    const GridListingPlan plan = PlanGridListing(c.width, c.height, 11020, 12000, 286, 116);
    EXPECT_EQ(plan.Blocks, c.blocks);
    EXPECT_EQ(plan.Pages, c.pages);
}

std::vector<GridBlock> Bands(int width, const std::vector<std::pair<int, int>>& bands)
{
    std::vector<GridBlock> blocks;
    int page = 0;
    for (const auto& [r1, r2] : bands)
        for (int c1 = 0; c1 <= width; c1 += 38)
            blocks.push_back(GridBlock{c1, std::min(c1 + 37, width), r1, r2, page++, 0});
    return blocks;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, GridListingPlanTest,
    ::testing::Values(
        // All 31 rows fit twice: the second column block shares the page, 33 lines down.
        PlanCase{"Field40x30", 40, 30, {GridBlock{0, 37, 0, 30, 0, 0}, GridBlock{38, 40, 0, 30, 0, 33}}, 1},
        PlanCase{"Field120x80", 120, 80, Bands(120, {{0, 80}}), 4},
        // Every band of rows starts again at column 0.
        PlanCase{"Field200x200", 200, 200, Bands(200, {{0, 103}, {104, 200}}), 12},
        PlanCase{"FitsOneBlock", 20, 20, {GridBlock{0, 20, 0, 20, 0, 0}}, 1}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(GridListingFont, FirstSizeThatFitsElseFourPointSevenFive)
{
    auto measure = [](float points) { return std::pair<double, double>{60.0 * points, 23.0 * points}; };
    // 12 columns + 2 at 60 × p twips fit 8000 twips from 9.5 points down.
    ListingFont f = ChooseListingFont(12, 10, 8000, 5000, measure);
    EXPECT_FLOAT_EQ(f.Points, 9.5f);
    EXPECT_DOUBLE_EQ(f.Cw, 570);
    f = ChooseListingFont(200, 200, 8000, 5000, measure);
    EXPECT_FLOAT_EQ(f.Points, 4.75f);
    EXPECT_DOUBLE_EQ(f.Cw, 300); // the measures of size 5
}

struct ResolutionCase {
    const char* name;
    int width;
    int height;
    int factor;
};

class DensogramResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(DensogramResolutionTest, RaisedOnItsOwnCopyOnly)
{
    const ResolutionCase& c = GetParam();
    Store store = FieldOf(c.width, c.height, [](int x, int y) { return (x * 7 + y * 3) % 50 + (x == 1 ? -1 : 0); });
    store.Heads.clear();
    const Store before = store;

    // The resolution the printed picture is drawn at.
    Store raised = store;
    RaiseResolutionForPrint(raised);
    EXPECT_EQ(raised.ResolutionFactor, c.factor);
    EXPECT_EQ(raised.GridWidth, c.width * c.factor);
    EXPECT_EQ(raised.GridHeight, c.height * c.factor);
    EXPECT_EQ(raised.LayoutWidth, c.width);
    EXPECT_TRUE(raised.RaisedResolution);
    RaiseResolutionForPrint(raised); // raised already: no further doubling
    EXPECT_EQ(raised.GridWidth, c.width * c.factor);

    // Printing leaves the store it reads as it was, twice over.
    Recorded r;
    ReportContext report = ContextOf(store, r);
    PrintDensogramReport(report);
    PrintDensogramReport(report);
    EXPECT_EQ(store.LayoutValue(), before.LayoutValue());
    EXPECT_EQ(store.Rates, before.Rates);
    EXPECT_EQ(store.ResolutionFactor, 1);
    EXPECT_FALSE(store.RaisedResolution);
}

INSTANTIATE_TEST_SUITE_P(Fields, DensogramResolutionTest,
                         ::testing::Values(ResolutionCase{"Field40x30", 40, 30, 4},
                                           ResolutionCase{"Field60x60", 60, 60, 2},
                                           ResolutionCase{"Field120x80", 120, 80, 1}),
                         [](const ::testing::TestParamInfo<ResolutionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DensogramReport, PrintsAGreyForEveryWetPointAndNothingForDryOrOutsidePoints)
{
    // 120 × 80 is printed as it is: one square per point with a rate above 0.
    Store store = FieldOf(120, 80, [](int x, int y) { return x == 5 ? -1 : y == 7 ? 0 : 100 + x; });
    store.Heads.clear();
    Recorded r;
    ReportContext report = ContextOf(store, r);
    PrintDensogramReport(report);
    int squares = 0;
    bool black = false;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::FilledBox)) {
        // White, the list's shaded rows, or a step of the legend's ramp (taller than a point's square).
        if (c.Colour == qRgb(255, 255, 255) || c.Scale == ReportGridScale || c.At[3] - c.At[1] > 100)
            continue;
        ++squares;
        EXPECT_EQ(qRed(c.Colour), qGreen(c.Colour));
        EXPECT_EQ(qRed(c.Colour), qBlue(c.Colour));
        black = black || c.Colour == qRgb(0, 0, 0);
    }
    EXPECT_EQ(squares, 120 * 80); // 121 × 81 less column 5 and row 7
    EXPECT_TRUE(black);           // the largest rate
}

// The points outside the irrigated area are hatched, so that they do not read
// as the white of a dry point, and the legend says what the hatch means; a
// field without them has neither. Raised for printing, the hatch covers the
// midpoints of the outside area too: its lines run on unbroken.
TEST(DensogramReport, HatchesThePointsOutsideTheAreaAndSaysSo)
{
    struct Row {
        const char* name;
        int width, height; // 120 × 80 is printed as it is, 40 × 30 raised
    };
    for (const Row& row : {Row{"as it is", 120, 80}, Row{"doubled", 40, 30}}) {
        SCOPED_TRACE(row.name);
        // Columns 10..19 of rows 5..14 lie outside; row 20 is dry.
        auto outside = [](int x, int y) { return x >= 10 && x <= 19 && y >= 5 && y <= 14; };
        Store store = FieldOf(row.width, row.height, [&](int x, int y) {
            return outside(x, y) ? -1 : y == 20 ? 0 : 100 + x;
        });
        ComputeStats(store);
        store.Heads.clear();
        Recorded r;
        ReportContext report = ContextOf(store, r);
        PrintDensogramReport(report);
        // The picture is printed at the resolution of its raised copy.
        Store raised = store;
        RaiseResolutionForPrint(raised);
        const double f = raised.ResolutionFactor;
        ASSERT_EQ(f > 1, row.width == 40);

        // The picture's origin: the first point's square begins a cell before it.
        double x0 = 1e9, y0 = 1e9;
        for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::FilledBox))
            if (std::abs(c.At[2] - c.At[0] - 58) < 1 && c.Scale != ReportGridScale) {
                x0 = std::min(x0, c.At[0] + 4 + 50);
                y0 = std::min(y0, c.At[1] + 4 + 50);
            }
        double hatched = 0;
        for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Line)) {
            if (c.LineWidth != 3 || c.At[1] > y0 + raised.GridHeight * 50.0)
                continue; // not the picture's hatch
            hatched += c.At[2] - c.At[0];
            // Inside the outside area: columns 10..19 and rows 5..14 of the field, a square's overlap aside.
            const double fieldX = (c.At[0] - x0) / 50 / f;
            const double fieldY = (c.At[1] - y0) / 50 / f;
            EXPECT_GE(fieldX, 9.5 - 1 / f);
            EXPECT_LE(fieldX, 19.5);
            EXPECT_GE(fieldY, 4.5);
            EXPECT_LE(fieldY, 14.5 + 1 / f);
        }
        // One line in four diagonals over the 10 × 10 divisions: about a quarter of their width a row.
        const double width = 10 * 50 * f;
        EXPECT_GT(hatched, 0.2 * width * 10 * f);
        bool said = false;
        for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text))
            said = said || c.Text == "not irrigated";
        EXPECT_TRUE(said);

        Store whole = FieldOf(row.width, row.height, [](int x, int y) { return y == 20 ? 0 : 100 + x; });
        ComputeStats(whole);
        whole.Heads.clear();
        Recorded plain;
        ReportContext plainReport = ContextOf(whole, plain);
        PrintDensogramReport(plainReport);
        for (const DrawCall& c : plain.surface.CallsOf(DrawCall::Kind::Line))
            EXPECT_NE(c.LineWidth, 3);
        for (const DrawCall& c : plain.surface.CallsOf(DrawCall::Kind::Text))
            EXPECT_NE(c.Text, "not irrigated");
    }
}

// The sample layout opened and analysed as Open and Done do.
void OpenAndAnalyse(Store& store, ScriptedHost& host)
{
    const std::string samples = std::string(VELMORA_SOURCE_DIR) + "/samples/data";
    store.DataDir = samples;
    ApplyLayout(store, ReadLayoutFile(samples + "/SAMPLE.LYT"));
    store.SavedCellPixels = store.CellPixels;
    ASSERT_TRUE(RunAnalysisJob(store, host, AnalysisRequest{}).Filled);
}

// What a report printed: its texts and its polygons, in order.
struct Printed {
    std::vector<QString> texts;
    std::vector<std::vector<QPoint>> polygons;
};

Printed Print(Store& store, void (*report)(ReportContext&))
{
    Recorded r;
    ReportContext context = ContextOf(store, r);
    report(context);
    Printed p;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text))
        p.texts.push_back(c.Text);
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Polygon))
        p.polygons.push_back(c.Points);
    return p;
}

// The listing lists the grid the rates were found on: a layout grid changed
// after the analysis (larger or smaller) neither reads past the rates nor
// changes what is listed.
TEST(PrintSequence, TheListingListsTheAnalysedGrid)
{
    ScriptedHost host;
    Store store;
    OpenAndAnalyse(store, host);
    const Printed listing = Print(store, PrintGridListing);
    ASSERT_FALSE(listing.texts.empty());
    for (const int change : {+7, -7}) {
        Store changed;
        OpenAndAnalyse(changed, host);
        changed.GridWidth = static_cast<std::int16_t>(changed.GridWidth + change);
        changed.GridHeight = static_cast<std::int16_t>(changed.GridHeight + change);
        EXPECT_EQ(Print(changed, PrintGridListing).texts, listing.texts) << change;
    }
}

// The densogram raises its own copy of the field for printing: printed after
// it, the listing lists every point and the layout report's caption gives the
// layout's own size, and the densogram prints again as it did the first time.
TEST(PrintSequence, TheDensogramLeavesTheFieldAsItWas)
{
    ScriptedHost host;
    Store fresh;
    OpenAndAnalyse(fresh, host);
    const Printed listing = Print(fresh, PrintGridListing);

    Store store;
    OpenAndAnalyse(store, host);
    const Layout analysed = store.LayoutValue();
    const AnalysisResult results = store.Results();
    const Printed densogram = Print(store, PrintDensogramReport);
    ASSERT_FALSE(densogram.polygons.empty());
    EXPECT_FALSE(store.RaisedResolution);
    EXPECT_EQ(store.ResolutionFactor, 1);
    const Printed layout = Print(store, PrintLayoutReport);
    EXPECT_NE(std::find(layout.texts.begin(), layout.texts.end(), "Grid Size: 90.0' x 90.0', 1 Unit = 1.0'"),
              layout.texts.end())
        << "the layout's size, not the raised grid's";
    EXPECT_EQ(Print(store, PrintGridListing).texts, listing.texts);
    EXPECT_EQ(Print(store, PrintDensogramReport).polygons, densogram.polygons);
    Print(store, [](ReportContext& report) { DrawReport(ReportKind::SprinklerList, report); });

    // All four printed, the layout and the results are as the analysis left them.
    EXPECT_EQ(store.LayoutValue(), analysed);
    EXPECT_EQ(store.Results(), results);
}

// A field of fairly even rates (900 to 1000) keeps the contrast of its greys:
// the ramp runs from just below the lowest rate, not from 0, and the line
// under the picture says so; the SC window is black inside a white outline.
TEST(DensogramReport, AnEvenFieldSpreadsItsGreysAndTheSCWindowShowsOnThem)
{
    Store store = FieldOf(120, 80, [](int x, int y) { return 900 + (x + y) % 101; });
    store.Heads.clear();
    store.SchedCoeff = 1.2f;
    store.SCWindowLeft = 10;
    store.SCWindowTop = 10;
    store.SCWindowWidth = 5;
    store.SCWindowHeight = 4;
    EXPECT_EQ(DensogramPaperRamp(store).Base, 900 - 100 / 8);
    EXPECT_EQ(DensogramPaperRamp(store).Max, 1000);

    Recorded r;
    ReportContext report = ContextOf(store, r);
    PrintDensogramReport(report);
    int lightest = 0, darkest = 255;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::FilledBox)) {
        if (c.Colour == qRgb(255, 255, 255) || c.Scale == ReportGridScale)
            continue;
        lightest = std::max(lightest, qRed(c.Colour));
        darkest = std::min(darkest, qRed(c.Colour));
    }
    EXPECT_EQ(darkest, 0);
    EXPECT_GE(lightest, 220); // 255 - 12 × 255 / 112; the plain ramp gave 26 at most

    std::vector<DrawCall> boxes;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Box))
        if (c.Scale != ReportGridScale && c.LineWidth > 1) // not the legend's 1-wide frame
            boxes.push_back(c);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Colour, qRgb(255, 255, 255));
    EXPECT_EQ(boxes[1].Colour, qRgb(0, 0, 0));
    EXPECT_GT(boxes[0].LineWidth, boxes[1].LineWidth);
    EXPECT_EQ(boxes[0].At, boxes[1].At);

    bool legend = false;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text))
        legend = legend || c.Text == "Greys from white at 0.888 to black at 1.000 In/Hr";
    EXPECT_TRUE(legend);
}

// Below the picture a grey ramp from white at 0 to black at the largest rate,
// with the minimum, mean and maximum of the irrigated points under it.
TEST(DensogramReport, AGreyLegendBelowThePicture)
{
    Store store = FieldOf(60, 40, [](int x, int) { return 100 + 5 * x; });
    ComputeStats(store);
    store.Heads.clear();
    Recorded r;
    ReportContext report = ContextOf(store, r);
    PrintDensogramReport(report);

    // The picture's lowest square, and the ramp's steps below it.
    double pictureBottom = 0;
    std::vector<DrawCall> ramp;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::FilledBox)) {
        if (std::abs(c.At[3] - c.At[1] - 150) < 1 && c.Colour != qRgb(255, 255, 255))
            ramp.push_back(c); // a step of the ramp, 150 high
        else if (std::abs(c.At[3] - c.At[1] - 58) < 1 && std::abs(c.At[2] - c.At[0] - 58) < 1)
            pictureBottom = std::max(pictureBottom, c.At[3]); // a point's square
    }
    ASSERT_FALSE(ramp.empty());
    EXPECT_GT(ramp.front().At[1], pictureBottom);
    EXPECT_GT(qRed(ramp.front().Colour), 245) << "near 0: white";
    EXPECT_LT(qRed(ramp.back().Colour), 5) << "the largest rate: black";
    for (std::size_t k = 1; k < ramp.size(); ++k)
        EXPECT_LE(qRed(ramp[k].Colour), qRed(ramp[k - 1].Colour)) << "darker to the right";

    std::vector<std::string> texts;
    for (const DrawCall& c : r.surface.CallsOf(DrawCall::Kind::Text))
        if (c.At[1] > pictureBottom)
            texts.push_back(c.Text.toStdString());
    // Points 1..60 hold 105..400 (thousandths of an inch an hour).
    const std::string mean = "Mean " + TrimLeft(FormatMask(store.MeanRate, "0.000"));
    for (const std::string& want :
         {std::string("Max 0.400"), mean, std::string("Min 0.105"), std::string("0.000"), std::string("In/Hr")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
}

// A printer that refuses every job: each chosen report says "Printer Error"
// naming it, and the next one still tries the printer.
TEST(PrintReports, APrinterErrorIsReportedAndTheNextReportStillTries)
{
    class RefusingPrinter : public ReportOutput {
      public:
        std::unique_ptr<ReportJob> Start(ReportKind kind) override
        {
            started.push_back(kind);
            throw VelmoraError(ErrPrinterError, "printer");
        }
        std::vector<ReportKind> started;
    };
    Store store;
    ScriptedHost host;
    RefusingPrinter printer;
    std::vector<std::string> progress;
    PrintRun run;
    run.Chosen = {ReportKind::Densogram, ReportKind::SprinklerList};
    run.Progress = [&](const std::string& text) { progress.push_back(text); };
    PrintReports(store, host, printer, ReportOptions{}, run);

    EXPECT_EQ(printer.started, (std::vector<ReportKind>{ReportKind::SprinklerList, ReportKind::Densogram}))
        << "the fixed order";
    ASSERT_EQ(host.messages.size(), 2u);
    for (const ScriptedHost::Message& m : host.messages)
        EXPECT_EQ(m.text, "Printer Error: printer"); // the printer named
    EXPECT_EQ(progress.size(), 2u);
}

// One outcome per chosen report in print order: a failure with what the host
// was told, a report the output declined, the rest skipped once Cancel is
// pressed; a cancelled Prepare prints nothing.
TEST(PrintReports, GivesOneOutcomePerChosenReport)
{
    class MixedOutput : public ReportOutput {
      public:
        bool Prepare(const std::vector<ReportKind>&) override { return prepared; }
        std::unique_ptr<ReportJob> Start(ReportKind kind) override
        {
            started.push_back(kind);
            if (kind == ReportKind::SprinklerList)
                throw VelmoraError(ErrPrinterError, "PDF");
            if (kind == ReportKind::GridListing)
                throw VelmoraError(ErrPermissionDenied);
            return nullptr; // the user chose not to print it
        }
        bool prepared = true;
        std::vector<ReportKind> started;
    };
    Store store;
    ScriptedHost host;
    MixedOutput output;
    std::vector<ReportKind> finished;
    PrintRun run;
    run.Chosen = {ReportKind::Densogram, ReportKind::GridListing, ReportKind::Layout, ReportKind::SprinklerList};
    run.Cancelled = [&] { return finished.size() == 3; };
    run.Finished = [&](const ReportOutcome& r) { finished.push_back(r.Kind); };
    const PrintOutcome outcome = PrintReports(store, host, output, ReportOptions{}, run);

    ASSERT_TRUE(outcome.Prepared);
    ASSERT_EQ(outcome.Reports.size(), 4u);
    const ReportState want[] = {ReportState::Failed, ReportState::Skipped, ReportState::Failed, ReportState::Skipped};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(outcome.Reports[k].Kind, AllReports[k]);
        EXPECT_EQ(outcome.Reports[k].State, want[k]) << k;
    }
    EXPECT_EQ(outcome.Reports[0].Error, "Printer Error: PDF");
    EXPECT_EQ(outcome.Reports[2].Error, ErrorText(ErrPermissionDenied));
    EXPECT_FALSE(outcome.AllPrinted());
    EXPECT_EQ(output.started.size(), 3u) << "the densogram is not started after Cancel";
    EXPECT_EQ(finished.size(), 4u);
    ASSERT_EQ(host.messages.size(), 2u) << "each failure told once, as it happened";

    output.prepared = false;
    output.started.clear();
    const PrintOutcome unprepared = PrintReports(store, host, output, ReportOptions{}, run);
    EXPECT_FALSE(unprepared.Prepared);
    EXPECT_TRUE(unprepared.Reports.empty());
    EXPECT_TRUE(output.started.empty());
}
} // namespace
