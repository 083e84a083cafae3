// Layout files: the reader, the writer, then what opening and analysing the
// layout does with it: the store takes it, the irrigated area is found from the
// drawn picture and the heads are filled into the field from the data directory.
#include "analysis/coverage_fill.h"
#include "analysis/sort_heads.h"
#include "core/errors.h"
#include "core/units.h"
#include "datafiles/layout_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "tests/scripted_host.h"

#if VELMORA_FUZZ_AREA
#include <cstdlib>

#include <QGuiApplication>

#include "draw/area.h"
#endif

namespace {

LayoutData ParseWritten(const std::string& text)
{
    try {
        return ParseLayoutText(text);
    } catch (const VelmoraError& e) {
        FuzzFail(std::string("a layout that was read is written so that it cannot be read: ") + e.what() + " (" +
                 e.Detail() + ")");
    }
}

// The area pass: every point -1, then the corners of every division whose
// centre shows the field colour 0. Returns false when the picture could not be
// drawn (the window reports it).
bool DetermineArea(Store& store)
{
#if VELMORA_FUZZ_AREA
    if (!QCoreApplication::instance()) {
        // Text needs a QGuiApplication; the offscreen platform needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "velmora-fuzz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    try {
        Canvas canvas;
        RenderAreaPicture(store, GridViewOf(store), canvas);
        DetermineAreaFromPicture(store, canvas);
    } catch (const VelmoraError&) {
        return false;
    }
#else
    // Without the drawing library the whole field counts as irrigated.
    ResetAppRate(store);
    for (int x = 0; x <= store.GridWidth; ++x)
        for (int y = 0; y <= store.GridHeight; ++y)
            store.AppRate(x, y) = 0;
#endif
    return true;
}

void CheckAppRateShape(const Store& store)
{
    const Array2D<std::int16_t>& r = store.AppRate;
    FuzzCheck(r.FirstLow() == -1 && r.FirstHigh() == store.GridWidth + 1 && r.SecondLow() == -1 &&
                  r.SecondHigh() == store.GridHeight + 1,
              "AppRate is not allocated for the layout's grid");
}

} // namespace

int FuzzLayoutFile(const std::uint8_t* data, std::size_t size)
{
    LayoutData layout;
    try {
        layout = ParseLayoutText(AsBytes(data, size));
    } catch (const VelmoraError&) {
        return 0; // reported by Open; nothing of the store was touched
    }

    // read → write → read
    const std::string written = LayoutFileText(layout);
    const LayoutData back = ParseWritten(written);
    FuzzCheck(LayoutFileText(back) == written, "a layout changes when it is written and read back");

    Store store;
    store.DataDir = FuzzDataDir();
    // Opened in the units it records (English where it records none), which
    // the save records in turn.
    UseUnitSystem(store, layout.Metric.value_or(false));
    LayoutData saved = layout;
    saved.Metric = store.MetricMode;
    ApplyLayout(store, layout);
    store.SavedCellPixels = store.CellPixels;
    FuzzCheck(store.LayoutSaved, "an opened layout is not marked saved");
    FuzzCheck(store.Heads == layout.Heads, "the heads of the layout are not the layout's heads");
    CheckAppRateShape(store);

    // Saving the opened layout writes the same file.
    const std::string copy = WriteScratchFile("layout/COPY.LYT", "");
    try {
        WriteLayoutFile(store, copy);
    } catch (const VelmoraError& e) {
        FuzzFail(std::string("an opened layout cannot be saved: ") + e.what());
    }
    FuzzCheck(LayoutFileText(ReadLayoutFile(copy)) == LayoutFileText(saved),
              "a saved layout differs from the one opened");

    if (!DetermineArea(store))
        return 0;
    CheckAppRateShape(store);
    for (int x = -1; x <= store.GridWidth + 1; ++x)
        for (int y = -1; y <= store.GridHeight + 1; ++y)
            FuzzCheck(store.AppRate(x, y) == -1 || store.AppRate(x, y) == 0, "the area pass left a rate");
    const Array2D<std::int16_t> area = store.AppRate;

    // Done: fill the field. The layout stays as it was.
    const Layout before = store.LayoutValue();
    ScriptedHost host;
    if (const std::optional<FillFailure> failure = FillField(store)) {
        ReportFillFailure(host, *failure);
        // A data-grid file that cannot be read is reported by the reader too.
        FuzzCheck(!host.messages.empty() && host.messages.size() <= 2, "a failed fill gives one message");
        const std::string& last = host.messages.back().text;
        FuzzCheck(last.starts_with("Bad file - ") || last.starts_with("Invalid data in Sprinkler: "),
                  "a failed fill gives the wrong message");
    }
    FuzzCheck(store.LayoutValue() == before, "the fill changed the layout");
    CheckAppRateShape(store);
    FuzzCheck(store.Rates.FirstLow() == store.AppRate.FirstLow() &&
                  store.Rates.FirstHigh() == store.AppRate.FirstHigh() &&
                  store.Rates.SecondLow() == store.AppRate.SecondLow() &&
                  store.Rates.SecondHigh() == store.AppRate.SecondHigh(),
              "the rates do not cover the area grid");
    for (int x = -1; x <= store.GridWidth + 1; ++x) {
        for (int y = -1; y <= store.GridHeight + 1; ++y) {
            if (area(x, y) < 0)
                FuzzCheck(store.Rates(x, y) == -1, "the fill changed a point outside the area");
            else
                FuzzCheck(store.Rates(x, y) >= 0, "the fill left an irrigated point below zero");
        }
    }
    return 0;
}
