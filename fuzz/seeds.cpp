// The seed corpora of the file fuzzers and the data directory of the layout
// fuzzer: the bundled samples where they exist and small fixtures made here
// with the program's own writers.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/numtext.h"
#include "core/profile_record.h"
#include "core/slot_geometry.h"
#include "datafiles/layout_file.h"
#include "files/dir_listing.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace fs = std::filesystem;

namespace {

// The samples directory that SetFuzzSamplesDir writes and FuzzDataDir reads. An empty string means
// there are no bundled samples.
std::string& SamplesDir()
{
#ifdef VELMORA_SAMPLES_DIR
    static std::string dir = VELMORA_SAMPLES_DIR;
#else
    static std::string dir;
#endif
    return dir;
}

std::string FileBytes(const std::string& path)
{
    // Binary mode keeps carriage returns and a 0x1A byte on platforms that translate text. A file
    // that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Ends each line with CR LF, the last one too, so callers pass lines without their ends.
std::string Crlf(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// ---- Data-grid files -------------------------------------------------------

std::string GridText(const std::string& sizes, const std::string& code, const std::string& values,
                     const std::string& tail = "")
{
    // Twelve lines stand before the values, the sizes and the code first, and five after them. The
    // values may span several rows: they bring the CR LF between rows with them and get only the
    // last one here.
    std::string t =
        Crlf({sizes, code, "HDR1", "01/02/93", "line three", "ACME IRRIGATION", "45", "2.5", "30", "h8", "h9", "N12"});
    t += values + "\r\n";
    t += Crlf({"360", "t2", "MDL", "LAB", "note"});
    if (!tail.empty())
        t += tail + "\r\n";
    return t;
}

std::vector<SeedFile> GridFixtures()
{
    // GridText writes CR LF, so the carriage returns are taken out afterwards. The nine values
    // stand on one line although the sizes say 3 by 3.
    std::string lfOnly = GridText("3,3,2", "0", "1 2 3 4 5 6 7 8 9", "1.5,1.5");
    lfOnly.erase(std::remove(lfOnly.begin(), lfOnly.end(), '\r'), lfOnly.end());
    // The first two sizes agree with the values: TINY.DT1 says 3,2 and has two rows of three.
    // LayoutFixtures places heads with TINY.DT1, CORNER9.DT9 and METRIC.DT5, so a renamed file
    // must be renamed there too.
    return {
        {"TINY.DT1", GridText("3,2,1.5", "1", "1,2,3\r\n4,9999,6")},
        {"CORNER9.DT9", GridText("4,3,2", "9", "0,5,5,0\r\n5,9,9,5\r\n0,5,5,0", "1.5,2.5")},
        {"LFONLY.DT0", lfOnly},
        {"METRIC.DT5", GridText("3,3,.5", " 5", "10,20,10\r\n20,9999,20\r\n10,20,10")},
        {"ONEPOINT.DT1", GridText("1,1,1", "1", "9999")},
        {"NEGATIVE.DT1", GridText("2,2,1", "2", "-1,9999\r\n-.5,3E2")},
        {"CORNERMARK.DT1", GridText("3,3,1", "1", "9999,1,2\r\n3,4,5\r\n6,7,8")},
        {"NOMARKER.DT3", GridText("2,2,1", " 3", "1,2\r\n3,4")},
        {"CTRLZ.DT1", GridText("2,1,1", "1", "\"9999\",2") + "\x1a"},
    };
}

// ---- Library files -----------------------------------------------------------

ProfileRecord LibraryRecord(const char* type, const char* points, const std::string& spacing, int peak)
{
    ProfileRecord r;
    r.TestedBy = "Z. I. R.";
    r.TestDate = "03/04/95";
    r.Manufacturer = "Fixture Rotors";
    r.Model = "FR1";
    r.Nozzle = "#4";
    r.Pressure = "45";
    r.FlowRate = "3.1";
    r.SpacingCode = spacing;
    r.ThrowRadius = "40";
    r.Arc = "360";
    r.TestMinutes = "60";
    r.ProfileType = type;
    r.PointCount = points;
    const int n = static_cast<int>(LeadingNumber(points));
    std::string values;
    for (int i = 0; i < ProfileRecord::kRadialCount; ++i) {
        // Falls in a straight line from the peak at 0 to zero at n, and stays zero beyond. With a
        // peak of 300 and 10 points the values are 300, 270, 240 and so on; integer division drops
        // fractions. The max keeps a point count of zero from dividing by zero.
        int v = i <= n ? peak * (n - i) / std::max(n, 1) : 0;
        char group[16];
        // Each value takes four right-aligned columns and a space, five characters in all, as long
        // as it has at most four digits; the fixture peaks go no higher than 300.
        std::snprintf(group, sizeof group, "%4d ", v);
        values += group;
    }
    r.RadialValues = values;
    return r;
}

// Records follow one another with no header or separator, so their order in the list is their
// order in the file.
std::string LibraryBytes(const std::vector<ProfileRecord>& records)
{
    std::string bytes;
    for (const ProfileRecord& r : records) {
        ProfileRecord::Bytes b = r.ToBytes();
        bytes.append(b.data(), b.size());
    }
    return bytes;
}

// The char list makes a string of exactly these two bytes, where the other records give the
// spacing as a digit.
const std::string kBinaryThreeFeet{static_cast<char>(1), static_cast<char>(44)};

std::vector<ProfileRecord> FixtureRecords()
{
    // The order matters: LibraryFixtures picks the first two by index, and the heads in
    // LayoutFixtures name records 1 to 4 of TINY.PRF.
    return {LibraryRecord(" 1", " 10", "3", 300), LibraryRecord(" 2", " 60", "1", 120),
            LibraryRecord(" 4", " 20", kBinaryThreeFeet, 250), LibraryRecord(" 5", "  1", kBinaryThreeFeet, 80)};
}

std::vector<SeedFile> LibraryFixtures()
{
    std::vector<ProfileRecord> records = FixtureRecords();
    return {
        {"TINY.PRF", LibraryBytes(records)},
        {"ONE.PRF", LibraryBytes({records[0]})},
        {"SHORT.PRF", LibraryBytes({records[1]}).substr(0, 499)},
    };
}

// ---- Settings files ------------------------------------------------------------

std::vector<SeedFile> SettingsFixtures()
{
    // After the seventh line come six lists, each opened by its item count and selection, with
    // three lines for each item. In small.ini "2,1" is followed by six lines, for Part and for
    // "Part, two"; "0,-1" is an empty list with nothing selected.
    return {
        {"small.ini",
         Crlf({"R",         "0",    "\"C:\"", "\"C:\\D\"", "Arial",  "10",           "1", "1,0",       "Text, \"q\"",
               "\"A.DT1\"", "0",    "0,-1",   "2,1",       "Part",   "\"TINY.PRF\"", "2", "Part, two", "\"B.DT5\"",
               "0",         "0,-1", "0,-1",   "0,-1",      "-1,0,15"})},
        {"empty-lists.ini", Crlf({"[Velmora settings]", "-1", "\"D:\"", "\"D:\\DATA\"", "DejaVu Sans", "12", "0",
                                  "0,-1", "0,-1", "0,-1", "0,-1", "0,-1", "0,-1", "0,-1,30"})},
    };
}

// ---- Layout files ------------------------------------------------------------

PlacedHead Head(float x, float y, int slot, int rotation, const char* file, int record)
{
    PlacedHead h;
    h.X = x;
    h.Y = y;
    // The result is dereferenced without a test, so the slot must be a number SlotFromNumber
    // accepts; the fixtures pass 0 to 5.
    h.Slot = *SlotFromNumber(slot);
    h.Rotation = static_cast<std::int16_t>(rotation);
    // A strip slot gets a far corner, the same for each strip whatever its position, and any other
    // slot gets the arc for its kind.
    if (!IsStripSlot(h.Slot)) {
        const SlotArc arc = CircleSlotArc(h.Slot, 90);
        h.StartAngle = arc.StartAngle;
        h.EndAngle = arc.EndAngle;
    } else {
        h.FarX = 20;
        h.FarY = 10;
    }
    h.DataFile = file;
    h.RecordNo = static_cast<std::int16_t>(record);
    h.Radius = 30;
    h.RunPercent = 100;
    return h;
}

// Sets only the grid and its steps; what else a layout holds keeps its default until the caller
// fills it in.
LayoutData Field(int width, int height, int cellPixels)
{
    LayoutData d;
    d.GridWidth = static_cast<std::int16_t>(width);
    d.GridHeight = static_cast<std::int16_t>(height);
    d.CellPixels = static_cast<std::int16_t>(cellPixels);
    d.SnapStep = 1;
    d.UnitLength = 1;
    return d;
}

// ---- velmora.conf -------------------------------------------------------------

std::vector<SeedFile> ConfFixtures()
{
    // The second file gives recent.2 twice, and Get must answer /2, the first, not /9; it also has
    // five numbers where the list keeps four. The third has lines that are no setting, /x under
    // two numbers, and no line end at its close.
    return {
        {"recent-and-print.conf", "# Velmora\nrecent.1=/a/A.LYT\nrecent.2=/b/B&W.lyt\nprint.reports=list,grid\n"
                                  "print.heading=North, \"2\"\n"},
        {"full-and-repeated.conf", "recent.1=/1\nrecent.2=/2\nrecent.3=/3\nrecent.4=/4\nrecent.2=/9\nrecent.5=/5\n"},
        {"crlf-and-strays.conf", "recent.1=/x\r\n\r\nno equals\r\n=value\r\n#c=1\r\nrecent.3=/x"},
    };
}

// ---- Spreadsheet readings ------------------------------------------------------

std::vector<SeedFile> CsvFixtures()
{
    // Decimal commas appear once bare between semicolons and once quoted between tabs. The last
    // two files hold a cell that is no number and a quote that is never closed.
    return {
        {"comma.csv", "0,1.5,2\n3,9999,4\n"},
        {"semicolon-labels-bom.csv", "\xEF\xBB\xBF;0;5;10\r\n0;1,5;2;3\r\n5;4;9999;6\r\n"},
        {"tab-quoted.csv", "\"ft\"\t\"0\"\t\"5\"\n0\t\"1,25\"\t2\n5\t3\t4\n"},
        {"no-marker.csv", "1,2,3\n4,5,6\n"},
        {"bad-cell.csv", "1,2\n3,x\n"},
        {"open-quote.csv", "1,\"2\n3,4\n"},
    };
}

std::vector<SeedFile> LayoutFixtures()
{
    LayoutData empty = Field(20, 10, 10);

    LayoutData fixtures = Field(40, 30, 8);
    // The point after each vertex list repeats the polygon's first vertex.
    fixtures.Polygons = {Polygon{{PointS{2, 2}, PointS{12, 2}, PointS{6, 9}}, PointS{2, 2}, 0},
                         Polygon{{PointS{20, 20}, PointS{30, 20}, PointS{30, 28}, PointS{20, 28}}, PointS{20, 20}, 2}};
    // An outline still open: it ends at (5.5, 4), not back at (1, 1).
    fixtures.Outline = {OutlinePoint{1, 1, false}, OutlinePoint{5.5f, 1, true}, OutlinePoint{5.5f, 4, true}};
    // The files named here are ones FuzzDataDir writes from the fixtures, so these heads need no
    // bundled samples.
    fixtures.Heads = {Head(0, 0, 0, 0, "TINY.PRF", 1),    Head(40, 0, 1, 90, "TINY.PRF", 2),
                      Head(20, 15, 3, 0, "TINY.PRF", 3),  Head(10, 25, 2, 45, "TINY.PRF", 4),
                      Head(30, 10, 3, 30, "TINY.DT1", 0), Head(5, 15, 3, 0, "CORNER9.DT9", 0),
                      Head(25, 5, 4, 0, "METRIC.DT5", 0), Head(35, 25, 5, 180, "TINY.DT1", 0)};
    fixtures.HeadsMode = true;
    fixtures.Metric = false; // the units line; the empty layout is of the older format

    LayoutData samples = Field(100, 60, 6);
    samples.SnapStep = 0.5f;
    samples.Polygons = {Polygon{{PointS{40, 20}, PointS{60, 20}, PointS{60, 40}, PointS{40, 40}}, PointS{40, 20}, 0}};
    samples.Heads = {
        Head(0, 0, 0, 0, "SAMPLE.PRF", 1),   Head(100, 0, 1, 90, "SAMPLE.PRF", 2), Head(50, 30, 3, 0, "FULL1.DT1", 0),
        Head(20, 40, 2, 0, "ARC270.DTM", 0), Head(80, 50, 3, 15, "FULL5.DT5", 0),  Head(70, 10, 3, 0, "CORNER0.DT0", 0),
        Head(10, 10, 4, 0, "HSTRIP.DTM", 0), Head(30, 55, 5, 90, "FSTRIP.DT1", 0), Head(90, 30, 3, 0, "SAMPLE.PRF", 7)};
    samples.HeadsMode = true;
    samples.Metric = true;

    return {
        {"empty.lyt", LayoutFileText(empty)},
        {"fixtures.lyt", LayoutFileText(fixtures)},
        {"samples.lyt", LayoutFileText(samples)},
    };
}

// The bundled sample files whose names match `pattern`.
void AddSamples(std::vector<SeedFile>& seeds, const std::string& samplesDir, std::string_view pattern)
{
    if (samplesDir.empty())
        return;
    // The prefix keeps a sample apart from a fixture of the same name in the corpus.
    for (const std::string& path : ListFiles(samplesDir, pattern))
        seeds.push_back({"sample-" + fs::path(path).filename().string(), FileBytes(path)});
}

} // namespace

std::vector<FuzzTarget> FuzzTargets()
{
    // The names must match those tested in SeedFiles, where an unknown name gives an empty corpus.
    return {
        {"data_grid", FuzzDataGridFile}, {"library", FuzzLibraryFile}, {"settings", FuzzSettingsFile},
        {"layout", FuzzLayoutFile},      {"conf", FuzzProgramConf},    {"csv", FuzzCsvReadings},
    };
}

std::vector<SeedFile> SeedFiles(std::string_view target, const std::string& samplesDir)
{
    std::vector<SeedFile> seeds;
    if (target == "data_grid") {
        seeds = GridFixtures();
        AddSamples(seeds, samplesDir, "*.DT?");
    } else if (target == "library") {
        seeds = LibraryFixtures();
        AddSamples(seeds, samplesDir, "*.PRF");
    } else if (target == "settings") {
        seeds = SettingsFixtures();
        AddSamples(seeds, samplesDir, "VELMORA.INI");
    } else if (target == "layout") {
        seeds = LayoutFixtures();
        AddSamples(seeds, samplesDir, "*.LYT");
    } else if (target == "conf") {
        seeds = ConfFixtures();
    } else if (target == "csv") {
        seeds = CsvFixtures();
    }
    return seeds;
}

void SetFuzzSamplesDir(const std::string& samplesDir)
{
    // Must come before the first call of FuzzDataDir, which fills its directory only once.
    // SeedFiles is not affected, as it takes its directory as a parameter.
    SamplesDir() = samplesDir;
}

const std::string& FuzzDataDir()
{
    // The static runs this once, at the first call, so later inputs reuse the files already
    // written.
    static const std::string dir = [] {
        const std::string d = ScratchSubdir("data");
        std::vector<SeedFile> files = GridFixtures();
        for (SeedFile& f : LibraryFixtures())
            files.push_back(std::move(f));
        for (const SeedFile& f : files)
            WriteScratchFile("data/" + f.name, f.bytes);
        if (!SamplesDir().empty()) {
            // Samples keep their own names here, without the corpus prefix, because the heads of a
            // layout name their data files that way.
            for (const char* pattern : {"*.DT?", "*.PRF"})
                for (const std::string& path : ListFiles(SamplesDir(), pattern))
                    WriteScratchFile("data/" + fs::path(path).filename().string(), FileBytes(path));
        }
        return d;
    }();
    return dir;
}
