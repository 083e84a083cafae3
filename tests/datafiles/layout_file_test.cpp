#include "datafiles/layout_file.h"

#include <ostream>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/store.h"
#include "test_support.h"

namespace {

LayoutData EmptyLayout()
{
    LayoutData d;
    d.GridWidth = 60;
    d.GridHeight = 40;
    d.CellPixels = 10;
    d.SnapStep = 0.5f;
    d.UnitLength = 1;
    return d;
}

const PointS P{2, 3}, Q{10.5f, 3}, R{6, 8.25f};

LayoutData Triangle()
{
    LayoutData d = EmptyLayout();
    d.Polygons = {Polygon{{P, Q, R}, P, 0}};
    return d;
}

PlacedHead SampleHead()
{
    PlacedHead h;
    h.X = 12.5f;
    h.Y = 7;
    h.Slot = Slot::PartCircle;
    h.Rotation = -45;
    h.StartAngle = -1.570758f;
    h.EndAngle = -6.283032f;
    h.DataFile = "ARC270.DTM";
    h.RecordNo = 0;
    h.Radius = 0.25f;
    h.RunPercent = 100;
    return h;
}

// A layout with something in every part.
LayoutData FullLayout()
{
    LayoutData d = Triangle();
    d.Outline = {OutlinePoint{1, 1, false}, OutlinePoint{4.5f, 1, true}, OutlinePoint{4.5f, 0.1f, true}};
    d.Heads = {SampleHead(), SampleHead()};
    d.Heads[1].DataFile = "SAMPLE.PRF";
    d.Heads[1].RecordNo = 3;
    d.Heads[1].Slot = Slot::FullStrip;
    d.Heads[1].RunPercent = 62.5f;
    d.HeadsMode = true;
    return d;
}

TEST(LayoutFileTest, EmptyLayoutLines)
{
    EXPECT_EQ(LayoutFileText(EmptyLayout()), "60,40,10,.5,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n");
}

TEST(LayoutFileTest, TriangleLines)
{
    EXPECT_EQ(LayoutFileText(Triangle()),
              "60,40,10,.5,1\r\n0\r\n1,5\r\n3,0\r\n2,3\r\n10.5,3\r\n6,8.25\r\n2,3\r\n0,0\r\n0\r\n0\r\n");
}

TEST(LayoutFileTest, OutlineAndHeadLines)
{
    LayoutData d = EmptyLayout();
    d.Outline = {OutlinePoint{1, 2, false}, OutlinePoint{-0.5f, 3, true}};
    PlacedHead h = SampleHead();
    h.DataFile = "FULL10.DT1"; // ten characters: two blanks inside the quotes
    d.Heads = {h};
    d.HeadsMode = true;
    EXPECT_EQ(LayoutFileText(d),
              "60,40,10,.5,1\r\n2\r\n1\r\n2\r\n0\r\n-.5\r\n3\r\n-1\r\n0,0\r\n0,0\r\n1\r\n"
              "12.5\r\n7\r\n2\r\n-45\r\n-1.570758\r\n-6.283032\r\n0\r\n0\r\n\"FULL10.DT1  \"\r\n0\r\n"
              ".25\r\n100\r\n-1\r\n");
}

TEST(LayoutFileTest, ReadWriteReadRoundTrip)
{
    TempDir dir;
    for (LayoutData d : {EmptyLayout(), Triangle(), FullLayout()}) {
        for (bool metric : {false, true}) {
            d.Metric = metric;
            std::string path = dir.Write("A.LYT", LayoutFileText(d));
            LayoutData read = ReadLayoutFile(path);
            EXPECT_EQ(read, d);
            EXPECT_EQ(LayoutFileText(read), LayoutFileText(d));
            Store s;
            ApplyLayout(s, read);
            s.SavedCellPixels = s.CellPixels;
            UseUnitSystem(s, metric);
            WriteLayoutFile(s, dir.File("B.LYT"));
            EXPECT_EQ(dir.Read("B.LYT"), dir.Read("A.LYT"));
            EXPECT_EQ(ReadLayoutFile(dir.File("B.LYT")), d);
        }
    }
}

// The unit system is one last line after the heads-mode flag, where a reader
// of the older format stops; a file of that format reads as it always did and
// writes back unchanged.
TEST(LayoutFileTest, UnitsLine)
{
    const std::string old = LayoutFileText(FullLayout());
    EXPECT_EQ(old.substr(old.size() - 4), "-1\r\n");

    struct Row {
        const char* tail;
        std::optional<bool> metric;
    };
    const Row rows[] = {
        {"", std::nullopt},
        {"\r\n\r\n", std::nullopt}, // blank lines after the flag
        {"\x1a", std::nullopt},     // an old editor's end-of-file character
        {"English\r\n", false},
        {"Metric\r\n", true},
        {"Metric", true},                // no line end
        {"  metric \r\n\x1a", true},     // written by hand
        {"Metric\r\nLater,1\r\n", true}, // lines for later readers
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tail);
        LayoutData read = ParseLayoutText(old + row.tail);
        EXPECT_EQ(read.Metric, row.metric);
        read.Metric.reset();
        EXPECT_EQ(read, FullLayout());
    }
    EXPECT_EQ(LayoutFileText(ParseLayoutText(old)), old);

