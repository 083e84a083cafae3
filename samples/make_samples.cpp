// velmora-samples OUTDIR: writes the bundled sample data directory.
//
// Every file is synthetic: catch-can tests of our own made from a radial catch
// shape (about a third of the peak next to the head, the peak between a third
// and two thirds of the wetted radius, nothing at the radius) with a little
// noise. The noise comes from a fixed-seed generator and the shapes use only
// exactly rounded arithmetic, so the tool writes the same bytes on every run
// and every platform; the bundle in samples/data is its output.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/test_data_checks.h"
#include "core/errors.h"
#include "core/host.h"
#include "core/numtext.h"
#include "core/slot_geometry.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/layout_file.h"
#include "datafiles/library_file.h"
#include "datafiles/settings_file.h"
#include "files/atomic_file.h"
#include "files/dir_listing.h"

namespace {

// The tool writes into a fresh directory and asks nobody: a message ends the run.
class SampleHost : public Host {
  public:
    void Beep() override {}
    int MessageBox(const std::string& text, int, const std::string&) override
    {
        lastMessage = text;
        return IdNo;
    }
    void Busy(bool) override {}
    void PumpEvents() override {}
    void SetStatus(const std::string&) override {}
    std::string lastMessage;
};

// A small generator whose sequence is fixed by its seed alone (xorshift32).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}

    std::uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // A factor 1 ± percent / 100 in steps of a tenth of a percent.
    double Factor(int percent)
    {
        int steps = 20 * percent + 1;
        int offset = static_cast<int>(Next() % static_cast<std::uint32_t>(steps)) - 10 * percent;
        return 1.0 + offset / 1000.0;
    }

  private:
    std::uint32_t state_;
};

// Relative catch depth at the fraction q of the wetted radius.
double RadialShape(double q, double peakAt)
{
    if (q >= 1)
        return 0;
    if (q <= peakAt) {
        double t = q / peakAt;
        return 0.35 + 0.65 * t * (2 - t);
    }
    double u = (q - peakAt) / (1 - peakAt);
    return (1 - u) * (1 - u) * (1 + 2 * u);
}

// A catch value as the cans are read: a whole number, never negative.
float WholeCatch(double value)
{
    return value <= 0 ? 0.0f : static_cast<float>(std::floor(value + 0.5));
}

// Relative catch across a strip: level in the middle, falling to 0.3 at the
// edge of the rectangle (q = 1).
double StripTaper(double q)
{
    if (q <= 0.6)
        return 1;
    double u = (q - 0.6) / 0.4;
    return 1 - 0.7 * u * u;
}

struct SprinklerText {
    std::string manufacturer;
    std::string model;
    std::string nozzle;
    std::string pressure;
    std::string flowRate; // worked out from the catches (StatedFlowText)
    std::string minutes;
    std::string arc;
    std::string testDate;
    std::string recordColumn; // HeaderText1, the "Record" column of the search list
    std::string description;  // HeaderText2
};

constexpr const char* kTestedBy = "Velmora Test Lab";

void SetHeader(ProfileRecord& p, const SprinklerText& t)
{
    p = ProfileRecord{};
    p.TestedBy = kTestedBy;
    p.TestDate = t.testDate;
    p.Manufacturer = t.manufacturer;
    p.Model = t.model;
    p.Nozzle = t.nozzle;
    p.Pressure = t.pressure;
    p.FlowRate = t.flowRate;
    p.Arc = t.arc;
    p.HeaderText1 = t.recordColumn;
    p.TestMinutes = t.minutes;
    p.HeaderText2 = t.description;
}

// One catch-can test on a grid of rows × cols points `spacing` apart.
struct GridTest {
    std::string fileName;
    std::string code;
    int cols = 0;
    int rows = 0;
    float spacing = 0;
    // Where the head stood, in grid indices (fractional for a head between points).
    double headRow = 0;
    double headCol = 0;
    std::string note;
    SprinklerText text;
    // The catch at a point, given its offset from the head in length units.
    std::function<double(double across, double down, Noise& noise)> catchAt;
    std::uint32_t seed = 1;
};

// What the lab states as the flow: the water its cans caught over a
// recovery a little short of all of it (95.5 to 99.5 %, some spray drifts off
// or evaporates), to three significant digits as a lab writes it.
std::string StatedFlowText(double caught, std::uint32_t seed)
{
    Noise noise(seed);
    const double stated = caught / (0.975 * noise.Factor(2));
    const double magnitude = std::fabs(stated);
    const int decimals = magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, stated);
    std::string flow = text;
    while (flow.back() == '0' && flow[flow.size() - 2] != '.')
        flow.pop_back();
    return flow;
}

