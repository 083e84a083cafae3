#pragma once

#include "analysis/sched_coeff.h"

// The figures of the results view and the reports.
struct AnalysisFigures {
    float DistUniformity = 0;
    float DistUniformityLH = 0; // low half: the mean of the lowest ⌊n / 2⌋ over the mean
    float ChristiansenCU = 0;
    float MinRate = 0;
    float MeanRate = 0;
    float MaxRate = 0;
    long CountedPoints = 0; // the points the statistics count
    int Heads = 0;
    int Kinds = 0; // sprinkler kinds among the heads
};
