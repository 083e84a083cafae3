// The analysis at the largest field: the coverage fill, the statistics and the
// scheduling coefficient on 200 × 200 divisions with heads of a 60 × 60 test
// grid, and beside the fill a bare loop that reads and adds every point the
// fill covers once, so that the fill's cost per point shows in one run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "analysis/coverage_fill.h"
#include "analysis/sched_coeff.h"
#include "analysis/sort_heads.h"
#include "analysis/uniformity_stats.h"
#include "core/host.h"
#include "core/store.h"
#include "files/atomic_file.h"

namespace {

constexpr int kField = 200;
constexpr int kTest = kBenchGridCells;
constexpr int kHeadCell = kBenchHeadCell;

// The data directory with one 60 × 60 full-circle test, written once.
const std::string& DataDir()
{
    static const std::string dir = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "velmora-bench-analysis";
        std::filesystem::create_directories(p);
        WriteFileAtomic((p / "BENCH.DT1").string(), BenchGridText());
        return p.string();
    }();
    return dir;
}

// n heads spread evenly over the field.
Store FieldWithHeads(int n)
{
    Store s;
    s.GridWidth = kField;
    s.GridHeight = kField;
    s.UnitLength = 1;
    s.DataDir = DataDir();
    ResetAppRate(s);
    for (int x = 0; x <= kField; ++x)
        for (int y = 0; y <= kField; ++y)
            s.AppRate(x, y) = 0;
    int side = static_cast<int>(std::lround(std::sqrt(n)));
    float step = static_cast<float>(kField) / static_cast<float>(side);
    s.Heads.resize(static_cast<std::size_t>(side * side));
    std::size_t k = 0;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j, ++k) {
            PlacedHead& h = s.Heads[k];
            h.X = step * (static_cast<float>(i) + 0.5f);
            h.Y = step * (static_cast<float>(j) + 0.5f);
            h.Slot = Slot::FullCircle;
            h.StartAngle = 0;
            h.EndAngle = TwoPi;
            h.DataFile = "BENCH.DT1";
        }
    }
    return s;
}

void BM_Fill(benchmark::State& state)
{
    Store s = FieldWithHeads(static_cast<int>(state.range(0)));
    SortHeads(s);
    for (auto _ : state) {
        if (FillField(s))
            state.SkipWithError("fill failed");
        benchmark::DoNotOptimize(s.Rates);
    }
    state.counters["heads"] = static_cast<double>(s.Heads.size());
}

// The points each head covers, as the fill finds them: field points whose
// data index lies in 0..DataCols across and 0..DataRows down.
struct Block {
    int c0, c1, r0, r1; // field columns and rows, half open
    int q0;             // data column of the first one
};

std::vector<Block> CoveredBlocks(const Store& s)
{
    std::vector<Block> blocks;
    for (const PlacedHead& h : s.Heads) {
        float x0 = -h.X + kHeadCell + 1;
        float y0 = -h.Y + kHeadCell + 1;
        Block b{-1, -1, -1, -1, 0};
        for (int i = 0; i <= kField; ++i) {
            float qx = std::floor(x0 + static_cast<float>(i - 1));
            if (qx >= 0 && qx <= kTest) {
                if (b.c0 < 0) {
                    b.c0 = i;
                    b.q0 = static_cast<int>(qx);
                }
                b.c1 = i + 1;
            }
            float qy = std::floor(y0 + static_cast<float>(i - 1));
            if (qy >= 0 && qy <= kTest) {
                if (b.r0 < 0)
                    b.r0 = i;
                b.r1 = i + 1;
            }
        }
        if (b.c0 >= 0 && b.r0 >= 0)
            blocks.push_back(b);
    }
    return blocks;
}

// Every covered point read and added to once: the least any fill must do.
// The value added is one per field column (a value read beside the point
// would make the timing depend on where the heap puts the two arrays).
void BM_BareLoop(benchmark::State& state)
{
    Store s = FieldWithHeads(static_cast<int>(state.range(0)));
    const std::vector<Block> blocks = CoveredBlocks(s);
    const Array2D<std::int16_t> dry = s.AppRate;
    long points = 0;
    for (auto _ : state) {
        s.AppRate = dry;
        points = 0;
        for (const Block& b : blocks) {
            for (int col = b.c0; col < b.c1; ++col) {
                std::int16_t* rate = &s.AppRate(col, b.r0);
                const auto add = static_cast<std::int16_t>((b.q0 + col - b.c0) % 7 + 1);
                const int n = b.r1 - b.r0;
                for (int i = 0; i < n; ++i)
                    rate[i] = static_cast<std::int16_t>(rate[i] + add);
                points += n;
            }
        }
        benchmark::DoNotOptimize(s.AppRate);
    }
    state.counters["points"] = static_cast<double>(points);
}

Store FilledField()
{
    Store s = FieldWithHeads(400);
    SortHeads(s);
    FillField(s);
    // A few points outside the area, as drawn polygons leave them.
    for (int x = 20; x < 60; ++x)
        for (int y = 100; y < 130; ++y)
            s.Rates(x, y) = -1;
    return s;
}

void BM_Stats(benchmark::State& state)
{
    Store s = FilledField();
    for (auto _ : state) {
        ComputeStats(s);
        benchmark::DoNotOptimize(s.DistUniformity);
    }
}

void BM_SC(benchmark::State& state)
{
    Store s = FilledField();
    ComputeStats(s);
    for (auto _ : state) {
        ComputeSC(s, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(s.SchedCoeff);
    }
}

} // namespace

BENCHMARK(BM_Fill)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SC)->Arg(100)->Arg(361)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
