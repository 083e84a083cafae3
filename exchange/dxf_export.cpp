/*
 * Draws a layout as DXF text held in memory, then writes it to the path in one go. LayoutDxf runs
 * through the sections in the order header, tables, blocks, entities, objects. The layers, the
 * text style and the kinds' blocks that the entities name must match the entries made earlier.
 * Drawing holds dxflib's formatter, the writer and the field height, which has to be set before a
 * point is converted. AttributesOf supplies the attribute list both to the block definitions and
 * to the heads, which keeps tags and order alike.
 */
#include "exchange/dxf_export.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include "core/errors.h"
#include "core/text_encoding.h"
#include "files/atomic_file.h"

namespace {

// dxflib's ASCII writer, kept in memory so that the drawing is committed with
// the program's atomic write. Numbers are written without the user's locale.
class MemoryWriter : public DL_WriterA {
  public:
    // The base class opens a file by name, so it gets the null device; the overrides below send
    // their groups to text_ instead.
    MemoryWriter() : DL_WriterA("/dev/null", DL_Codes::AC1015) {}

    void dxfReal(int gc, double value) const override
    {
        char buf[40];
        auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
        // Six decimals are cut back from here: 12.5 starts as 12.500000 and ends as 12.5, while 3
        // stops at 3.0.
        std::string text(buf, res.ptr);
        // Trailing zeros say nothing; one digit after the point stays.
        while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.')
            text.pop_back();
        Group(gc, text);
    }
    void dxfInt(int gc, int value) const override { Group(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0X", static_cast<unsigned>(value));
        Group(gc, buf);
    }
    void dxfString(int gc, const char* value) const override { Group(gc, value); }
    void dxfString(int gc, const std::string& value) const override { Group(gc, value); }

    const std::string& Text() const { return text_; }

  private:
    // One group is two lines, the code padded to three places and then the value, so code 0 is
    // written as two blanks and a 0.
    void Group(int gc, const std::string& value) const
    {
        char code[8];
        std::snprintf(code, sizeof code, "%3d", gc);
        text_ += code;
        text_ += '\n';
        text_ += value;
        text_ += '\n';
    }
    // Mutable because the writing methods overridden here are const in the base class.
    mutable std::string text_;
};

constexpr int kWhite = 7;
constexpr int kRed = 1;
constexpr int kBlue = 5;
constexpr int kCyan = 4;
constexpr int kGreen = 3;

DL_Attributes On(const char* layer)
{
    // The layer's colour, width and line type.
    return DL_Attributes(layer, 256, -1, -1, "BYLAYER");
}

// A text of the layout (UTF-8) in the drawing's code page; a character it has
// no byte for becomes "?".
std::string DrawingText(const std::string& utf8)
{
    // The conversion takes the whole text or none of it. In the fallback the lead byte of a UTF-8
    // sequence gives one question mark and the bytes that continue it give nothing, so a character
    // of two or three bytes still counts as one.
    if (std::optional<std::string> bytes = Utf8ToCp1252(utf8))
        return *bytes;
    std::string ascii;
    for (unsigned char c : utf8)
        if (c < 0x80 || (c & 0xC0) == 0xC0)
            ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

// The block record, the block and the INSERT of a head take the name from here, since the name is
// what ties them together.
std::string BlockName(int kind)
{
    return "KIND" + std::to_string(kind);
}

std::string Number(double value, int decimals)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

struct Drawing {
    DL_Dxf dxf;
    MemoryWriter w;
    double height = 0; // the field's, to turn y down into y up

    double X(const ExchangePoint& p) const { return p.X; }
    // With a height of 30, a point 10 below the top edge lands at 20.
    double Y(const ExchangePoint& p) const { return height - p.Y; }

    // Points come in the layout's y-down form and are turned here. The count goes out ahead of the
    // vertices and has to equal their number; flag 1 draws the closing side, so the first point is
    // not repeated at the end.
    void ClosedPolyline(const std::vector<ExchangePoint>& points, const char* layer)
    {
        dxf.writePolyline(w, DL_PolylineData(static_cast<int>(points.size()), 0, 0, 1), On(layer));
        for (const ExchangePoint& p : points)
            dxf.writeVertex(w, DL_VertexData(X(p), Y(p), 0, 0));
        dxf.writePolylineEnd(w);
    }

    // The attribute definitions of a kind's block, and their values at a head.
    void AttributeDefinition(const char* tag, const char* prompt, double y, double size)
    {
        w.entity("ATTDEF");
        w.dxfString(100, "AcDbEntity");
        w.entityAttributes(On("HEADS"));
        w.dxfString(100, "AcDbText");
        // One text size to the right of the block's origin, the same offset the values get at a
        // head.
        w.coord(10, size, y, 0);
        w.dxfReal(40, size);
        w.dxfString(1, "");
        w.dxfString(100, "AcDbAttributeDefinition");
        w.dxfString(3, prompt);
        w.dxfString(2, tag);
        w.dxfInt(70, 1); // invisible: the values are data, the kind number is the label
    }
};

struct HeadAttribute {
    const char* tag;
    const char* prompt;
    std::string value;
};

std::vector<HeadAttribute> AttributesOf(const ExchangeLayout& layout, const ExchangeHead& head)
{
    // Stays null when no kind has the head's number; the name then falls back to the data file,
    // and the nozzle and pressure stay blank.
    const ExchangeKind* kind = nullptr;
    for (const ExchangeKind& k : layout.Kinds)
        if (k.Kind == head.Kind)
            kind = &k;
    // An arc of 0 on the head, as strips have, gives way to the kind's arc.
    return {
        {"NAME", "Sprinkler", kind ? kind->Name : head.DataFile},
        {"NOZZLE", "Nozzle", kind ? kind->Nozzle : ""},
        {"PRESSURE", "Pressure", kind ? Number(kind->Pressure, 1) + " " + layout.PressureUnit : ""},
        {"ARC", "Arc", std::to_string(head.ArcDegrees != 0 ? head.ArcDegrees : (kind ? kind->ArcDegrees : 0))},
        {"RUNTIME", "Run time", Number(head.RunPercent, 0) + " %"},
    };
}

} // namespace

std::string LayoutDxf(const ExchangeLayout& layout)
{
    Drawing d;
    d.height = layout.Height();
    DL_Dxf& dxf = d.dxf;
    MemoryWriter& w = d.w;
    // Marker and text grow with the grid division: at 2 ft per division the circle has a radius of
    // 1 ft and the text is 1.6 ft high.
    const double marker = 0.5 * layout.UnitLength;
    const double textSize = 0.8 * layout.UnitLength;

    // This leaves the header section open, so the variables that follow belong to it until
    // sectionEnd.
    dxf.writeHeader(w);
    // Texts are Windows-1252, as the program's own.
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, "ANSI_1252");
    w.dxfString(9, "$INSUNITS");
    w.dxfInt(70, layout.Metric ? 6 : 2); // metres, feet
    w.dxfString(9, "$MEASUREMENT");
    w.dxfInt(70, layout.Metric ? 1 : 0);
    // The model's limits are the field; the paper's an A4 sheet across, in the
    // drawing's unit, which CAD programs plot onto.
    const double mm = layout.Metric ? 0.001 : 1 / 304.8;
    w.dxfString(9, "$LIMMIN");
    w.coord(10, 0, 0, 0);
    w.dxfString(9, "$LIMMAX");
    w.coord(10, layout.Width(), layout.Height(), 0);
    w.dxfString(9, "$PLIMMIN");
    w.coord(10, 0, 0, 0);
    w.dxfString(9, "$PLIMMAX");
    // In feet the sheet comes to 297 / 304.8 = 0.974 by 210 / 304.8 = 0.689.
    w.coord(10, 297 * mm, 210 * mm, 0);
    w.dxfString(9, "$EXTMIN");
    w.coord(10, 0, 0, 0);
    w.dxfString(9, "$EXTMAX");
    w.coord(10, layout.Width(), layout.Height(), 0);
    w.sectionEnd();

