// velmora-cli report on the bundled sample, the PDF files read back: their
// text with pdftotext (headings, the figures of velmora-cli analyze, every
// value of the rate grid) and their first page as a picture with pdftoppm.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "core/store.h"
#include "reports/layout_report.h"
#include "reports/report_output.h"
#include "scripted_host.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// These poppler tools turn a finished PDF into something a test can check: pdftotext gives the
// words, pdftoppm gives the pixels. The paths are absolute, so both programs have to be installed
// in exactly this place.
const char* const kPdfToText = "/usr/bin/pdftotext";
const char* const kPdfToPpm = "/usr/bin/pdftoppm";

// Splits at newlines and drops them. Blank lines stay as empty strings, an unterminated last line
// is kept, and empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The words of a line when every one is a whole number; empty otherwise.
std::vector<long> Integers(const std::string& line)
{
    std::vector<long> values;
    std::stringstream in(line);
    std::string word;
    while (in >> word) {
        // One character other than a digit rejects the whole line, so "12 0.5" and "3 -1" both
        // give an empty result, the same as a blank line. The grid test relies on this to tell
        // rows of figures from titles and gaps.
        if (word.find_first_not_of("0123456789") != std::string::npos)
            return {};
        values.push_back(std::stol(word));
    }
    return values;
}

