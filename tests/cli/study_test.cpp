// velmora-cli study, run as a real program on the bundled samples and on
// layouts of the same pattern analysed by velmora-cli analyze.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "test_support.h"

namespace {

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data";

// Indexed as [y][x]: a line of the file is a row, a comma-separated cell a column. No heading is
// skipped, so std::stol throws on a cell that does not start with a number, and the test fails.
std::vector<std::vector<long>> ReadCsv(const std::string& path)
{
    std::vector<std::vector<long>> rows;
    std::istringstream in(ReadFileBytes(path));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<long> row;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            row.push_back(std::stol(cell));
        rows.push_back(row);
    }
    return rows;
}

// A layout of full-circle heads of `file` (record `record` of a library) on
// a field of divisions one can long, the rows `rows` divisions apart and every
// other row shifted by `shift`; the heads listed row by row, each row from the
// left.
std::string PatternLayout(const std::string& file, int record, int unit, int across, int rows, int shift)
{
    const int size = 72;
    std::ostringstream s;
    s << size << "," << size << ",10,1," << unit << "\r\n0\r\n0,0\r\n0,0\r\n";
    std::vector<std::pair<int, int>> heads;
    for (int l = 0; l * rows <= size; ++l)
        for (int x = l % 2 != 0 ? shift : 0; x <= size; x += across)
            heads.push_back({x, l * rows});
    s << heads.size() << "\r\n";
    std::string name = "\"" + file + std::string(12 - file.size(), ' ') + "\"";
    for (const auto& [x, y] : heads)
        s << x << "\r\n"
          << y << "\r\n3\r\n0\r\n0\r\n6.283032\r\n0\r\n0\r\n"
          << name << "\r\n"
          << record << "\r\n48\r\n100\r\n";
    s << "-1\r\n";
    return s.str();
}

// The figures of the points `v` (grid units, thousandths of an inch per hour)
// worked out as the program's statistics work them out.
struct Figures {
    float cu, du, duLh, mean, min, max;
};

