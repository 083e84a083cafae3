// Done at the largest field: 200 × 200 divisions, 400 heads of a 60 × 60 test
// grid. The window's Done (the analysis job on the window's picture, the
// results picture and the view brought up to date) beside the same layout's
// analysis as velmora-cli analyze runs it (the area read back from a picture
// drawn offscreen, the fill, the statistics and the results picture); then in
// the results view the rate under the pointer and a zoom step.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/offscreen_main.h"
#include "core/host.h"
#include "core/store.h"
#include "datafiles/layout_file.h"
#include "datafiles/settings_file.h"
#include "draw/analysis_job.h"
#include "files/atomic_file.h"
#include "layoutwin/grid_frm.h"
#include "layoutwin/grid_editing.h"
#include "layoutwin/grid_picture_view.h"
#include "tests/scripted_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kField = 200;
constexpr int kHeadsAcross = 20;

// The settings of `dir`: the full-circle slot lists the test grid, selected.
std::string Settings(const std::string& dir, bool withHead)
{
    std::string text =
        "[Velmora settings]\r\n0\r\n\"" + dir.substr(0, 2) + "\"\r\n\"" + dir + "\"\r\nArial\r\n10\r\n1\r\n";
    for (int k = 0; k < 6; ++k)
        text += withHead && k == 3 ? "1,0\r\nBench full circle\r\n\"BENCH.DT1\"\r\n0\r\n" : "0,-1\r\n";
    return text + "0,-1,15\r\n";
}

struct BenchFiles {
    std::string program, data, layout;
};

// Written once: the program directory, the data directory and the layout in it.
const BenchFiles& Files()
{
    static const BenchFiles files = [] {
        const fs::path root = fs::temp_directory_path() / "velmora-bench-done";
        fs::remove_all(root);
        BenchFiles f{(root / "program").string(), (root / "data").string(), (root / "data" / "LARGEST.LYT").string()};
        fs::create_directories(f.program);
        fs::create_directories(f.data);
        WriteFileAtomic(f.data + "/BENCH.DT1", BenchGridText());
        WriteFileAtomic(f.data + "/VELMORA.INI", Settings(f.data, true));
        WriteFileAtomic(f.program + "/VELMORA.INI", Settings(f.program, false));

        LayoutData layout;
        layout.GridWidth = kField;
        layout.GridHeight = kField;
        layout.CellPixels = 10;
        layout.Polygons = {Polygon{{PointS{10, 10}, PointS{60, 10}, PointS{60, 40}, PointS{10, 40}}, PointS{10, 10}, 0},
                           Polygon{{PointS{100, 20}, PointS{180, 90}, PointS{100, 90}}, PointS{100, 20}, 1}};
        const float step = static_cast<float>(kField) / kHeadsAcross;
        for (int i = 0; i < kHeadsAcross; ++i) {
            for (int j = 0; j < kHeadsAcross; ++j) {
                PlacedHead h;
                h.X = step * (static_cast<float>(i) + 0.5f);
                h.Y = step * (static_cast<float>(j) + 0.5f);
                h.Slot = Slot::FullCircle;
                h.EndAngle = TwoPi;
                h.DataFile = "BENCH.DT1";
                h.Radius = 29;
                h.RunPercent = 100;
                layout.Heads.push_back(h);
            }
        }
        layout.HeadsMode = true;
        WriteFileAtomic(f.layout, LayoutFileText(layout));
        return f;
    }();
    return files;
}

// Done in the window, from the layout opened in heads mode.
void BM_DoneInWindow(benchmark::State& state)
{
    const BenchFiles& f = Files();
    Store store;
    ScriptedHost host;
    Grid_Frm window(store, host, host, QString::fromStdString(f.program));
    window.StartUp();
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 768);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        if (!window.OpenLayoutFile(f.layout) || window.State().Mode != WindowMode::Heads)
            state.SkipWithError("the layout did not open in heads mode");
        host.statusTexts.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        window.RunAnalysis();
        QCoreApplication::processEvents(); // the view painted
        if (window.State().Mode != WindowMode::Results ||
            static_cast<int>(store.Heads.size()) != kHeadsAcross * kHeadsAcross)
            state.SkipWithError("Done failed");
    }
}
BENCHMARK(BM_DoneInWindow)->Unit(benchmark::kMillisecond);

// The same layout as velmora-cli analyze runs it, with its results picture.
void BM_CommandLineAnalysis(benchmark::State& state)
{
    const BenchFiles& f = Files();
    QuietHost host;
    const LayoutData layout = ReadLayoutFile(f.layout);
    const SettingsData settings = ReadSettingsFile(f.data);
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        ApplyDataDirSettings(store, settings, f.data);
        ApplyLayout(store, layout);
        store.SavedCellPixels = store.CellPixels;
        Canvas picture;
        state.ResumeTiming();

        AnalysisRequest request;
        request.ResultsPicture = &picture;
        const AnalysisJobResult result = RunAnalysisJob(store, host, request);
        if (!result.Filled)
            state.SkipWithError("the analysis failed");
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
}
BENCHMARK(BM_CommandLineAnalysis)->Unit(benchmark::kMillisecond);

// The results view of the largest field, after Done, in a window of 1024 × 768.
struct ResultsWindow {
    Store store;
    ScriptedHost host;
    Grid_Frm window;
    ResultsWindow() : window(store, host, host, QString::fromStdString(Files().program))
    {
        window.StartUp();
        window.setWindowState(Qt::WindowNoState);
        window.resize(1024, 768);
        window.show();
        if (window.OpenLayoutFile(Files().layout))
            window.RunAnalysis();
        QCoreApplication::processEvents();
    }
    bool Ready() { return window.State().Mode == WindowMode::Results; }
};

// The rate under the pointer: a move to the next grid point, the box over the
// picture and the reading, painted.
void BM_PointerReadout(benchmark::State& state)
{
    ResultsWindow w;
    if (!w.Ready())
        state.SkipWithError("Done failed");
    int n = 0;
    for (auto _ : state) {
        const float x = 20.5f + static_cast<float>(n % 150);
        const float y = 30.5f + static_cast<float>((n / 150) % 150);
        w.window.Editing().GridMouseMove(x, y);
        QCoreApplication::processEvents(); // the box and the reading painted
        ++n;
    }
}
BENCHMARK(BM_PointerReadout)->Unit(benchmark::kMillisecond);

// One zoom step of the results picture (1 to 2 and back, a step each
// iteration), the view arranged and painted.
void BM_ZoomStep(benchmark::State& state)
{
    ResultsWindow w;
    if (!w.Ready())
        state.SkipWithError("Done failed");
    for (auto _ : state) {
        if (w.window.State().Zoom == 1)
            w.window.View().ZoomIn();
        else
            w.window.View().ZoomOut();
        QCoreApplication::processEvents(); // the picture painted at its new size
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

// Beside it: the same view painted again whole at actual size, what any full
// repaint of the window costs.
void BM_FullRepaint(benchmark::State& state)
{
    ResultsWindow w;
    if (!w.Ready())
        state.SkipWithError("Done failed");
    for (auto _ : state) {
        w.window.update();
        w.window.findChild<QWidget*>("Pic_Grid_Drawing")->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QApplication>(argc, argv);
}