void WriteGridTest(GridTest& test, const std::string& dir)
{
    SprinklerGrid grid;
    grid.DataCols = static_cast<std::int16_t>(test.cols);
    grid.DataRows = static_cast<std::int16_t>(test.rows);
    grid.DataSpacing = test.spacing;
    grid.DataCode = test.code;
    SetHeader(grid.Profile, test.text);
    grid.Profile.GridNote = test.note;
    grid.DataGrid.Resize(0, test.rows + 1, 0, test.cols + 1, 0.0f);
    Noise noise(test.seed);
    bool corner = IsCornerCode(test.code);
    for (int row = 1; row <= test.rows; ++row) {
        for (int col = 1; col <= test.cols; ++col) {
            double across = (col - test.headCol) * test.spacing;
            double down = (row - test.headRow) * test.spacing;
            bool headCell = !corner && row == test.headRow && col == test.headCol;
            grid.DataGrid(row, col) = headCell ? 9999.0f : WholeCatch(test.catchAt(across, down, noise));
        }
    }
    if (corner) {
        // The head stands at the corner below and right of the stated point.
        grid.HeadRow = static_cast<float>(test.headRow - 0.5);
        grid.HeadCol = static_cast<float>(test.headCol - 0.5);
    }
    // The stated flow is what the cans caught, as the checks sum them in the
    // file as it is read.
    const std::string path = JoinPath(dir, test.fileName);
    WriteDataGridRaw(grid, path);
    const TestDataReport caught = CheckDataGrid(ReadDataGridFile(path));
    if (!caught.CaughtFlow)
        throw VelmoraError(ErrInvalidPropertyValue, test.fileName + ": no caught flow");
    test.text.flowRate = StatedFlowText(*caught.CaughtFlow, test.seed);
    grid.Profile.FlowRate = test.text.flowRate;
    WriteDataGridRaw(grid, path);
}

// A rotating head's circle (or the part of it from angle 0 clockwise to
// `arc` degrees, on screen: rows increase downward).
std::function<double(double, double, Noise&)> CircleCatch(double radius, double peak, double peakAt, int arc = 360)
{
    return [=](double across, double down, Noise& noise) {
        double factor = noise.Factor(4);
        if (arc == 270 && across > 0 && down < 0)
            return 0.0; // the dry quarter, above and right of the head
        return peak * RadialShape(std::sqrt(across * across + down * down) / radius, peakAt) * factor;
    };
}

// A part circle tested standing turned: wet from `turn` degrees clockwise
// (from the direction across, rows increasing downward) through `arc` degrees.
std::function<double(double, double, Noise&)> TurnedArcCatch(double radius, double peak, double peakAt, int arc,
                                                             int turn)
{
    return [=](double across, double down, Noise& noise) {
        double factor = noise.Factor(4);
        double phi = std::atan2(down, across) * 180 / 3.14159265358979;
        phi = std::fmod(phi - turn + 720, 360);
        if (phi > arc)
            return 0.0;
        return peak * RadialShape(std::sqrt(across * across + down * down) / radius, peakAt) * factor;
    };
}

// A strip nozzle wetting the rectangle from (x0, y0) to (x1, y1) around the head.
std::function<double(double, double, Noise&)> StripCatch(double x0, double x1, double y0, double y1, double peak)
{
    return [=](double across, double down, Noise& noise) {
        double factor = noise.Factor(3);
        if (across < x0 || across > x1 || down < y0 || down > y1)
            return 0.0;
        double qx = across < 0 ? across / x0 : across / x1;
        double qy = down < 0 ? down / y0 : (y1 > 0 ? down / y1 : 0);
        return peak * StripTaper(qx) * StripTaper(qy) * factor;
    };
}