// The grey levels of the first page, at 30 pixels an inch.
std::vector<unsigned char> FirstPageGreys(const std::string& pdf, const std::string& dir, int* width = nullptr,
                                          int* height = nullptr)
{
    const std::string prefix = (fs::path(dir) / fs::path(pdf).stem()).string();
    // With -singlefile the picture is named after the prefix without a page number, which is why
    // it can be read back as prefix + ".pgm". The prefix takes the PDF's stem but the caller's
    // directory, so the picture lands in dir rather than beside the PDF.
    RunResult run = RunProgram(kPdfToPpm, {"-gray", "-r", "30", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    // ASSERT_ macros need a function that returns void, so a helper that returns a value can use
    // EXPECT_ alone and carries on after a failure.
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string bytes = ReadFileBytes(prefix + ".pgm");
    std::stringstream in(bytes);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Exactly one whitespace byte separates the PGM header from the pixels. Skipping whitespace
    // with >> or std::ws could swallow leading pixels whose values happen to be whitespace codes.
    in.get();
    // One byte a pixel, row after row from the top, so pixel (x, y) is at y * width + x.
    std::vector<unsigned char> greys(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    in.read(reinterpret_cast<char*>(greys.data()), static_cast<std::streamsize>(greys.size()));
    EXPECT_EQ(magic, "P5");
    if (width)
        *width = w;
    if (height)
        *height = h;
    return greys;
}

// Both bounds are inclusive; 0 is black and 255 is white.
long CountGreys(const std::vector<unsigned char>& greys, int lo, int hi)
{
    return std::count_if(greys.begin(), greys.end(), [&](unsigned char g) { return g >= lo && g <= hi; });
}

// Runs both commands once for the whole suite and shares their results through static members. The
// tests then read the same PDFs and CSV, so none of them should change what is in out/.
class ReportPdfTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        const std::string layout = std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.LYT";
        // Both commands get the same layout and the same --sc, otherwise the figures compared
        // later would differ for reasons unrelated to the reports.
        analyze_ = RunCli({"analyze", layout, "--sc", "100", "--grid-csv", dir_->File("grid.csv")});
        report_ = RunCli({"report", layout, "--out", dir_->File("out"), "--sc", "100", "--heading", "North Field",
                          "--paper", "letter"});
    }
    static void TearDownTestSuite() { delete dir_; }

    static std::string Pdf(const std::string& suffix) { return dir_->File("out/SAMPLE-" + suffix + ".pdf"); }
    static std::string Text(const std::string& suffix)
    {
        // -layout keeps words of one printed row on one line, which the grid listing needs to be
        // read back by rows. The final "-" sends the text to standard output, hence run.out.
        RunResult run = RunProgram(kPdfToText, {"-layout", Pdf(suffix), "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    static inline TempDir* dir_ = nullptr;
    static inline RunResult analyze_;
    static inline RunResult report_;
};

TEST_F(ReportPdfTest, WritesTheFourReportsAndPrintsTheirPaths)
{
    ASSERT_EQ(report_.status, 0) << report_.err;
    // The paths are compared as one string, so the order of the four reports is checked along with
    // their names.
    EXPECT_EQ(report_.out, Pdf("list") + "\n" + Pdf("layout") + "\n" + Pdf("grid") + "\n" + Pdf("densogram") + "\n");
    EXPECT_EQ(report_.err, "");
}

TEST_F(ReportPdfTest, SprinklerListNamesEveryKindUnderTheHeading)
{
    const std::string text = Text("list");
    EXPECT_NE(text.find("Sprinkler Layout Analysis"), std::string::npos);
    EXPECT_NE(text.find("North Field"), std::string::npos);
    for (const char* header : {"No.", "Sprinkler Name", "Nozzle", "Pressure", "Arc"})
        EXPECT_NE(text.find(header), std::string::npos) << header;
    // The sample's four kinds come from its library, whose records are not laboratory tests.
    EXPECT_NE(text.find("*Sprinkler was not tested at ZIR."), std::string::npos);
    EXPECT_NE(text.find(" 270"), std::string::npos);
    const auto greys = FirstPageGreys(Pdf("list"), dir_->Path());
    EXPECT_GT(CountGreys(greys, 0, 128), 100);  // text
    EXPECT_GT(CountGreys(greys, 229, 240), 50); // the shaded rows
}

TEST_F(ReportPdfTest, LayoutShowsTheFieldToScaleWithItsCaption)
{
    const std::string text = Text("layout");
    EXPECT_NE(text.find("Grid Size: 90.0' x 90.0', 1 Unit = 1.0'"), std::string::npos);
    EXPECT_NE(text.find("Sprinkler Name"), std::string::npos);
    const auto greys = FirstPageGreys(Pdf("layout"), dir_->Path());
    EXPECT_GT(CountGreys(greys, 0, 200), 2000); // the grid lines and the grey polygon
}

TEST_F(ReportPdfTest, StatisticsAreTheFiguresOfAnalyze)
{
    ASSERT_EQ(analyze_.status, 0) << analyze_.err;
    // "DU = 64% CU = 79% SC = 2.0\nAppl Rate(In/Hr): Min 0.033, Mean 0.181, Max 0.302"
    std::stringstream in(analyze_.out);
    // Each figure follows a name and an equals sign, and word soaks up those two tokens. For the
    // line above, du becomes "64%", cu "79%" and sc "2.0".
    std::string du, cu, sc, word;
    in >> word >> word >> du >> word >> word >> cu >> word >> word >> sc;
    std::string rates;
    // The extractions stop before the newline of the first line, so this first call finishes that
    // line and the second one fetches the rates.
    std::getline(in, rates);
    std::getline(in, rates);
    // Cuts the text between a label and the next comma: "Min " gives "0.033". After "Max " there
    // is no comma, and substr clamps the oversized count to the end of the line, giving "0.302".
    const auto number = [&](const std::string& after) {
        const std::size_t at = rates.find(after) + after.size();
        return rates.substr(at, rates.find(',', at) - at);
    };
    for (const char* report : {"grid", "densogram"}) {
        const std::string text = Text(report);
        // The ": " in front ties a figure to a printed label, so the same digits elsewhere on the
        // page don't count.
        for (const std::string& figure : {du, cu, sc, number("Min "), number("Mean "), number("Max ")})
            EXPECT_NE(text.find(": " + figure), std::string::npos) << report << ": " << figure;
        EXPECT_NE(text.find("SC ( 100'"), std::string::npos) << report;
    }
}

TEST_F(ReportPdfTest, GridListingHoldsEveryValueOfTheRateGrid)
{
    std::vector<std::vector<long>> rows; // the CSV's values above -1, row by row
    for (const std::string& line : Lines(ReadFileBytes(dir_->File("grid.csv")))) {
        std::vector<long> row;
        std::stringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ','))
            if (std::stol(cell) >= 0)
                row.push_back(std::stol(cell));
        // A row is added even when all its cells were negative, so the index in rows remains the
        // grid row number.
        rows.push_back(row);
    }
    // 90 divisions have 91 grid points, 0 to 90.
    ASSERT_EQ(rows.size(), 91u);

    const std::string text = Text("grid");
    EXPECT_NE(text.find("Data Grid in 0.001"), std::string::npos);
    EXPECT_NE(text.find("In/Hr"), std::string::npos);
    // Indexed by the row number printed at the start of a line. A row split over several column
    // blocks is joined again by appending, which gives the CSV's order as long as the blocks run
    // from left to right.
    std::vector<std::vector<long>> listed(rows.size());
    std::vector<long> firstColumns;
    std::stringstream pages(text);
    std::string page;
    // pdftotext ends a page with a form feed.
    while (std::getline(pages, page, '\f')) {
        const std::vector<std::string> lines = Lines(page);
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find("Data Grid in") != std::string::npos; });
        if (it == lines.end())
            continue;
        // Blocks: runs of lines of whole numbers, the first the column numbers.
        bool header = true;
        for (++it; it != lines.end(); ++it) {
            const std::vector<long> values = Integers(*it);
            // A blank line or one with other text closes the block, so the next line of numbers is
            // taken as column numbers again.
            if (values.empty()) {
                header = true;
                continue;
            }
            if (header) {
                firstColumns.push_back(values.front());
                for (std::size_t k = 1; k < values.size(); ++k)
                    ASSERT_EQ(values[k], values[k - 1] + 1) << *it;
                header = false;
                continue;
            }
            // The row number is checked before it is used as an index. A line "5 33 40" then adds
            // 33 and 40 to listed[5], leaving out the row number itself.
            ASSERT_LT(static_cast<std::size_t>(values.front()), listed.size()) << *it;
            listed[static_cast<std::size_t>(values.front())].insert(
                listed[static_cast<std::size_t>(values.front())].end(), values.begin() + 1, values.end());
        }
    }
    EXPECT_EQ(listed, rows);
    // At least two blocks must have been found, so the joining of split rows was really exercised.
    ASSERT_GE(firstColumns.size(), 2u);
    EXPECT_EQ(firstColumns.front(), 0);
}

