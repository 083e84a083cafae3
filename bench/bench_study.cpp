// The spacing study of the bundled full-circle rotor (FULL1.DT1, cans 5 ft
// apart): each of the three patterns over 100 spacings from 20 to 69.5 ft
// (most of them between cans), with and without the SC, and a rectangular
// sweep of 50 × 50 spacings from 20 to 69 ft.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/spacing_study.h"
#include "datafiles/data_grid_file.h"

namespace {

const StudySprinkler& Rotor()
{
    static const StudySprinkler sprinkler =
        PrepareStudySprinkler(ReadDataGridFile(std::string(VELMORA_SOURCE_DIR) + "/samples/data/FULL1.DT1"), false);
    return sprinkler;
}

void BM_StudyThreePatterns(benchmark::State& state)
{
    const int scArea = static_cast<int>(state.range(0));
    std::size_t spacings = 0;
    for (auto _ : state) {
        spacings = 0;
        for (SpacingPattern p : {SpacingPattern::Square, SpacingPattern::Rectangular, SpacingPattern::Triangular}) {
            StudyRequest request{p, {20, 69.5, 0.5}, std::nullopt, scArea};
            if (p == SpacingPattern::Rectangular)
                request.RowSpacings = SpacingRange{30, 30, 0};
            auto results = RunSpacingStudy(Rotor(), request);
            spacings += results.size();
            benchmark::DoNotOptimize(results.data());
        }
    }
    state.counters["spacings"] = static_cast<double>(spacings);
}

void BM_StudyRectangularSweep(benchmark::State& state)
{
    std::size_t spacings = 0;
    for (auto _ : state) {
        StudyRequest request{SpacingPattern::Rectangular, {20, 69, 1}, SpacingRange{20, 69, 1}, 0};
        auto results = RunSpacingStudy(Rotor(), request);
        spacings = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["spacings"] = static_cast<double>(spacings);
}

} // namespace

BENCHMARK(BM_StudyThreePatterns)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudyRectangularSweep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
