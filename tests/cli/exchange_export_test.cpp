// velmora-cli analyze --xlsx and export --dxf/--svg, run as the real program,
// with their files read back by other programs: the workbook by openpyxl, the
// drawing by ezdxf and by a CAD program that renders it, the SVG by Qt and
// librsvg.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>

#include "tests/cli/cli_support.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data/";
const std::string kPython = "/usr/bin/python3";

// Runs a Python script (Debian's python3 and its packages) and reads the JSON it prints.
Json RunPython(const TempDir& dir, const std::string& script, const std::vector<std::string>& args)
{
    const std::string path = dir.Write("read_back.py", script);
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    RunResult run = RunProgram(kPython, all, 120);
    if (run.status != 0)
        throw std::runtime_error("python3: " + run.err);
    return ParseJson(run.out);
}

std::vector<std::vector<long>> ReadIntegerCsv(const std::string& path)
{
    std::vector<std::vector<long>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<long> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            row.push_back(std::stol(cell));
        rows.push_back(row);
    }
    return rows;
}

// Pixels darker than white in a picture.
long InkedPixels(const QImage& image)
{
    long inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++inked;
    return inked;
}

const char* kReadWorkbook = R"(import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
figures = {}
formats = {}
for key_row in book["Figures"].iter_rows(min_row=2):
    label, value, unit, key = (c.value for c in key_row[:4])
    if key:
        figures[key] = value
        formats[key] = key_row[1].number_format
rates = []
fills = []
for row in book["Rates"].iter_rows(min_row=2, min_col=2):
    rates.append([c.value for c in row])
    fills.append([c.fill.fgColor.rgb if c.value is not None else None for c in row])
sheet = book["Rates"]
heads = [[c for c in r] for r in book["Heads"].iter_rows(values_only=True)]
print(json.dumps({"sheets": book.sheetnames, "figures": figures, "formats": formats, "rates": rates,
                  "fills": fills, "corner": sheet.cell(1, 1).value,
                  "x_axis": [sheet.cell(1, c).value for c in range(2, sheet.max_column + 1)],
                  "y_axis": [sheet.cell(r, 1).value for r in range(2, sheet.max_row + 1)],
                  "heads": heads}))
)";

const char* kReadDrawing = R"(import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
space = doc.modelspace()
counts = {}
for e in space:
    key = e.dxf.layer + " " + e.dxftype()
    counts[key] = counts.get(key, 0) + 1
inserts = [{"block": e.dxf.name, "x": e.dxf.insert.x, "y": e.dxf.insert.y, "rotation": e.dxf.rotation,
            "attributes": {a.dxf.tag: a.dxf.text for a in e.attribs}} for e in space.query("INSERT")]
areas = [[[v[0], v[1]] for v in p.get_points("xy")] for p in space.query('LWPOLYLINE[layer=="AREAS"]')]
field = [[[v[0], v[1]] for v in p.get_points("xy")] for p in space.query('LWPOLYLINE[layer=="FIELD"]')]
labels = sorted(t.dxf.text for t in space.query('TEXT[layer=="TEXT"]'))
print(json.dumps({"units": doc.header.get("$INSUNITS", 0), "counts": counts, "inserts": inserts, "areas": areas,
                  "field": field, "labels": labels, "layers": [l.dxf.name for l in doc.layers],
                  "blocks": sorted(b.name for b in doc.blocks if not b.name.startswith("*"))}))
)";

// The bundled layout: a 90 ft square field with a building at (60, 60)..(80, 80)
// and ten heads; y runs down the field and up the drawing.
const std::set<std::pair<double, double>> kSampleHeads = {{60, 60}, {45, 45}, {0, 0},  {90, 0},  {90, 90},
                                                          {0, 90},  {90, 45}, {0, 45}, {45, 90}, {45, 0}};

} // namespace