std::vector<GridTest> GridTests()
{
    // clang-format off: one test per block reads better than one field per line.
    std::vector<GridTest> tests;
    // English rotor, full circle: 48 ft radius, cans every 5 ft.
    tests.push_back({"FULL1.DT1",
                     "1",
                     21,
                     21,
                     5,
                     11,
                     11,
                     "SYN1",
                     {"Velmora Demo Rotors", "VR48", "#8 std angle", "50", "", "60", "360", "04/18/95", "G-101",
                      "Synthetic catch-can test, full circle"},
                     CircleCatch(48, 100, 0.5),
                     101});
    // Metric rotor, full circle: 11 m radius, cans every metre, tenths of a mm.
    tests.push_back({"FULL5.DT5",
                     "5",
                     25,
                     25,
                     1,
                     13,
                     13,
                     "SYN5",
                     {"Velmora Metric Demo", "VM11", "2.0mm std", "40", "", "60", "360", "05/02/95", "G-105",
                      "Synthetic catch-can test, metric units"},
                     CircleCatch(11, 24, 0.45),
                     105});
    // Head at the corner between four cans (code 0): it stands between the
    // 10th and 11th row and column of cans 2 ft apart.
    tests.push_back({"CORNER0.DT0",
                     "0",
                     20,
                     20,
                     2,
                     10.5,
                     10.5,
                     "SYN0",
                     {"Velmora Demo Rotors", "VR17", "#3 low angle", "40", "", "30", "360", "06/11/95", "G-100",
                      "Synthetic test, head between four cans"},
                     CircleCatch(17, 175, 0.4),
                     100});
    // Three-quarter circle as the Modify File window saves it (name ends in M).
    tests.push_back({"ARC270.DTM",
                     "1",
                     23,
                     23,
                     3,
                     12,
                     12,
                     "SYN2",
                     {"Velmora Demo Rotors", "VR30", "#5 std angle", "45", "", "60", "270", "07/09/95", "G-270",
                      "Synthetic catch-can test, 270 degrees"},
                     CircleCatch(30, 160, 0.55, 270),
                     270});
    // The same kind of rotor as tested, standing turned by 45 degrees: the
    // Modify File window turns it into a three-quarter file ending in M.
    tests.push_back({"TURN270.DTA",
                     "1",
                     23,
                     23,
                     3,
                     12,
                     12,
                     "SYN3",
                     {"Velmora Demo Rotors", "VR30", "#5 turned", "45", "", "60", "270", "07/10/95", "G-271",
                      "Synthetic catch-can test, 270 degrees turned by 45"},
                     TurnedArcCatch(30, 160, 0.55, 270, 45),
                     271});
    // Side strip 30 ft long, 4 ft out from the head on one side (arc 180);
    // a half-circle grid is offered only in its saved form, so its name ends in M.
    tests.push_back({"HSTRIP.DTM",
                     "1",
                     31,
                     5,
                     1,
                     1,
                     16,
                     "SYN4",
                     {"Velmora Test Sprays", "VS4", "4x30 side", "30", "", "15", "180", "08/21/95", "G-304",
                      "Synthetic strip test, side strip"},
                     StripCatch(-15, 15, 0, 4, 400),
                     304});
    // Centre strip 30 ft long and 4 ft wide (arc 360).
    tests.push_back({"FSTRIP.DT1",
                     "1",
                     31,
                     5,
                     1,
                     3,
                     16,
                     "SYN3",
                     {"Velmora Test Sprays", "VS4C", "4x30 center", "30", "", "15", "360", "08/22/95", "G-305",
                      "Synthetic strip test, center strip"},
                     StripCatch(-15, 15, -2, 2, 420),
                     305});
    // clang-format on
    return tests;
}

// One radial profile of the library.
struct LibraryProfile {
    std::string type;        // ProfileType: " 1", " 4" English, " 2" metric
    std::string spacingCode; // as stored: text, or two bytes for type " 4"
    double spacing = 0;
    double radius = 0;
    double peak = 0;
    double peakAt = 0.5;
    SprinklerText text;
    std::uint32_t seed = 1;
};

std::string RadialValuesText(const LibraryProfile& p, int& pointCount)
{
    pointCount = static_cast<int>(std::ceil(p.radius / p.spacing));
    Noise noise(p.seed);
    std::string text;
    for (int k = 0; k < ProfileRecord::kRadialCount; ++k) {
        double factor = noise.Factor(3);
        float value = WholeCatch(p.peak * RadialShape(k * p.spacing / p.radius, p.peakAt) * factor);
        char group[8];
        std::snprintf(group, sizeof group, "%4d ", static_cast<int>(value));
        text += group;
    }
    return text;
}

ProfileRecord MakeRecord(const LibraryProfile& p)
{
    ProfileRecord r;
    SetHeader(r, p.text);
    r.SpacingCode = p.spacingCode;
    r.ThrowRadius = NumberToFileText(p.radius);
    r.ProfileType = p.type;
    int pointCount = 0;
    r.RadialValues = RadialValuesText(p, pointCount);
    r.PointCount = std::to_string(pointCount);
    // The stated flow is what the profile puts down over its arc.
    const TestDataReport caught = CheckLibraryRecord(r);
    if (!caught.CaughtFlow)
        throw VelmoraError(ErrInvalidPropertyValue, p.text.recordColumn + ": no caught flow");
    r.FlowRate = StatedFlowText(*caught.CaughtFlow, p.seed);
    return r;
}

