#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include "core/host.h"

// What the benchmarks share: a host that does nothing, so that the work
// itself is measured, and the 60 × 60 full-circle test grid they fill with.

class QuietHost : public Host {
  public:
    void Beep() override {}
    int MessageBox(const std::string&, int, const std::string&) override { return IdOk; }
    void Busy(bool) override {}
    void PumpEvents() override {}
    void SetStatus(const std::string&) override {}
};

inline constexpr int kBenchGridCells = 60;
inline constexpr int kBenchHeadCell = 30; // the 9999 marker's row and column

// The text of BENCH.DT1: a catch that peaks half way out and is dry beyond
// the radius, tested for 60 minutes over the full circle.
inline std::string BenchGridText()
{
    constexpr int n = kBenchGridCells;
    std::ostringstream out;
    out << n << "," << n << ",1\r\n1\r\nBENCH\r\n01/01/94\r\nbench grid\r\nVelmora Bench\r\n 40\r\n 2.5\r\n"
        << "60\r\nh3\r\nh4\r\nnozzle\r\n";
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (r == kBenchHeadCell && c == kBenchHeadCell) {
                out << "9999\r\n";
                continue;
            }
            const double d = std::hypot(r - kBenchHeadCell, c - kBenchHeadCell) / (n / 2 - 1);
            out << (d >= 1 ? 0.0 : std::round(90 * std::sin(3.14159 * d) + 10 * (1 - d))) << "\r\n";
        }
    }
    out << "360\r\nh5\r\nB60\r\nBench Lab\r\nnote\r\n";
    return out.str();
}