Figures FiguresOf(const std::vector<long>& v)
{
    std::int64_t sum = 0;
    for (long x : v)
        sum += x;
    const double mean = static_cast<double>(sum) / static_cast<double>(v.size());
    double deviation = 0;
    for (long x : v)
        deviation += std::fabs(static_cast<double>(x) - mean);
    std::vector<long> ascending = v;
    std::sort(ascending.begin(), ascending.end());
    auto low = [&](std::size_t count) {
        const double total =
            std::accumulate(ascending.begin(), ascending.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
        return static_cast<float>(total / static_cast<double>(count) / mean);
    };
    return {static_cast<float>(1.0 - deviation / static_cast<double>(sum)),
            low(v.size() / 4),
            low(v.size() / 2),
            static_cast<float>(mean) / 1000.0f,
            static_cast<float>(ascending.front()) / 1000.0f,
            static_cast<float>(ascending.back()) / 1000.0f};
}

struct LayoutCase {
    const char* name;
    const char* file; // in the directory the test makes
    int record;
    int can; // ft
    const char* pattern;
    int across, rows, shift; // in cans
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class StudyAgainstAnalyze : public ::testing::TestWithParam<LayoutCase> {};

// At whole multiples of the can spacing the study's cell is a cell of the
// analysed field, far enough inside it that every head reaching it is there,
// and its figures are those of the field's points to the last digit: the
// study adds every head's share and rounds it as the fill does.
TEST_P(StudyAgainstAnalyze, CellOfTheFieldHasTheStudysFiguresToTheLastDigit)
{
    const LayoutCase& p = GetParam();
    TempDir dir;
    dir.Write("FULL1.DT1", ReadFileBytes(kSamples + "/FULL1.DT1"));
    dir.Write("SAMPLE.PRF", ReadFileBytes(kSamples + "/SAMPLE.PRF"));
    // The bundled rotor tested for 47 minutes: its rates are fractions.
    std::string minutes47 = ReadFileBytes(kSamples + "/FULL1.DT1");
    std::size_t line = 0;
    for (int k = 0; k < 8; ++k)
        line = minutes47.find("\r\n", line) + 2;
    minutes47.replace(line, minutes47.find("\r\n", line) - line, "47");
    dir.Write("F47.DT1", minutes47);

    const std::string csv = dir.File("field.csv");
    RunResult analyze =
        RunCli({"analyze", dir.Write("PATTERN.LYT", PatternLayout(p.file, p.record, p.can, p.across, p.rows, p.shift)),
                "--units", "english", "--grid-csv", csv});
    ASSERT_EQ(analyze.status, 0) << analyze.err;
    const auto field = ReadCsv(csv);

    // A head at (x0, y0) of an even row, well inside the field.
    const int x0 = 6 * p.across;
    const int y0 = 4 * p.rows;
    std::vector<long> cell;
    for (int y = y0; y < y0 + p.rows; ++y)
        for (int x = x0; x < x0 + p.across; ++x)
            cell.push_back(field.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)));
    const Figures expected = FiguresOf(cell);

    std::vector<std::string> args{"study", dir.File(p.file)};
    if (p.record > 0)
        args.insert(args.end(), {"--record", std::to_string(p.record)});
    args.insert(args.end(), {"--pattern", p.pattern, "--spacing", std::to_string(p.can * p.across), "--json"});
    if (std::string(p.pattern) != "square")
        args.insert(args.end(), {"--rows", std::to_string(p.can * p.rows)});
    RunResult study = RunCli(args);
    ASSERT_EQ(study.status, 0) << study.err;
    const Json results = ParseJson(study.out)["results"];
    ASSERT_EQ(results.items.size(), 1u);
    const Json& r = results.items[0];
    EXPECT_EQ(r["points"].number, static_cast<double>(cell.size()));
    EXPECT_EQ(static_cast<float>(r["cu"].number), expected.cu);
    EXPECT_EQ(static_cast<float>(r["du"].number), expected.du);
    EXPECT_EQ(static_cast<float>(r["du_lh"].number), expected.duLh);
    EXPECT_EQ(static_cast<float>(r["mean"].number), expected.mean);
    EXPECT_EQ(static_cast<float>(r["min"].number), expected.min);
    EXPECT_EQ(static_cast<float>(r["max"].number), expected.max);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, StudyAgainstAnalyze,
    ::testing::Values(LayoutCase{"Square30", "FULL1.DT1", 0, 5, "square", 6, 6, 0},
                      LayoutCase{"Rect30By40", "FULL1.DT1", 0, 5, "rect", 6, 8, 0},
                      LayoutCase{"Triangle40By35", "FULL1.DT1", 0, 5, "triangle", 8, 7, 4},
                      LayoutCase{"FractionalRatesSquare35", "F47.DT1", 0, 5, "square", 7, 7, 0},
                      LayoutCase{"FractionalRatesTriangle40By35", "F47.DT1", 0, 5, "triangle", 8, 7, 4},
                      LayoutCase{"LibraryRecordSquare24", "SAMPLE.PRF", 5, 3, "square", 8, 8, 0},
                      LayoutCase{"LibraryRecordRect27By18", "SAMPLE.PRF", 5, 3, "rect", 9, 6, 0},
                      LayoutCase{"LibraryRecordTriangle24By21", "SAMPLE.PRF", 6, 3, "triangle", 8, 7, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StudyCommand, SquareSweepOfTheBundledRotorLosesUniformityPastItsRadius)
{
    RunResult run = RunCli({"study", kSamples + "/FULL1.DT1", "--pattern", "square", "--spacing", "20:60:5", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = ParseJson(run.out);
    EXPECT_EQ(j["pattern"].text, "square");
    EXPECT_EQ(j["units"].text, "english");
    const auto& results = j["results"].items;
    ASSERT_EQ(results.size(), 9u);
    // The radius is 48 ft: every spacing beyond it is worse than any up to 35 ft.
    for (const Json& wide : results) {
        // Leaves 50, 55 and 60 as the wide spacings, set against 20, 25, 30 and 35; 40 and 45 are
        // in neither group. The margin of 0.1 is ten percentage points of cu.
        if (wide["spacing"].number <= 48)
            continue;
        for (const Json& close : results) {
            if (close["spacing"].number <= 35) {
                EXPECT_LT(wide["cu"].number, close["cu"].number - 0.1) << wide["spacing"].number;
            }
        }
    }
    for (std::size_t k = 0; k < results.size(); ++k) {
        const Json& r = results[k];
        EXPECT_EQ(r["spacing"].number, 20 + 5.0 * static_cast<double>(k));
        EXPECT_EQ(r["rows"].number, r["spacing"].number);
        // A square of spacing 20 holds 4 by 4 cans, 16 points; one of 60 holds 144.
        EXPECT_EQ(r["points"].number, std::pow(r["spacing"].number / 5, 2));
        EXPECT_EQ(r["sc"].kind, Json::Null);
        // The catch never exceeds what the nozzle delivers by much.
        EXPECT_NEAR(r["mean"].number / r["gross_rate"].number, 1.0, 0.05);
        EXPECT_LE(r["du"].number, r["du_lh"].number);
        EXPECT_LE(r["min"].number, r["mean"].number);
    }
}

TEST(StudyCommand, TextCsvAndLibraryRecords)
{
    RunResult text =
        RunCli({"study", kSamples + "/FULL1.DT1", "--pattern", "triangle", "--spacing", "30:40", "--sc", "100"});
    ASSERT_EQ(text.status, 0) << text.err;
    // Steps of the can spacing; the equilateral rows to the nearest can.
    std::istringstream lines(text.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    ASSERT_EQ(all.size(), 3u) << text.out;
    // rfind from position 0 matches only at the start of the line. Equilateral rows lie at 0.866
    // of the spacing: 30 gives 25.98, nearest to 25, and 40 gives 34.64, nearest to 35.
    EXPECT_EQ(all[0].rfind("30' x 25': CU ", 0), 0u) << all[0];
    EXPECT_EQ(all[2].rfind("40' x 35': CU ", 0), 0u) << all[2];
    EXPECT_NE(all[0].find("; SC "), std::string::npos);

    RunResult csv = RunCli({"study", kSamples + "/SAMPLE.PRF", "--record", "4", "--pattern", "rect", "--spacing",
                            "30:40:10", "--rows", "20:30:10", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream rows(csv.out);
    std::string header, row;
    std::getline(rows, header);
    EXPECT_EQ(header, "spacing,rows,points,cu,du,du_lh,mean,min,max,sc,gross_rate");
    std::vector<std::string> body;
    while (std::getline(rows, row))
        body.push_back(row);
    // Two spacings by two row distances, the rows varying fastest: 30,20 then 30,30 then 40,20
    // then 40,30.
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1].rfind("30,30,", 0), 0u) << body[1];
    EXPECT_EQ(body[3].rfind("40,30,", 0), 0u) << body[3];
    EXPECT_NE(body[0].find(",,"), std::string::npos) << "no SC without --sc";

    // A metric record studies in mm/h, English data in metric units in metres.
    RunResult metric = RunCli(
        {"study", kSamples + "/SAMPLE.PRF", "--record", "12", "--pattern", "square", "--spacing", "10", "--json"});
    ASSERT_EQ(metric.status, 0) << metric.err;
    EXPECT_EQ(ParseJson(metric.out)["units"].text, "metric");
    EXPECT_EQ(ParseJson(metric.out)["record"].number, 12);
    RunResult converted = RunCli(
        {"study", kSamples + "/FULL1.DT1", "--pattern", "square", "--spacing", "9.144", "--units", "metric", "--json"});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const Json c = ParseJson(converted.out)["results"].items.at(0);
    EXPECT_EQ(c["points"].number, 36) << "30 ft in metres is six cans";
}

// A full circle that wets less far on one side (tested in wind, or on a grid
// laid off-centre) is studied, with the warning beside the figures: a line of
// its own in the text, the "warnings" list in JSON, standard error beside CSV.
TEST(StudyCommand, ALopsidedFullCircleIsStudiedWithItsWarning)
{
    TempDir dir;
    std::ostringstream grid;
    grid << "9,9,5\r\n1\r\nR\r\n01/02/95\r\nWindy test\r\nMaker\r\n45\r\n2.5\r\n60\r\nh\r\nh\r\nN\r\n";
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            grid << (r == 5 && c == 5 ? 9999 : r >= 4 && r <= 8 && c >= 2 && c <= 8 ? 40 + r + c : 0) << "\r\n";
    grid << "360\r\nt\r\nM\r\nLab\r\nnote\r\n";
    const std::string windy = dir.Write("WINDY.DT1", grid.str());
    const std::string message = "the cans are wet 5 ft above the head but 15 ft below the head";
    const std::string warning = "reach: " + message;

    RunResult json = RunCli({"study", windy, "--pattern", "square", "--spacing", "20:30:5", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json j = ParseJson(json.out);
    ASSERT_EQ(j["warnings"].items.size(), 1u) << json.out;
    EXPECT_EQ(j["warnings"].items[0]["check"].text, "reach");
    EXPECT_EQ(j["warnings"].items[0]["message"].text.rfind(message, 0), 0u) << json.out;
    EXPECT_EQ(j["results"].items.size(), 3u);

    RunResult text = RunCli({"study", windy, "--pattern", "square", "--spacing", "20"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind("warning: " + warning, 0), 0u) << text.out;
    EXPECT_NE(text.out.find("\n20' x 20': CU "), std::string::npos) << text.out;

    RunResult csv = RunCli({"study", windy, "--pattern", "square", "--spacing", "20", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("spacing,rows,", 0), 0u) << csv.out;
    EXPECT_NE(csv.err.find("WINDY.DT1: warning: " + warning), std::string::npos) << csv.err;

    // An even test has an empty list.
    RunResult even = RunCli({"study", kSamples + "/FULL1.DT1", "--pattern", "square", "--spacing", "30", "--json"});
    ASSERT_EQ(even.status, 0) << even.err;
    EXPECT_EQ(ParseJson(even.out)["warnings"].kind, Json::Array);
    EXPECT_TRUE(ParseJson(even.out)["warnings"].items.empty());
}

// Status 2 stands for a command line that is incomplete, contradictory or cannot be parsed, status
// 1 for one that parses but whose values or data cannot be studied.
TEST(StudyCommand, BadInputIsNamedAndFails)
{
    TempDir dir;
    // A full-circle grid without the 9999 marker: no head position.
    std::ostringstream noHead;
    // The highest catch, 3, lies in the middle, yet the study must not take it for the head. The
    // arc of 360 keeps the refusal of part circles from hiding the one tested here.
    noHead << "3,3,5\r\n1\r\nR\r\n01/02/95\r\nT\r\nMaker\r\n45\r\n2.5\r\n60\r\nh\r\nh\r\nN\r\n"
           << "1,2,1\r\n2,3,2\r\n1,2,1\r\n360\r\nt\r\nM\r\nLab\r\nnote\r\n";
    const std::string headless = dir.Write("NOHEAD.DT1", noHead.str());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::string full = kSamples + "/FULL1.DT1";
    // In the case of too many points, 5000 ft at 5 ft between cans would be 1000 by 1000, a
    // million points against the limit of 40000.
    const Case cases[] = {
        {"zero spacing", {full, "--pattern", "square", "--spacing", "0:20:5"}, 1, "--spacing must be above 0"},
        {"negative rows", {full, "--pattern", "rect", "--spacing", "20", "--rows", "-5"}, 1, "--rows must be above 0"},
        {"endless range", {full, "--pattern", "square", "--spacing", "20:60:0"}, 1, "never ends"},
        {"backwards range", {full, "--pattern", "square", "--spacing", "60:20:5"}, 1, "ends below"},
        {"missing record",
         {kSamples + "/SAMPLE.PRF", "--record", "99", "--pattern", "square", "--spacing", "20"},
         1,
         "Bad record number"},
        {"no head", {headless, "--pattern", "square", "--spacing", "20"}, 1, "no head position"},
        {"part circle",
         {kSamples + "/ARC270.DTM", "--pattern", "square", "--spacing", "20"},
         1,
         "for full circles: this test covers 270 degrees"},
        {"strip", {kSamples + "/FSTRIP.DT1", "--pattern", "square", "--spacing", "20"}, 1, "wets a strip"},
        {"metric data in English",
         {kSamples + "/FULL5.DT5", "--pattern", "square", "--spacing", "20", "--units", "english"},
         1,
         "metric units"},
        {"too many points", {full, "--pattern", "square", "--spacing", "5000"}, 1, "more than 40000"},
        {"missing file", {dir.File("NONE.DT1"), "--pattern", "square", "--spacing", "20"}, 1, "File not found"},
        {"no pattern", {full, "--spacing", "20"}, 2, "--pattern is missing"},
        {"unknown pattern", {full, "--pattern", "hex", "--spacing", "20"}, 2, "square, rect or triangle"},
        {"rect without rows", {full, "--pattern", "rect", "--spacing", "20"}, 2, "--rows is missing"},
        {"record of a grid", {full, "--record", "2", "--pattern", "square", "--spacing", "20"}, 2, "--record applies"},
        {"library without record",
         {kSamples + "/SAMPLE.PRF", "--pattern", "square", "--spacing", "20"},
         2,
         "--record is missing"},
        {"not a number", {full, "--pattern", "square", "--spacing", "20:x"}, 2, "--spacing"},
        {"two formats", {full, "--pattern", "square", "--spacing", "20", "--json", "--csv"}, 2, "exclude"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"study"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = RunCli(args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        // The expected words may stand anywhere in the error text. Standard output must stay
        // empty, so that a failed run leaves nothing that could pass for results.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

} // namespace