// The spacing 3.00 ft stored as two bytes: 300 = 1 × 256 + 44.
const std::string kThreeFeetBinary{static_cast<char>(1), static_cast<char>(44)};

std::vector<LibraryProfile> LibraryProfiles()
{
    struct Family {
        std::string type, spacingCode;
        double spacing, radius, peak, peakAt;
        std::string manufacturer, model, nozzle, pressure, minutes, date, idPrefix, unitsNote;
        int partArc;
    };
    // clang-format off
    const std::vector<Family> families = {
        {" 1", "5", 5, 45, 95, 0.5, "Velmora Demo Rotors", "VR45", "#6 std", "45", "60", "03/14/95",
         "P1", "ft, psi, gpm", 270},
        {" 4", kThreeFeetBinary, 3, 30, 150, 0.45, "Velmora Demo Rotors", "VR30", "#4 low", "40", "60",
         "03/21/95", "P4", "ft, psi, gpm", 210},
        {" 2", "1", 1, 12, 30, 0.55, "Velmora Metric Demo", "VM12", "2.5mm std", "310", "60", "04/04/95",
         "P2", "m, kPa, m3/h", 240},
    };
    // clang-format on
    std::vector<LibraryProfile> profiles;
    std::uint32_t seed = 500;
    for (const Family& f : families) {
        const int arcs[4] = {90, 180, f.partArc, 360};
        for (int i = 0; i < 4; ++i) {
            std::string arc = std::to_string(arcs[i]);
            LibraryProfile p;
            p.type = f.type;
            p.spacingCode = f.spacingCode;
            p.spacing = f.spacing;
            p.radius = f.radius;
            p.peak = f.peak;
            p.peakAt = f.peakAt;
            p.seed = ++seed;
            p.text.manufacturer = f.manufacturer;
            p.text.model = f.model;
            p.text.nozzle = f.nozzle + " " + arc;
            p.text.pressure = f.pressure;
            p.text.minutes = f.minutes;
            p.text.arc = arc;
            p.text.testDate = f.date;
            p.text.recordColumn = f.idPrefix + "-" + arc;
            p.text.description = "Synthetic radial profile, " + arc + " deg, " + f.unitsNote;
            profiles.push_back(p);
        }
    }
    return profiles;
}

constexpr const char* kLibraryName = "SAMPLE.PRF";

// The line a sprinkler list shows: name (27), nozzle (13), a blank, pressure
// (5) and the record column (7), as the search dialog builds it.
std::string PaletteLine(const ProfileRecord& p)
{
    std::string name = Trim(p.Manufacturer.Str()) + " " + Trim(p.Model.Str());
    std::string pressure = FormatMask(LeadingNumber(p.Pressure.Str()), "##0.0");
    std::string record = Trim(p.HeaderText1.Str());
    return FixedWidth(name, 27) + FixedWidth(p.Nozzle.Str(), 13) + " " +
           std::string(pressure.size() < 5 ? 5 - pressure.size() : 0, ' ') + pressure +
           std::string(record.size() < 7 ? 7 - record.size() : 0, ' ') + record;
}

struct SlotEntry {
    std::string file;
    int record; // 0 for a data-grid file
};

void WriteSampleSettings(const std::string& dir, const std::vector<GridTest>& grids,
                         const std::vector<ProfileRecord>& library)
{
    // English entries only: the sample settings are in English units; the
    // metric samples are there for the search.
    const std::vector<SlotEntry> slots[6] = {
        {{kLibraryName, 1}, {kLibraryName, 5}},
        {{kLibraryName, 2}, {kLibraryName, 6}},
        {{"ARC270.DTM", 0}, {kLibraryName, 3}, {kLibraryName, 7}},
        {{"CORNER0.DT0", 0}, {"FULL1.DT1", 0}, {kLibraryName, 4}, {kLibraryName, 8}},
        {{"HSTRIP.DTM", 0}},
        {{"FSTRIP.DT1", 0}},
    };
    const int selected[6] = {0, 0, 1, 1, 0, 0};

    Store store;
    store.SettingsReserved = kDefaultSettingsReserved;
    store.MetricMode = false;
    store.DataDir = ".";
    store.DataDrive = store.DataDir.substr(0, 2);
    store.PrinterFontName = "DejaVu Sans";
    store.PrinterFontSize = 10;
    store.OutsidePlacement = false;
    store.AutoRotate = true;
    store.RotationStep = 15;

    std::size_t longest = 0;
    for (const auto& entries : slots)
        longest = std::max(longest, entries.size());
    store.ListSize = static_cast<std::int16_t>(longest - 1);
    store.ListEntries.Resize(0, 5, 0, store.ListSize);
    for (int k = 0; k < 6; ++k) {
        SprinklerList& list = store.SprinklerLists[k];
        for (std::size_t i = 0; i < slots[k].size(); ++i) {
            const SlotEntry& e = slots[k][i];
            ProfileRecord header;
            if (e.record > 0) {
                header = library.at(static_cast<std::size_t>(e.record - 1));
            } else {
                for (const GridTest& g : grids)
                    if (g.fileName == e.file)
                        SetHeader(header, g.text);
            }
            list.Items.push_back(PaletteLine(header));
            store.ListEntries(k, static_cast<int>(i)) = ListEntry{e.file, static_cast<std::int16_t>(e.record)};
        }
        list.Selected = selected[k];
    }

    SampleHost host;
    if (!WriteSettings(store, host, dir))
        throw VelmoraError(ErrPathFileAccess, host.lastMessage);
}