TEST_F(ReportPdfTest, DensogramIsShadedInGreys)
{
    const std::string text = Text("densogram");
    EXPECT_NE(text.find("North Field"), std::string::npos);
    EXPECT_NE(text.find("Distr. Uniformity"), std::string::npos);
    const auto greys = FirstPageGreys(Pdf("densogram"), dir_->Path());
    // The band leaves out near-black text and the white paper, so the count comes from the
    // shading.
    EXPECT_GT(CountGreys(greys, 40, 215), 5000);
}

// The largest field, 200 × 200 divisions of 1 ft, with full circles of 40 ft
// on its edges and corners: the layout report keeps the page margins white
// (the circles end at the field) and thins the grid to every 5th line.
TEST(LayoutReportPdf, TheLargestFieldStaysOffTheMarginsAndItsGridThins)
{
    Store store;
    store.GridWidth = store.LayoutWidth = 200;
    store.GridHeight = store.LayoutHeight = 200;
    ResetAppRate(store);
    LoadEnglishUnits(store.Units);
    // Four corners and the four edge midpoints, where a 40 ft circle reaches beyond the field and
    // would run into the margins if it were not cut off.
    const float places[][2] = {{0, 0}, {200, 0}, {0, 200}, {200, 200}, {100, 0}, {0, 100}, {200, 100}, {100, 200}};
    store.Heads.resize(8);
    // HeadSummary runs parallel to Heads: entry k belongs to head k, so both need the same length.
    store.HeadSummary.assign(8, HeadSummaryEntry{});
    for (std::size_t k = 0; k < 8; ++k) {
        PlacedHead& head = store.Heads[k];
        head.X = places[k][0];
        head.Y = places[k][1];
        head.Slot = Slot::FullCircle;
        head.Radius = 40;
        store.HeadSummary[k].KindNo = 1;
    }
    TempDir dir;
    ScriptedHost host;
    PdfReportOutput output(ReportFiles{dir.Path(), "BIG"}, PdfPageLayout(QPageSize::Letter));
    ASSERT_EQ(PrintReport(ReportKind::Layout, store, host, output, ReportOptions{}).State, ReportState::Printed);

    int w = 0, h = 0;
    const auto greys = FirstPageGreys(dir.File("BIG-layout.pdf"), dir.Path(), &w, &h);
    ASSERT_EQ(w, 255); // 8.5 in at 30 pixels an inch
    // The quarter-inch margins are 7.5 pixels: the outer 7 stay white.
    long marked = 0;
    // With a width of 255, the columns tested are 0 to 6 and 248 to 254, and likewise for the
    // rows. Levels of 250 and up still pass as white.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x < 7 || x >= w - 7 || y < 7 || y >= h - 7) && greys[static_cast<std::size_t>(y * w + x)] < 250)
                ++marked;
    EXPECT_EQ(marked, 0);
    EXPECT_GT(CountGreys(greys, 0, 200), 2000); // the field is drawn

    // 21 printer pixels a division are 50 twips, under 1.5 mm: every 5th line.
    EXPECT_EQ(LayoutGridStep(50), 5);
    // 100 twips are about 1.76 mm, wide enough to draw every line.
    EXPECT_EQ(LayoutGridStep(100), 1);
    // 8 twips are about 0.14 mm; even every 5th line would be 0.7 mm apart, so the step goes up to
    // 10.
    EXPECT_EQ(LayoutGridStep(8), 10);
}

