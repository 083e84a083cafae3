#include "datafiles/layout_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/errors.h"
#include "core/grid_size_rules.h"
#include "core/numtext.h"
#include "core/polygon_list.h"
#include "files/atomic_file.h"
#include "files/dir_listing.h"
#include "files/text_file.h"

namespace {

constexpr int kItemsPerHead = 12;
constexpr const char* kEnglishLine = "English";
constexpr const char* kMetricLine = "Metric";
// The grid-size dialog offers unit lengths of 1 to 5 feet or 0.5 to 2.5 metres.
constexpr float kMinUnitLength = 0.5f;
constexpr float kMaxUnitLength = 5.0f;

// The single a number read from the file stands for. Singles are written with
// seven significant digits, and where a single's spacing is as wide as the
// seventh digit (just below a power of ten) the nearest single to a written
// number may be one that is written differently: "1E+28" is nearest to
// 9.999999E+27. Then the neighbour that is written as the number is taken,
// so that every single the reader gives is written as it was read.
float SingleWrittenAs(double number)
{
    const float nearest = static_cast<float>(number);
    const std::string written = NumberToFileText(number);
    if (NumberToFileText(nearest) == written)
        return nearest;
    for (float toward : {-FLT_MAX, FLT_MAX}) {
        const float next = std::nextafter(nearest, toward);
        if (std::isfinite(next) && NumberToFileText(next) == written)
            return next;
    }
    return nearest;
}

class LayoutReader {
  public:
    explicit LayoutReader(std::string text) : size_(text.size()), in_(TextReader::FromText(std::move(text))) {}

    std::int16_t Integer() { return in_.ReadInt16(); }
    bool Flag() { return in_.ReadInt16() != 0; }
    float Single()
    {
        double v = in_.ReadNumber();
        if (!(std::fabs(v) <= FLT_MAX))
            throw VelmoraError(ErrOverflow, "single item");
        return SingleWrittenAs(v);
    }
    std::string Text() { return in_.ReadString(); }

    // The first line after the items read that holds more than blanks (an
    // old editor's end-of-file character counts as a blank); empty at the end.
    std::optional<std::string> NextWord()
    {
        while (!in_.AtEnd()) {
            const std::string line = in_.ReadLine();
            const std::size_t b = line.find_first_not_of(" \t\x1a");
            if (b == std::string::npos)
                continue;
            const std::size_t e = line.find_last_not_of(" \t\x1a");
            return line.substr(b, e - b + 1);
        }
        return std::nullopt;
    }

    // A count of items about to be read: negative counts are refused, and so is
    // one the rest of the file cannot hold (every item takes at least one
    // character), before anything is allocated for it.
    std::size_t Count(int n, std::size_t itemsEach, const char* what)
    {
        if (n < 0)
            throw VelmoraError(ErrSubscriptOutOfRange, what);
        std::size_t count = static_cast<std::size_t>(n);
        std::size_t left = size_ > in_.Position() ? size_ - in_.Position() : 0;
        if (count * itemsEach > left)
            throw VelmoraError(ErrInputPastEnd, what);
        return count;
    }