// The workbook's Figures are those of --json, its Rates those of --grid-csv,
// shaded as the densogram shades them.
TEST(ExchangeExport, ResultsWorkbookHoldsTheFiguresAndRates)
{
    TempDir dir;
    const std::string xlsx = dir.File("sample results.xlsx");
    const std::string csv = dir.File("rates.csv");
    RunResult run =
        RunCli({"analyze", kSamples + "SAMPLE.LYT", "--sc", "100", "--json", "--grid-csv", csv, "--xlsx", xlsx});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = ParseJson(run.out);
    const Json book = RunPython(dir, kReadWorkbook, {xlsx});

    ASSERT_EQ(book["sheets"].items.size(), 3u);
    EXPECT_EQ(book["sheets"].items[0].text, "Figures");
    EXPECT_EQ(book["sheets"].items[1].text, "Rates");
    EXPECT_EQ(book["sheets"].items[2].text, "Heads");
    for (const char* key : {"du", "du_lh", "cu", "min", "mean", "max", "points", "heads", "kinds", "sc"})
        EXPECT_NEAR(book["figures"][key].number, json[key].number, 1e-8 * std::abs(json[key].number)) << key;
    for (const char* key : {"left", "top", "width", "height"})
        EXPECT_EQ(book["figures"][std::string("sc_window.") + key].number, json["sc_window"][key].number) << key;
    // As a spreadsheet shows them.
    EXPECT_EQ(book["formats"]["du"].text, "0%");
    EXPECT_EQ(std::nearbyint(book["figures"]["du"].number * 100), 64);
    EXPECT_EQ(std::nearbyint(book["figures"]["cu"].number * 100), 79);

    // The rates in in/h, a thousandth of the grid's whole numbers, none outside.
    const auto grid = ReadIntegerCsv(csv);
    const Json& rates = book["rates"];
    ASSERT_EQ(rates.items.size(), grid.size());
    long largest = 0;
    for (const auto& row : grid)
        for (long v : row)
            largest = std::max(largest, v);
    for (std::size_t y = 0; y < grid.size(); ++y) {
        ASSERT_EQ(rates.items[y].items.size(), grid[y].size());
        for (std::size_t x = 0; x < grid[y].size(); ++x) {
            const Json& cell = rates.items[y].items[x];
            if (grid[y][x] < 0) {
                EXPECT_EQ(cell.kind, Json::Null) << x << "," << y;
                continue;
            }
            ASSERT_EQ(cell.kind, Json::Number) << x << "," << y;
            EXPECT_EQ(std::lround(cell.number * 1000), grid[y][x]) << x << "," << y;
            // 255 − v × 255 / largest, halves to even: red and green, blue full.
            const int shade = static_cast<int>(
                std::nearbyint(255.0f - static_cast<float>(grid[y][x]) * (255.0f / static_cast<float>(largest))));
            char argb[16];
            std::snprintf(argb, sizeof argb, "FF%02X%02XFF", shade, shade);
            EXPECT_EQ(book["fills"].items[y].items[x].text, argb) << x << "," << y;
        }
    }
    EXPECT_EQ(book["corner"].text, "y \\ x (ft), in/h");
    EXPECT_EQ(book["x_axis"].items.size(), 91u);
    EXPECT_EQ(book["x_axis"].items[90].number, 90);
    EXPECT_EQ(book["y_axis"].items[45].number, 45);

    // The sprinkler list: four kinds, ten heads in all.
    const Json& heads = book["heads"];
    ASSERT_GE(heads.items.size(), 6u);
    EXPECT_EQ(heads.items[5].items[1].text, "Total");
    EXPECT_EQ(heads.items[5].items[6].number, 10);
    EXPECT_EQ(heads.items[2].items[1].text, "Velmora Demo Rotors VR48");
    EXPECT_EQ(heads.items[2].items[4].number, 4.3);

    // The layout's own file is never the workbook.
    RunResult onto = RunCli({"analyze", kSamples + "SAMPLE.LYT", "--xlsx", kSamples + "./SAMPLE.LYT"});
    EXPECT_EQ(onto.status, 1);
    EXPECT_NE(onto.err.find("which this run reads"), std::string::npos) << onto.err;
    // Nor the sprinkler data it reads, nor a drawing of the layout.
    TempDir data;
    fs::copy(kSamples, data.Path(), fs::copy_options::recursive);
    const std::string before = ReadFileBytes(data.File("FULL1.DT1"));
    RunResult ontoData = RunCli({"export", data.File("SAMPLE.LYT"), "--dxf", data.File("full1.dt1")});
    EXPECT_EQ(ontoData.status, 1);
    EXPECT_EQ(ReadFileBytes(data.File("FULL1.DT1")), before);
}