    LayoutData d = FullLayout();
    d.Metric = true;
    EXPECT_EQ(LayoutFileText(d), old + "Metric\r\n");
    d.Metric = false;
    EXPECT_EQ(LayoutFileText(d), old + "English\r\n");

    // Saving always records the units in force.
    Store s;
    ApplyLayout(s, FullLayout());
    s.SavedCellPixels = s.CellPixels;
    UseUnitSystem(s, true);
    EXPECT_EQ(LayoutFileText(LayoutFromStore(s)), old + "Metric\r\n");
}

// Singles are written with seven significant digits. Just above a power of
// ten the nearest single to the written number can be one that is written
// otherwise (1E+28 is nearest to 9.999999E+27); whatever is read is written
// as it was read.
TEST(LayoutFileTest, EverySingleReadIsWrittenAsItWasRead)
{
    const float aboveTenToThe28 = std::nextafter(1e28f, FLT_MAX);
    const float rows[] = {aboveTenToThe28,
                          std::nextafter(aboveTenToThe28, FLT_MAX),
                          1e28f,
                          -aboveTenToThe28,
                          0.1f,
                          1.0f / 3.0f,
                          8589934592.0f,
                          1e-40f};
    for (float v : rows) {
        SCOPED_TRACE(v);
        LayoutData d = FullLayout();
        d.Outline[0].X = v;
        d.Heads[0].Radius = v;
        const std::string written = LayoutFileText(d);
        const LayoutData back = ParseLayoutText(written);
        EXPECT_EQ(LayoutFileText(back), written);
        EXPECT_EQ(NumberToFileText(back.Outline[0].X), NumberToFileText(v));
        EXPECT_EQ(back.Heads[0].Radius, back.Outline[0].X);
    }
}

TEST(LayoutFileTest, ItemsSpreadOverOtherLinesReadTheSame)
{
    LayoutData d = FullLayout();
    std::string text = LayoutFileText(d);
    // One item per line, then everything on one line (LF only, blanks after commas).
    std::string perLine, oneLine;
    for (char c : text) {
        if (c == ',')
            perLine += "\r\n";
        else
            perLine += c;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            oneLine += ", ";
            ++i;
        } else {
            oneLine += text[i];
        }
    }
    EXPECT_EQ(ParseLayoutText(perLine), d);
    EXPECT_EQ(ParseLayoutText(oneLine), d);
    // Values between -1 and 1 with their leading zero read alike.
    std::string withZeros = text;
    withZeros.replace(withZeros.find(",.5,"), 4, ",0.5,");
    EXPECT_EQ(ParseLayoutText(withZeros), d);
}

struct BadCase {
    std::string name;
    std::string text;
    int code;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const BadCase& row, std::ostream* os)
{
    *os << row.name;
}

class LayoutBadFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LayoutBadFileTest, RefusedWithTheSystemCode)
{
    const BadCase& c = GetParam();
    TempDir dir;
    std::string path = dir.Write("BAD.LYT", c.text);

    // Opening over a layout already in the store: a refused file changes nothing.
    Store s;
    ApplyLayout(s, FullLayout());
    s.SavedCellPixels = s.CellPixels;
    s.AppRate(3, 3) = 77;
    const std::string before = LayoutFileText(LayoutFromStore(s));
    try {
        ApplyLayout(s, ReadLayoutFile(path));
        FAIL() << "read without an error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), c.code) << e.what() << " " << e.Detail();
        EXPECT_EQ(e.File(), path) << "the error names the file";
    }
    EXPECT_EQ(LayoutFileText(LayoutFromStore(s)), before);
    EXPECT_EQ(s.AppRate(3, 3), 77);
}

