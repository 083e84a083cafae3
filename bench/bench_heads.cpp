// Placing heads at the largest field (200 × 200 divisions at 10 pixels): the
// preview that every mouse move redraws, a fill across and down of 400
// heads with their drawing, and what the undo history adds to a press.

#include <cstdlib>

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "bench/offscreen_main.h"
#include "draw/grid_drawing.h"
#include "draw/head_drawing.h"
#include "editing/layout_edit.h"
#include "editing/placement.h"

namespace {

// The largest field, irrigated everywhere, every slot holding a sprinkler of
// radius 10 (a quarter slot turned by 30°).
Store LargestField()
{
    Store store;
    store.GridWidth = 200;
    store.GridHeight = 200;
    store.CellPixels = 10;
    store.AppRate.Resize(-1, 201, -1, 201, std::int16_t{-1});
    for (int i = 0; i <= 200; ++i)
        for (int j = 0; j <= 200; ++j)
            store.AppRate(i, j) = 0;
    store.ListEntries.Resize(0, 5, 0, 0);
    for (SlotInfo& slot : store.Slots) {
        slot.Radius = 10;
        slot.ListIndexField = 0;
    }
    store.Slots[0].StartAngle = -ThreeHalvesPi;
    store.Slots[0].EndAngle = -TwoPi;
    store.Slots[0].SlotTurn = 30;
    store.Slots[3].EndAngle = TwoPi;
    return store;
}

// One mouse move: the last preview erased, the new one drawn, and the changed
// pixels painted from both layers, as the grid widget paints them.
void BM_MouseMovePreview(benchmark::State& state)
{
    Store store = LargestField();
    Canvas canvas;
    const GridView view = GridViewOf(store);
    SizeGridPicture(store, view, canvas);
    DrawGridBase(store, view, canvas);
    canvas.SetPersistent(false);
    QImage screen(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
    QRegion changed;
    canvas.SetChangeListener([&](const QRect& r) { changed += r; });
    float x = 20;
    for (auto _ : state) {
        changed = QRegion();
        x = x >= 180 ? 20 : x + 1;
        DrawHeadPreview(store, view, canvas, Slot::QuarterCircle, x, 100);
        const QImage& image = canvas.Image();
        const QImage& overlay = canvas.Overlay();
        QPainter painter(&screen);
        for (const QRect& r : changed) {
            painter.drawImage(r, image, r);
            painter.drawImage(r, overlay, r);
        }
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_MouseMovePreview)->Unit(benchmark::kMillisecond);

// Fill Across and Down from the corner, 10 divisions apart: 400 heads placed
// and drawn into the picture.
void BM_FillAcrossAndDown400(benchmark::State& state)
{
    Store store = LargestField();
    Canvas canvas;
    const GridView view = GridViewOf(store);
    SizeGridPicture(store, view, canvas);
    DrawGridBase(store, view, canvas);
    canvas.SetPersistent(false);
    for (auto _ : state) {
        state.PauseTiming();
        store.Heads.clear();
        HeadEditing editing;
        editing.FillAcrossStep = 10;
        editing.FillDownStep = 10;
        float x = 0, y = 0;
        PlaceHeadAt(store, editing, Slot::FullCircle, 1, x, y);
        state.ResumeTiming();
        FillAcrossAndDown(store, editing, [&](float& px, float& py) {
            if (PlaceHeadAt(store, editing, Slot::FullCircle, 1, px, py) == HeadPress::Placed)
                DrawPlacedHead(store, view, canvas, store.Heads.back());
        });
        benchmark::DoNotOptimize(canvas.Image().constBits());
        if (store.Heads.size() != 400)
            state.SkipWithError("the fill did not place 400 heads");
    }
}
BENCHMARK(BM_FillAcrossAndDown400)->Unit(benchmark::kMillisecond);

// One press as a step of the undo history beside 400 heads: the layout
// captured before it, the edit kept after it, then undone and redone.
void BM_PressAsHistoryStep(benchmark::State& state)
{
    Store store = LargestField();
    HeadEditing editing;
    for (int k = 0; k < 400; ++k) {
        float x = static_cast<float>(k % 20) * 10, y = static_cast<float>(k / 20) * 10;
        PlaceHeadAt(store, editing, Slot::FullCircle, 1, x, y);
    }
    for (auto _ : state) {
        const LayoutState before = CaptureLayout(store);
        float x = 105, y = 105;
        PlaceHeadAt(store, editing, Slot::FullCircle, 1, x, y);
        const LayoutEdit edit = DiffLayout(before, store);
        RevertEdit(store, edit);
        ApplyEdit(store, edit);
        RevertEdit(store, edit);
        benchmark::DoNotOptimize(store.Heads.size());
    }
    if (store.Heads.size() != 400)
        state.SkipWithError("the step was not taken back");
}
BENCHMARK(BM_PressAsHistoryStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