  private:
    std::size_t size_;
    TextReader in_;
};

void Require(bool condition, const char* what)
{
    if (!condition)
        throw VelmoraError(ErrInvalidPropertyValue, what);
}

// The polygons of the packed list: they must lie inside the list, each header
// a whole vertex count m of at least 1, followed by m + 1 vertices, and the
// spare element after the last.
void UnpackPolygons(const std::vector<PointS>& list, int count, LayoutData& d)
{
    const PolygonListView polygons(list, count);
    for (const PackedPolygon& p : polygons)
        Require(p.StoredCount >= 1 && p.StoredCount == std::floor(p.StoredCount), "polygon vertex count");
    Require(polygons.SoundCount() == count, "polygon past the end of the list");
    const std::size_t end = polygons.SoundEnd();
    Require(end < list.size(), "polygon past the end of the list");
    d.Polygons.clear();
    for (const PackedPolygon& p : polygons) {
        Polygon polygon;
        polygon.Vertices.assign(p.Vertices.begin(), p.Vertices.end());
        polygon.Closing = list[p.Header + p.Vertices.size() + 1];
        polygon.Style = list[p.Header].Y;
        d.Polygons.push_back(std::move(polygon));
    }
    d.PolygonListEnd.assign(list.begin() + static_cast<std::ptrdiff_t>(end), list.end());
}

// The packed list of the file; a layout without elements after its polygons
// still ends with the spare element.
std::vector<PointS> PackPolygons(const LayoutData& d)
{
    std::vector<PointS> list;
    for (const Polygon& p : d.Polygons) {
        list.push_back(PointS{static_cast<float>(p.Vertices.size()), p.Style});
        list.insert(list.end(), p.Vertices.begin(), p.Vertices.end());
        list.push_back(p.Closing);
    }
    if (d.PolygonListEnd.empty())
        list.push_back(PointS{});
    list.insert(list.end(), d.PolygonListEnd.begin(), d.PolygonListEnd.end());
    return list;
}

PlacedHead ReadHead(LayoutReader& in)
{
    PlacedHead h;
    h.X = in.Single();
    h.Y = in.Single();
    const std::optional<Slot> slot = SlotFromNumber(in.Integer());
    h.Rotation = in.Integer();
    h.StartAngle = in.Single();
    h.EndAngle = in.Single();
    h.FarX = in.Single();
    h.FarY = in.Single();
    std::string file = in.Text();
    h.RecordNo = in.Integer();
    h.Radius = in.Single();
    h.RunPercent = in.Single();
    Require(slot.has_value(), "slot");
    h.Slot = *slot;
    // The data file is looked up inside the data directory: nothing else. The
    // test is on the 12 characters kept, as they are written back; a quote
    // cannot be written inside the quoted name, so no name holds one.
    h.DataFile.Assign(file);
    const std::string kept = h.DataFile.Str();
    if (!IsPlainFileName(Trim(kept)) || kept.find('"') != std::string::npos)
        throw VelmoraError(ErrBadFileName, file);
    return h;
}

std::string Num(double v)
{
    return NumberToFileText(v);
}
std::string FlagText(bool v)
{
    return v ? "-1" : "0";
}

} // namespace

LayoutData ParseLayoutText(std::string text)
{
    LayoutReader in(std::move(text));
    LayoutData d;

    d.GridWidth = in.Integer();
    d.GridHeight = in.Integer();
    d.CellPixels = in.Integer();
    d.SnapStep = in.Single();
    d.UnitLength = in.Single();
    // The limits of the grid-size dialog: a layout outside them was not written by the program.
    Require(DivisionsWithinLimits(d.GridWidth), "grid width");
    Require(DivisionsWithinLimits(d.GridHeight), "grid height");
    Require(PointSizeWithinLimits(d.CellPixels), "point size");
    // Lengths are divided by the unit length and positions snapped by the step.
    Require(d.SnapStep > 0, "snapping step");
    Require(d.UnitLength >= kMinUnitLength && d.UnitLength <= kMaxUnitLength, "unit length");

    std::size_t n = in.Count(in.Integer(), 3, "outline point count");
    d.Outline.resize(n);
    for (OutlinePoint& p : d.Outline) {
        p.X = in.Single();
        p.Y = in.Single();
        p.Continued = in.Flag();
    }

    const std::int16_t polygons = in.Integer();
    std::int16_t upper = in.Integer();
    if (polygons < 0 || upper < 0)
        throw VelmoraError(ErrSubscriptOutOfRange, "polygon list");
    std::size_t elements = in.Count(upper + 1, 2, "polygon list");
    std::vector<PointS> list(elements);
    for (PointS& p : list) {
        p.X = in.Single();
        p.Y = in.Single();
    }
    UnpackPolygons(list, polygons, d);

    std::size_t h = in.Count(in.Integer(), kItemsPerHead, "head count");
    d.Heads.reserve(h);
    for (std::size_t i = 0; i < h; ++i)
        d.Heads.push_back(ReadHead(in));

    d.HeadsMode = in.Flag();
    // What follows the units line is for later readers, as the units line is
    // for this one.
    if (std::optional<std::string> units = in.NextWord()) {
        const std::string word = ToUpper(*units);
        if (word == ToUpper(kEnglishLine))
            d.Metric = false;
        else if (word == ToUpper(kMetricLine))
            d.Metric = true;
        else
            throw VelmoraError(ErrInvalidPropertyValue, "units line \"" + *units + "\"");
    }
    return d;
}

