#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/spacing_study.h"
#include "datafiles/data_grid_file.h"

class Host;

// The spacing study as one job, the same for the study window and
// `velmora-cli study`: the sprinkler read from its file and made ready, the
// ranges completed and checked, every spacing run. Each step that stops the
// study says why through the Host, in the same words for both callers, and
// gives nothing; the callers only show what it returns.

// The sprinkler of a study as its file gives it.
struct StudySource {
    std::string Path;
    bool Library = false; // a library (.PRF) file: Record names the record
    int Record = 0;
    SprinklerGrid Data; // as read; for a record, the full circle of its profile
    StudySprinkler Sprinkler;
};

// The units a study runs in: those asked for, else the test data's own.
bool StudyMetricMode(std::optional<bool> metric, const SprinklerGrid& data);

// Reads `path` (record `record` of a library file) and prepares its
// sprinkler in the units asked for, or without, in the test data's own. A file
// that cannot be read, a test the study is not for ("FILE: The spacing study is
// for full circles: …") and a catch the fill refuses are reported, and give
// nullopt.
std::optional<StudySource> LoadStudySource(Host& host, const std::string& path, int record,
                                           std::optional<bool> metric = std::nullopt);

// A range as typed: its start, and its end and step when they are given. The
// end left out is the start (a single spacing); the step left out is the can
// spacing.
struct TypedRange {
    double From = 0;
    std::optional<double> To;
    std::optional<double> Step;
};
SpacingRange CompletedRange(const TypedRange& typed, const StudySprinkler& sprinkler);

// A first range for a sprinkler just chosen: from two cans to as many cans as
// the test grid is wide (at least two), a can at a time.
SpacingRange SuggestedRange(const StudySource& source);

// What the study is asked: the pattern, the spacings along the rows and, for
// the rectangle (and for the triangle instead of its equilateral rows), the
// row spacings, the SC area in square length units (0: none).
struct StudyAsk {
    SpacingPattern Pattern = SpacingPattern::Square;
    TypedRange Spacings;
    std::optional<TypedRange> RowSpacings;
    int SCArea = 0;
};

// How the caller names its two ranges in a message: "The spacing" and "The row
// spacing" in the window, "--spacing" and "--rows" on the command line.
struct StudyRangeNames {
    std::string Spacings;
    std::string RowSpacings;
};

// Completes and checks the ranges, then runs every spacing. A range that
// cannot be studied ("The spacing never ends: its step must be above 0.") and
// a spacing whose figures leave the program's range ("Spacing 5000 x 5000: the
// cell holds more than 40000 can positions.") are reported, and give nullopt.
std::optional<std::vector<SpacingFigures>> RunStudyJob(Host& host, const StudySprinkler& sprinkler, const StudyAsk& ask,
                                                       const StudyRangeNames& names);