// A sample layout over the bundled files: a 90 ft square lawn with a building
// in its lower right part, watered head to head at 45 ft by quarter and half
// circles of the library on the edges, the full-circle rotor in the middle and
// the three-quarter rotor at the building's corner, its dry quarter turned
// onto the roof and its run time halved where the other heads overlap it.
LayoutData SampleLayout()
{
    LayoutData layout;
    layout.GridWidth = 90;
    layout.GridHeight = 90;
    layout.CellPixels = 8;
    layout.SnapStep = 1;
    layout.UnitLength = 1;

    // The building, a filled polygon: header (vertex count, style 0), the four
    // corners, the first again to close it, and the spare element.
    layout.Polygons = {Polygon{{PointS{60, 60}, PointS{80, 60}, PointS{80, 80}, PointS{60, 80}}, PointS{60, 60}, 0}};

    struct Placement {
        float x, y;
        int slot;
        int rotation; // degrees clockwise
        const char* file;
        int record;
        float radius;
        float runPercent;
    };
    // Quarter and half circles turn so that they water into the field.
    const Placement placements[] = {
        {0, 0, 0, 0, kLibraryName, 1, 45, 100},     {90, 0, 0, 90, kLibraryName, 1, 45, 100},
        {90, 90, 0, 180, kLibraryName, 1, 45, 100}, {0, 90, 0, 270, kLibraryName, 1, 45, 100},
        {45, 0, 1, 0, kLibraryName, 2, 45, 100},    {90, 45, 1, 90, kLibraryName, 2, 45, 100},
        {45, 90, 1, 180, kLibraryName, 2, 45, 100}, {0, 45, 1, 270, kLibraryName, 2, 45, 100},
        {45, 45, 3, 0, "FULL1.DT1", 0, 48, 100},    {60, 60, 2, 90, "ARC270.DTM", 0, 30, 50},
    };
    // The palette's arcs; the part circle here is a three-quarter circle.
    for (const Placement& p : placements) {
        PlacedHead head;
        head.X = p.x;
        head.Y = p.y;
        head.Slot = *SlotFromNumber(p.slot);
        head.Rotation = static_cast<std::int16_t>(p.rotation);
        const SlotArc arc = CircleSlotArc(head.Slot, 270);
        head.StartAngle = arc.StartAngle;
        head.EndAngle = arc.EndAngle;
        head.DataFile = p.file;
        head.RecordNo = static_cast<std::int16_t>(p.record);
        head.Radius = p.radius;
        head.RunPercent = p.runPercent;
        layout.Heads.push_back(head);
    }
    layout.HeadsMode = true;
    return layout;
}

constexpr const char* kLayoutName = "SAMPLE.LYT";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: velmora-samples OUTDIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        std::vector<GridTest> grids = GridTests();
        for (GridTest& test : grids)
            WriteGridTest(test, dir);

        std::vector<ProfileRecord> library;
        for (const LibraryProfile& p : LibraryProfiles())
            library.push_back(MakeRecord(p));
        WriteLibraryFile(JoinPath(dir, kLibraryName), library);

        WriteSampleSettings(dir, grids, library);
        WriteFileAtomic(JoinPath(dir, kLayoutName), LayoutFileText(SampleLayout()));
    } catch (const VelmoraError& e) {
        std::cerr << "velmora-samples: " << e.what() << (e.Detail().empty() ? "" : " (" + e.Detail() + ")") << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "velmora-samples: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