LayoutData ReadLayoutFile(const std::string& path)
{
    try {
        return ParseLayoutText(ReadWholeFile(path));
    } catch (...) {
        RethrowInFile(path);
    }
}

void ApplyLayout(Store& store, const LayoutData& d)
{
    store.GridWidth = d.GridWidth;
    store.GridHeight = d.GridHeight;
    store.LayoutWidth = d.GridWidth;
    store.LayoutHeight = d.GridHeight;
    store.CellPixels = d.CellPixels;
    store.SnapStep = d.SnapStep;
    store.UnitLength = d.UnitLength;

    store.OutlinePoints = d.Outline;
    // The outline of the previous layout is not continued into this one.
    store.OutlineOpen = false;
    store.CurrentPolygon.clear();

    store.Polygons = d.Polygons;
    store.PolygonListEnd = d.PolygonListEnd;

    store.Heads = d.Heads;

    store.HeadsMode = d.HeadsMode;
    // Shown in the units put in force for it.
    store.LayoutMetric = store.MetricMode;
    store.LayoutSaved = true;
    ResetAppRate(store);
}

LayoutData LayoutFromStore(const Store& store)
{
    LayoutData d;
    d.GridWidth = store.LayoutWidth;
    d.GridHeight = store.LayoutHeight;
    d.CellPixels = store.SavedCellPixels;
    d.SnapStep = store.SnapStep;
    d.UnitLength = store.UnitLength;

    d.Outline = store.OutlinePoints;

    d.Polygons = store.Polygons;
    d.PolygonListEnd = store.PolygonListEnd;

    d.Heads = store.Heads;

    d.HeadsMode = store.HeadsMode;
    d.Metric = store.LayoutMetric;
    return d;
}

std::string LayoutFileText(const LayoutData& d)
{
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };

    line(Num(d.GridWidth) + "," + Num(d.GridHeight) + "," + Num(d.CellPixels) + "," + Num(d.SnapStep) + "," +
         Num(d.UnitLength));
    line(Num(static_cast<double>(d.Outline.size())));
    for (const OutlinePoint& p : d.Outline) {
        line(Num(p.X));
        line(Num(p.Y));
        line(FlagText(p.Continued));
    }

    const std::vector<PointS> list = PackPolygons(d);
    line(Num(static_cast<double>(d.Polygons.size())) + "," + Num(static_cast<double>(list.size() - 1)));
    for (const PointS& p : list)
        line(Num(p.X) + "," + Num(p.Y));

    line(Num(static_cast<double>(d.Heads.size())));
    for (const PlacedHead& h : d.Heads) {
        line(Num(h.X));
        line(Num(h.Y));
        line(Num(SlotNumber(h.Slot)));
        line(Num(h.Rotation));
        line(Num(h.StartAngle));
        line(Num(h.EndAngle));
        line(Num(h.FarX));
        line(Num(h.FarY));
        line("\"" + h.DataFile.Str() + "\"");
        line(Num(h.RecordNo));
        line(Num(h.Radius));
        line(Num(h.RunPercent));
    }
    line(FlagText(d.HeadsMode));
    if (d.Metric)
        line(*d.Metric ? kMetricLine : kEnglishLine);
    return out;
}

std::string LayoutUnitsQuestion(const std::string& fileName, bool layoutMetric)
{
    const std::string drawn = layoutMetric ? kMetricLine : kEnglishLine;
    const std::string set = layoutMetric ? kEnglishLine : kMetricLine;
    return fileName + " was drawn in " + drawn + " units; Velmora is set to " + set + ". Open it in " + drawn +
           " units?";
}

void WriteLayoutFile(const Store& store, const std::string& path)
{
    WriteFileAtomic(path, LayoutFileText(LayoutFromStore(store)));
}