const std::string kHeadTail = "\"FULL1.DT1   \"\r\n0\r\n10\r\n100\r\n0\r\n";
const std::string kHeadStart =
    "10,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n1\r\n5\r\n5\r\n3\r\n0\r\n0\r\n6.283032\r\n0\r\n0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutBadFileTest,
    ::testing::Values(
        BadCase{"Empty", "", ErrInputPastEnd},
        BadCase{"TruncatedInTheHeads", kHeadStart + "\"FULL1.DT1   \"\r\n0\r\n", ErrInputPastEnd},
        BadCase{"UnknownUnits", "10,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\nImperial\r\n", ErrInvalidPropertyValue},
        BadCase{"NoHeadsModeFlag", "10,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n", ErrInputPastEnd},
        BadCase{"TextWhereANumberBelongs", "10,ten,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrTypeMismatch},
        BadCase{"QuotedNameWhereANumberBelongs", kHeadStart + "\"FULL1.DT1   \"\r\n\"X\"\r\n10\r\n100\r\n0\r\n",
                ErrTypeMismatch},
        BadCase{"HugeCountOfHeads", "10,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n30000\r\n1\r\n2\r\n", ErrInputPastEnd},
        BadCase{"HugeCountOfOutlinePoints", "10,10,10,1,1\r\n32000\r\n1\r\n2\r\n0\r\n", ErrInputPastEnd},
        BadCase{"HugePolygonList", "10,10,10,1,1\r\n0\r\n1,32000\r\n3,0\r\n", ErrInputPastEnd},
        BadCase{"NegativeCountOfHeads", "10,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n-1\r\n0\r\n", ErrSubscriptOutOfRange},
        BadCase{"NegativeCountOfOutlinePoints", "10,10,10,1,1\r\n-3\r\n0,0\r\n0,0\r\n0\r\n0\r\n",
                ErrSubscriptOutOfRange},
        BadCase{"NegativePolygonIndex", "10,10,10,1,1\r\n0\r\n0,-1\r\n0\r\n0\r\n", ErrSubscriptOutOfRange},
        BadCase{"IntegerOutOfRange", "40000,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrOverflow},
        BadCase{"SingleOutOfRange", "10,10,10,1,1\r\n1\r\n1e39\r\n1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrOverflow},
        BadCase{"PathAsDataFile", kHeadStart + "\"..\\ETC.DT1  \"\r\n0\r\n10\r\n100\r\n0\r\n", ErrBadFileName},
        BadCase{"DirectoryInDataFile", kHeadStart + "\"sub/A.DT1   \"\r\n0\r\n10\r\n100\r\n0\r\n", ErrBadFileName},
        BadCase{"EmptyDataFile", kHeadStart + "\"            \"\r\n0\r\n10\r\n100\r\n0\r\n", ErrBadFileName},
        BadCase{"ZeroWidth", "0,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        BadCase{"WidthAbove200", "201,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        BadCase{"HeightAbove200", "10,250,10,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        BadCase{"PointSizeBelow6", "10,10,5,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        BadCase{"PointSizeAbove15", "10,10,16,1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        BadCase{"ZeroUnitLength", "10,10,10,1,0\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        // The grid-size dialog offers 0.5 to 5; found by the fuzzer: a unit
        // length that was written as 1E+28 and read back as another single.
        BadCase{"UnitLengthBelowAnyOffered", "10,10,10,1,.25\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        BadCase{"UnitLengthBeyondAnyOffered", "10,10,10,1,5.5\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        BadCase{"UnitLengthNearTenToThe28", "40,30,8,1,10000000080000000000000000000\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        BadCase{"NegativeSnapStep", "10,10,10,-1,1\r\n0\r\n0,0\r\n0,0\r\n0\r\n0\r\n", ErrInvalidPropertyValue},
        BadCase{"PolygonPastTheList", "10,10,10,1,1\r\n0\r\n1,3\r\n3,0\r\n1,1\r\n2,2\r\n3,3\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        // Each polygon holds a whole number of vertices, at least one, and the
        // spare element follows the last.
        BadCase{"PolygonWithoutVertices", "10,10,10,1,1\r\n0\r\n1,2\r\n0,0\r\n1,1\r\n0,0\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        BadCase{"FractionalVertexCount", "10,10,10,1,1\r\n0\r\n1,4\r\n1.5,0\r\n1,1\r\n2,2\r\n1,1\r\n0,0\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        BadCase{"NoSpareAfterTheLastPolygon", "10,10,10,1,1\r\n0\r\n1,3\r\n2,0\r\n1,1\r\n2,2\r\n1,1\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        // Found by the fuzzer: the vertex count was converted to an integer
        // before it was compared with the list.
        BadCase{"VertexCountBeyondAnyInteger", "10,10,10,1,1\r\n0\r\n1,1\r\n1E20,0\r\n0,0\r\n0\r\n0\r\n",
                ErrInvalidPropertyValue},
        // Found by the fuzzer: an unquoted name with a quote was written back
        // quoted and read back as another name.
        BadCase{"QuoteInDataFile", kHeadStart + "0\"\r\n0\r\n10\r\n100\r\n0\r\n", ErrBadFileName},
        // Only blanks in the twelve characters kept.
        BadCase{"DataFileBeyondTwelveCharacters", kHeadStart + "\"            FULL1.DT1\"\r\n0\r\n10\r\n100\r\n0\r\n",
                ErrBadFileName},
        BadCase{"SlotAbove5",
                "10,10,10,1,1\r\n0\r\n0,0\r\n0,0\r\n1\r\n5\r\n5\r\n6\r\n0\r\n0\r\n6.283032\r\n0\r\n0\r\n" + kHeadTail,
                ErrInvalidPropertyValue}),
    [](const auto& info) { return info.param.name; });

TEST(LayoutFileTest, MissingFile)
{
    TempDir dir;
    try {
        ReadLayoutFile(dir.File("NONE.LYT"));
        FAIL();
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrFileNotFound);
        EXPECT_EQ(e.File(), dir.File("NONE.LYT"));
    }
}

TEST(LayoutFileTest, ApplyLayoutSetsTheStore)
{
    Store s;
    s.SavedCellPixels = 8;
    s.OutlineOpen = true;
    s.CurrentPolygon = {PointS{9, 9}};
    LayoutData d = FullLayout();
    d.CellPixels = 12;
    d.GridWidth = 30;
    d.GridHeight = 20;
    ApplyLayout(s, d);
    EXPECT_EQ(s.GridWidth, 30);
    EXPECT_EQ(s.LayoutWidth, 30);
    EXPECT_EQ(s.GridHeight, 20);
    EXPECT_EQ(s.LayoutHeight, 20);
    EXPECT_EQ(s.CellPixels, 12);
    EXPECT_EQ(s.SavedCellPixels, 8); // set once the grid is shown
    EXPECT_FLOAT_EQ(s.SnapStep, 0.5f);
    EXPECT_EQ(s.OutlinePoints, d.Outline);
    EXPECT_FALSE(s.OutlineOpen);
    EXPECT_TRUE(s.CurrentPolygon.empty());
    EXPECT_EQ(s.Polygons, d.Polygons);
    EXPECT_EQ(s.PolygonListEnd, d.PolygonListEnd);
    EXPECT_EQ(s.Heads, d.Heads);
    EXPECT_TRUE(s.HeadsMode);
    EXPECT_TRUE(s.LayoutSaved);
    EXPECT_EQ(s.AppRate.FirstLow(), -1);
    EXPECT_EQ(s.AppRate.FirstHigh(), 31);
    EXPECT_EQ(s.AppRate.SecondHigh(), 21);
    EXPECT_EQ(s.AppRate(15, 10), -1);

    // Saving writes line 1 from the copies of the grid-size values.
    s.GridWidth = 60; // a doubled densogram grid
    s.SavedCellPixels = 12;
    s.CellPixels = 6; // the results view
    d.Metric = false; // the store's units
    EXPECT_EQ(LayoutFromStore(s), d);
}

TEST(LayoutFileTest, FailedWriteRaisesAndKeepsNothingHalfWritten)
{
    TempDir dir;
    Store s;
    ApplyLayout(s, FullLayout());
    try {
        WriteLayoutFile(s, dir.File("missing-dir/X.LYT"));
        FAIL();
    } catch (const VelmoraError& e) {
        EXPECT_NE(e.Code(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing-dir")));
}

} // namespace
