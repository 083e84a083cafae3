/*
 * Puts the results of an analysis into text for other programs to read. The rate grid goes value
 * by value into a TextWriter that is committed to the path at the end; the figures are first built
 * as one string by FiguresJson and then handed whole to the atomic write. Members assembles the
 * JSON text in the order of the Add calls, and a nested object is closed to a string before it
 * goes into its parent as a value.
 */
#include "editing/results_export.h"

#include <charconv>
#include <cmath>

#include "files/atomic_file.h"
#include "files/text_file.h"

namespace {

// Nine significant digits give the single back exactly; to_chars, so that
// the user's locale never turns the point into a comma. A value that is not
// finite has no JSON form.
std::string JsonNumber(float value)
{
    if (!std::isfinite(value))
        return "null";
    char buf[32];
    // Widening to double changes nothing, and 0.1f comes out as 0.100000001. Long forms such as
    // -1.23456789e-38 fit the buffer with room to spare.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 9);
    return std::string(buf, res.ptr);
}

class Members {
  public:
    explicit Members(std::string indent) : indent_(std::move(indent)) {}
    // The value goes in as it stands, so a string must arrive with its own quotes, as units does.
    void Add(const char* key, const std::string& value)
    {
        text_ += first_ ? "\n" : ",\n";
        first_ = false;
        text_ += indent_ + "\"" + key + "\": " + value;
    }
    std::string Close(const std::string& outer) const { return "{" + text_ + "\n" + outer + "}"; }

  private:
    std::string indent_;
    std::string text_;
    bool first_ = true;
};

} // namespace

void WriteRateGridCsv(const Store& store, const std::string& path)
{
    TextWriter out;
    for (int y = 0; y <= store.GridHeight; ++y) {
        for (int x = 0; x <= store.GridWidth; ++x)
            out.Integer(store.Rates(x, y));
        out.EndLine();
    }
    out.Commit(path);
}

std::string FiguresJson(const AnalysisFigures& f, const std::optional<SCFigures>& sc, bool metric)
{
    Members m("  ");
    m.Add("units", metric ? "\"metric\"" : "\"english\"");
    m.Add("du", JsonNumber(f.DistUniformity));
    m.Add("du_lh", JsonNumber(f.DistUniformityLH));
    m.Add("cu", JsonNumber(f.ChristiansenCU));
    m.Add("min", JsonNumber(f.MinRate));
    m.Add("mean", JsonNumber(f.MeanRate));
    m.Add("max", JsonNumber(f.MaxRate));
    m.Add("points", std::to_string(f.CountedPoints));
    m.Add("heads", std::to_string(f.Heads));
    m.Add("kinds", std::to_string(f.Kinds));
    if (sc) {
        m.Add("sc", JsonNumber(sc->SchedCoeff));
        Members window("    ");
        window.Add("left", std::to_string(sc->Window.Left));
        window.Add("top", std::to_string(sc->Window.Top));
        window.Add("width", std::to_string(sc->Window.Width));
        window.Add("height", std::to_string(sc->Window.Height));
        m.Add("sc_window", window.Close("  "));
    } else {
        // Both keys are written either way, so a reader finds the same members with and without an
        // SC.
        m.Add("sc", "null");
        m.Add("sc_window", "null");
    }
    return m.Close("") + "\n";
}

void WriteFiguresJson(const AnalysisFigures& figures, const std::optional<SCFigures>& sc, bool metric,
                      const std::string& path)
{
    WriteFileAtomic(path, FiguresJson(figures, sc, metric));
}