TEST(ReportCommand, RefusesUnknownReportsAndAMissingOutDirectory)
{
    const std::string layout = std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.LYT";
    // One unknown name refuses the command although "list" is valid, and the message has to quote
    // the offending name.
    RunResult unknown = RunCli({"report", layout, "--out", "/tmp", "--reports", "list,summary"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("\"summary\""), std::string::npos);
    RunResult noOut = RunCli({"report", layout});
    EXPECT_EQ(noOut.status, 2);
    EXPECT_NE(noOut.err.find("--out"), std::string::npos);
}

TEST(ReportCommand, WritesOnlyTheChosenReports)
{
    TempDir dir;
    const std::string layout = std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.LYT";
    // The reports are requested in reverse, yet the expected output has list first: the printed
    // order is the fixed one, not that of the option.
    RunResult run = RunCli({"report", layout, "--out", dir.Path(), "--reports", "densogram,list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dir.File("SAMPLE-list.pdf") + "\n" + dir.File("SAMPLE-densogram.pdf") + "\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
    // Without --sc the statistics box has no SC.
    RunResult text = RunProgram(kPdfToText, {"-layout", dir.File("SAMPLE-densogram.pdf"), "-"});
    EXPECT_NE(text.out.find("N/A"), std::string::npos);
}

// A sub-heading beyond ASCII prints as it was typed: UTF-8 on the command
// line, characters outside the 8-bit code page included.
TEST(ReportCommand, PrintsASubHeadingBeyondAscii)
{
    TempDir dir;
    const std::string layout = std::string(VELMORA_SOURCE_DIR) + "/samples/data/SAMPLE.LYT";
    // The bytes are spelled out so that the source file's encoding doesn't matter. A \x escape
    // takes in all hex digits that follow it, so a letter from a to f directly after one would
    // need a split literal.
    const std::string heading = "Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC 5 \xCE\xA9";
    RunResult run = RunCli({"report", layout, "--out", dir.Path(), "--reports", "list", "--heading", heading});
    ASSERT_EQ(run.status, 0) << run.err;
    // -enc UTF-8 fixes the output encoding, since the heading is searched for byte by byte.
    RunResult text = RunProgram(kPdfToText, {"-enc", "UTF-8", "-layout", dir.File("SAMPLE-list.pdf"), "-"});
    EXPECT_NE(text.out.find(heading), std::string::npos) << text.out;
}

} // namespace
