// Drawing the grid picture and reading the irrigated area back from it, at the
// largest field (200 × 200 divisions) and 10 pixels a division: what Draw
// Sprinklers, closing an outline and every full redraw of the grid cost.

#include <cstdlib>

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "bench/offscreen_main.h"
#include "draw/area.h"
#include "draw/grid_drawing.h"
#include "draw/outline_drawing.h"
#include "draw/outline_editing.h"

namespace {

// The largest field with a few filled and unfilled outlines on it.
Store LargestField()
{
    Store store;
    store.GridWidth = 200;
    store.GridHeight = 200;
    store.CellPixels = 10;
    store.Polygons = {
        Polygon{{PointS{10, 10}, PointS{60, 10}, PointS{60, 40}, PointS{10, 40}}, PointS{10, 10}, 0},
        Polygon{{PointS{100, 20}, PointS{180, 90}, PointS{100, 90}}, PointS{100, 20}, 1},
        Polygon{{PointS{20, 120}, PointS{90, 120}, PointS{90, 190}, PointS{20, 190}}, PointS{20, 120}, 2}};
    return store;
}

void BM_GridBase(benchmark::State& state)
{
    Store store = LargestField();
    Canvas canvas;
    SizeGridPicture(store, GridViewOf(store), canvas);
    for (auto _ : state) {
        DrawGridBase(store, GridViewOf(store), canvas);
        benchmark::DoNotOptimize(canvas.Image().constBits()); // the drawing is finished
    }
}
BENCHMARK(BM_GridBase)->Unit(benchmark::kMillisecond);

void BM_AreaDetermination(benchmark::State& state)
{
    Store store = LargestField();
    Canvas canvas;
    RenderAreaPicture(store, GridViewOf(store), canvas);
    for (auto _ : state) {
        DetermineAreaFromPicture(store, canvas);
        benchmark::DoNotOptimize(store.AppRate(100, 100));
    }
}
BENCHMARK(BM_AreaDetermination)->Unit(benchmark::kMillisecond);

// Draw Sprinklers after a redraw: grid base, outlines, then the area pass.
void BM_GridBaseOutlinesAndArea(benchmark::State& state)
{
    Store store = LargestField();
    Canvas canvas;
    SizeGridPicture(store, GridViewOf(store), canvas);
    for (auto _ : state) {
        DrawGridBase(store, GridViewOf(store), canvas);
        DrawOutlines(store, GridViewOf(store), canvas);
        canvas.SetPersistent(false);
        DetermineAreaFromPicture(store, canvas);
        benchmark::DoNotOptimize(store.AppRate(100, 100));
    }
}
BENCHMARK(BM_GridBaseOutlinesAndArea)->Unit(benchmark::kMillisecond);

// Closing an outline with a click: the polygon is stored and the picture
// drawn again from the polygon list (grid base and every outline).
void BM_CloseOutline(benchmark::State& state)
{
    const Store field = LargestField();
    Canvas canvas;
    SizeGridPicture(field, GridViewOf(field), canvas);
    for (auto _ : state) {
        state.PauseTiming();
        Store store = field;
        AddOutlinePoint(store, GridViewOf(store), canvas, 150, 150, 0);
        AddOutlinePoint(store, GridViewOf(store), canvas, 190, 160, 0);
        AddOutlinePoint(store, GridViewOf(store), canvas, 170, 195, 0);
        state.ResumeTiming();
        AddOutlinePoint(store, GridViewOf(store), canvas, 150, 150, 0);
        benchmark::DoNotOptimize(canvas.Image().constBits());
    }
}
BENCHMARK(BM_CloseOutline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