// The DXF holds every head and polygon of the layout in feet, and a CAD
// program renders it.
TEST(ExchangeExport, CadDrawingHoldsTheLayoutByLayer)
{
    TempDir dir;
    const std::string dxf = dir.File("sample.dxf");
    RunResult run = RunCli({"export", kSamples + "SAMPLE.LYT", "--dxf", dxf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dxf + "\n");
    // The same layout gives the same drawing, byte for byte (no stray handle).
    const std::string again = dir.File("again.dxf");
    ASSERT_EQ(RunCli({"export", kSamples + "SAMPLE.LYT", "--dxf", again}).status, 0);
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(dxf));
    const Json d = RunPython(dir, kReadDrawing, {dxf});

    EXPECT_EQ(d["units"].number, 2) << "feet";
    for (const char* layer : {"FIELD", "AREAS", "HEADS", "COVERAGE", "TEXT"}) {
        bool listed = false;
        for (const Json& l : d["layers"].items)
            listed = listed || l.text == layer;
        EXPECT_TRUE(listed) << layer;
    }
    EXPECT_EQ(d["counts"]["FIELD LWPOLYLINE"].number, 1);
    EXPECT_EQ(d["counts"]["AREAS LWPOLYLINE"].number, 1) << "the building";
    EXPECT_EQ(d["counts"]["HEADS INSERT"].number, 10);
    EXPECT_EQ(d["counts"]["TEXT TEXT"].number, 10);
    // Nine arcs with their two radii and the full circle.
    EXPECT_EQ(d["counts"]["COVERAGE ARC"].number, 9);
    EXPECT_EQ(d["counts"]["COVERAGE LINE"].number, 18);
    EXPECT_EQ(d["counts"]["COVERAGE CIRCLE"].number, 1);
    ASSERT_EQ(d["blocks"].items.size(), 4u);
    EXPECT_EQ(d["blocks"].items[0].text, "KIND1");

    std::set<std::pair<double, double>> heads;
    for (const Json& insert : d["inserts"].items) {
        heads.insert({insert["x"].number, 90 - insert["y"].number});
        EXPECT_EQ(insert["block"].text.substr(0, 4), "KIND");
        EXPECT_EQ(insert["attributes"].members.size(), 5u);
    }
    EXPECT_EQ(heads, kSampleHeads);
    // The three-quarter head at (60, 60), turned 90° clockwise, runs half the time.
    bool found = false;
    for (const Json& insert : d["inserts"].items) {
        if (insert["x"].number == 60 && insert["y"].number == 30) {
            found = true;
            EXPECT_EQ(insert["rotation"].number, 270);
            EXPECT_EQ(insert["attributes"]["ARC"].text, "270");
            EXPECT_EQ(insert["attributes"]["RUNTIME"].text, "50 %");
            EXPECT_EQ(insert["attributes"]["NAME"].text, "Velmora Demo Rotors VR30");
            EXPECT_EQ(insert["attributes"]["PRESSURE"].text, "45.0 psi");
        }
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(d["areas"].items.size(), 1u);
    std::set<std::pair<double, double>> building;
    for (const Json& v : d["areas"].items[0].items)
        building.insert({v.items[0].number, 90 - v.items[1].number});
    EXPECT_EQ(building, (std::set<std::pair<double, double>>{{60, 60}, {80, 60}, {80, 80}, {60, 80}}));
    EXPECT_EQ(d["labels"].items.size(), 10u);

    // LibreCAD plots it onto a sheet, and the sheet is not blank.
    const std::string plots = dir.File("plots");
    RunResult plot = RunProgram("/usr/bin/librecad", {"dxf2pdf", "-a", "-t", plots, dxf}, 120);
    ASSERT_EQ(plot.status, 0) << plot.err;
    const std::string pdf = plots + "/sample.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << plot.out << plot.err;
    RunResult png = RunProgram("/usr/bin/pdftoppm", {"-png", "-r", "30", "-singlefile", pdf, plots + "/sheet"}, 60);
    ASSERT_EQ(png.status, 0) << png.err;
    QImage sheet(QString::fromStdString(plots + "/sheet.png"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GT(InkedPixels(sheet), 500) << "the field, the building, the heads and their arcs";
}

// The SVG carries the same layers as named groups, and both Qt and librsvg read it.
TEST(ExchangeExport, SvgDrawingLoadsWithItsLayers)
{
    TempDir dir;
    const std::string svg = dir.File("sample.svg");
    RunResult run = RunCli({"export", kSamples + "SAMPLE.LYT", "--svg", svg});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFileBytes(svg);
    std::size_t last = 0;
    for (const char* layer : {"FIELD", "AREAS", "HEADS", "COVERAGE", "TEXT"}) {
        const std::size_t at = text.find(std::string("<g id=\"") + layer + "\">");
        ASSERT_NE(at, std::string::npos) << layer;
        EXPECT_GT(at, last) << layer << " in the order of the CAD layers";
        last = at;
    }
    EXPECT_NE(text.find("Scale 1:200"), std::string::npos) << "90 ft fits 250 mm at 1:200";

    QSvgRenderer renderer(QString::fromStdString(svg));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_TRUE(renderer.elementExists("HEADS"));

    const std::string png = dir.File("sample.png");
    RunResult rsvg = RunProgram("/usr/bin/rsvg-convert", {svg, "-o", png}, 60);
    ASSERT_EQ(rsvg.status, 0) << rsvg.err;
    QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkedPixels(picture), 1000);

    RunResult usage = RunCli({"export", kSamples + "SAMPLE.LYT"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--dxf or --svg is missing"), std::string::npos) << usage.err;
}

// A sprinkler's name keeps its letters in a CAD program: the drawing's code
// page is the program's own.
TEST(ExchangeExport, CadDrawingKeepsTheNamesLetters)
{
    TempDir dir;
    fs::copy(kSamples, dir.Path(), fs::copy_options::recursive);
    std::string grid = ReadFileBytes(dir.File("FULL1.DT1"));
    const std::size_t at = grid.find("Velmora Demo Rotors ");
    ASSERT_NE(at, std::string::npos);
    grid.replace(at, 20, "M\xFCller Regner       ");
    dir.Write("FULL1.DT1", grid);
    const std::string dxf = dir.File("names.dxf");
    ASSERT_EQ(RunCli({"export", dir.File("SAMPLE.LYT"), "--dxf", dxf}).status, 0);
    const Json d = RunPython(dir, kReadDrawing, {dxf});
    std::set<std::string> names;
    for (const Json& insert : d["inserts"].items)
        names.insert(insert["attributes"]["NAME"].text);
    EXPECT_EQ(names.count("M\xC3\xBCller Regner VR48"), 1u);
}
