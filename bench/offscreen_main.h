#pragma once

#include <cstdlib>

#include <benchmark/benchmark.h>

// The main of a benchmark that draws: text needs a Qt application (App is
// QGuiApplication or QApplication), and the offscreen platform needs no display.
template <class App> int RunOffscreenBenchmarks(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