    w.sectionTables();
    dxf.writeVPort(w);
    w.tableLinetypes(3);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    w.tableEnd();
    // Layer 0 and the five of kCadLayers; the number announced has to follow when a layer is
    // added.
    w.tableLayers(6);
    dxf.writeLayer(w, DL_LayerData("0", 0), DL_Attributes("", kWhite, 100, "CONTINUOUS", 1.0));
    // Matched to kCadLayers by position, so AREAS is red and HEADS blue; both lists and the loop's
    // 5 change together.
    const int colours[] = {kWhite, kRed, kBlue, kCyan, kGreen};
    for (int i = 0; i < 5; ++i)
        dxf.writeLayer(w, DL_LayerData(kCadLayers[i], 0), DL_Attributes("", colours[i], 100, "CONTINUOUS", 1.0));
    w.tableEnd();
    w.tableStyle(1);
    dxf.writeStyle(w, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    w.tableEnd();
    dxf.writeView(w);
    dxf.writeUcs(w);
    w.tableAppid(1);
    dxf.writeAppid(w, "ACAD");
    w.tableEnd();
    dxf.writeDimStyle(w, 1, 1, 1, 1, 1);
    // Opens the block record table and leaves it open for the kinds' records, one for each kind's
    // block defined further down.
    dxf.writeBlockRecord(w);
    for (const ExchangeKind& k : layout.Kinds)
        dxf.writeBlockRecord(w, BlockName(k.Kind));
    w.tableEnd();
    w.sectionEnd();

    w.sectionBlocks();
    dxf.writeBlock(w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Model_Space");
    dxf.writeBlock(w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Paper_Space");
    dxf.writeBlock(w, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Paper_Space0");
    for (const ExchangeKind& k : layout.Kinds) {
        const std::string name = BlockName(k.Kind);
        dxf.writeBlock(w, DL_BlockData(name, 2, 0.0, 0.0, 0.0)); // 2: has attributes
        dxf.writeCircle(w, DL_CircleData(0, 0, 0, marker), On("HEADS"));
        // The tick runs from the centre to twice the marker's radius, so half of it shows outside
        // the circle.
        dxf.writeLine(w, DL_LineData(0, 0, 0, 2 * marker, 0, 0), On("HEADS"));
        double y = -2 * textSize;
        // A default head will do, since the tags and prompts do not depend on it and its values
        // are not used. The first definition sits at -3 text sizes and each later one a text size
        // lower.
        for (const HeadAttribute& a : AttributesOf(layout, ExchangeHead{}))
            d.AttributeDefinition(a.tag, a.prompt, y -= textSize, textSize);
        dxf.writeEndBlock(w, name);
    }
    w.sectionEnd();

    w.sectionEntities();
    // These corners are y down too: (0, 0) is the top-left one and comes out at (0, height).
    d.ClosedPolyline({{0, 0}, {layout.Width(), 0}, {layout.Width(), layout.Height()}, {0, layout.Height()}}, "FIELD");
    for (const auto& polygon : layout.Polygons)
        d.ClosedPolyline(polygon, "AREAS");

    for (const ExchangeHead& head : layout.Heads) {
        const double x = d.X(head.At);
        const double y = d.Y(head.At);
        // The head: its kind's block, turned as the window turns it (clockwise).
        w.entity("INSERT");
        w.dxfString(100, "AcDbEntity");
        w.entityAttributes(On("HEADS"));
        w.dxfString(100, "AcDbBlockReference");
        w.dxfInt(66, 1); // attributes follow
        w.dxfString(2, BlockName(head.Kind));
        w.coord(10, x, y, 0);
        // Counter-clockwise in the drawing, 0 ≤ angle < 360.
        const double turn = std::fmod(360.0 - std::fmod(head.Rotation, 360.0), 360.0);
        // A clockwise rotation of 90 becomes 270 and one of -90 becomes 90; for 0 the outer fmod
        // folds 360 back to 0.
        w.dxfReal(50, turn == 0 ? 0.0 : turn);
        // Attribute values carry drawing coordinates of their own, so they stay upright below the
        // head however its block is turned.
        double ay = y - 2 * textSize;
        for (const HeadAttribute& a : AttributesOf(layout, head)) {
            ay -= textSize;
            DL_AttributeData data(x + textSize, ay, 0, 0, 0, 0, textSize, 1, 0, 0, 0, a.tag, DrawingText(a.value),
                                  "Standard", 0);
            dxf.writeAttribute(w, data, On("HEADS"));
        }
        // Ends the attribute list that group 66 announced, so it has to come after the last
        // attribute.
        w.entity("SEQEND");
        w.dxfString(100, "AcDbEntity");
        w.entityAttributes(On("HEADS"));

        // What it wets.
        switch (head.Slot) {
        case Slot::QuarterCircle:
        case Slot::HalfCircle:
        case Slot::PartCircle:
            if (head.Radius > 0) {
                dxf.writeArc(w, DL_ArcData(x, y, 0, head.Radius, head.StartDegrees, head.EndDegrees), On("COVERAGE"));
                // The two radii close the arc into a wedge. The angles already run
                // counter-clockwise with y up, hence the sine is added: at 90° and radius 10 the
                // line ends at y + 10.
                for (double a : {head.StartDegrees, head.EndDegrees}) {
                    const double r = a * M_PI / 180.0;
                    dxf.writeLine(w,
                                  DL_LineData(x, y, 0, x + head.Radius * std::cos(r), y + head.Radius * std::sin(r), 0),
                                  On("COVERAGE"));
                }
            }
            break;
        case Slot::FullCircle:
            if (head.Radius > 0)
                dxf.writeCircle(w, DL_CircleData(x, y, 0, head.Radius), On("COVERAGE"));
            break;
        case Slot::HalfStrip:
        case Slot::FullStrip:
            // The strip's corners are still y down, unlike x and y above, and ClosedPolyline turns
            // them.
            d.ClosedPolyline(std::vector<ExchangePoint>(head.Strip.begin(), head.Strip.end()), "COVERAGE");
            break;
        }

        // Its kind number, centred on the head.
        const std::string label = std::to_string(head.Kind);
        // Justified centre (1) and middle (2), which places the text by its second point; both
        // points are therefore the head.
        dxf.writeText(w, DL_TextData(x, y, 0, x, y, 0, textSize, 1, 0, 1, 2, label, "Standard", 0), On("TEXT"));
    }
    w.sectionEnd();
    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    return w.Text();
}

void WriteLayoutDxf(const ExchangeLayout& layout, const std::string& path)
{
    WriteFileAtomic(path, LayoutDxf(layout));
}
