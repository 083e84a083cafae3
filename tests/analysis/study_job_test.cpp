/*
 * Loads spacing studies from the sample test data and runs them over ranges of spacings, with a
 * scripted host standing in for the window or the command line to collect the messages.
 * LoadStudySource turns a path, a record number and an optional choice of units into a source,
 * whose sprinkler then goes to RunStudyJob with an ask. Both report failure by an empty optional,
 * and the tests expect exactly one message on the host with it.
 */
#include "analysis/study_job.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "tests/scripted_host.h"

namespace {

const std::string kSamples = std::string(VELMORA_SOURCE_DIR) + "/samples/data";

// The units a study runs in, and what stops it, are the job's: the window and
// the command line pass what was asked and show what it reports.
TEST(StudyJob, LoadsInTheUnitsAskedOrTheTestDataOwn)
{
    // Record 0 stands for a data-grid file, a number above 0 for a record of a library. An empty
    // metric leaves the units to the data: FULL1.DT1 then loads in English units, while true loads
    // the same file as metric.
    struct Case {
        const char* name;
        std::string file;
        int record;
        std::optional<bool> metric;
        bool metricMode;
    };
    const Case cases[] = {
        {"English grid", "FULL1.DT1", 0, std::nullopt, false},
        {"metric grid", "FULL5.DT5", 0, std::nullopt, true},
        {"English grid asked metric", "FULL1.DT1", 0, true, true},
        {"library record", "SAMPLE.PRF", 4, std::nullopt, false},
        {"library record asked metric", "SAMPLE.PRF", 4, true, true},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        const std::optional<StudySource> source = LoadStudySource(host, kSamples + "/" + c.file, c.record, c.metric);
        // ASSERT leaves the whole test, because the checks below dereference the optional; the
        // cases after a failed one do not run.
        ASSERT_TRUE(source.has_value()) << c.name << ": " << host.LastMessage();
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_EQ(source->Sprinkler.MetricMode, c.metricMode) << c.name;
        EXPECT_EQ(source->Library, c.record != 0) << c.name;
        EXPECT_EQ(source->Record, c.record) << c.name;
        EXPECT_GT(source->Sprinkler.CanSpacing, 0) << c.name;
    }
}

TEST(StudyJob, SaysWhatStopsTheLoad)
{
    // Nothing is written to this directory, so NONE.DT1 cannot exist in it.
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        int record;
        std::optional<bool> metric;
        std::string says;
    };
    const Case cases[] = {
        {"part circle", kSamples + "/ARC270.DTM", 0, std::nullopt,
         kSamples + "/ARC270.DTM: The spacing study is for full circles: this test covers 270 degrees."},
        {"strip", kSamples + "/FSTRIP.DT1", 0, std::nullopt,
         kSamples + "/FSTRIP.DT1: The spacing study is for full circles: this test wets a strip."},
        {"missing grid", dir.File("NONE.DT1"), 0, std::nullopt, dir.File("NONE.DT1") + ": File not found"},
        {"missing record", kSamples + "/SAMPLE.PRF", 99, std::nullopt, kSamples + "/SAMPLE.PRF: Bad record number"},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        EXPECT_FALSE(LoadStudySource(host, c.path, c.record, c.metric).has_value()) << c.name;
        // The host is new for each case, so a failure reported twice would show in this count, and
        // the last message is read only once there is one.
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.LastMessage(), c.says) << c.name;
    }
}

TEST(StudyJob, CompletesChecksAndRunsTheRanges)
{
    ScriptedHost host;
    const std::optional<StudySource> source = LoadStudySource(host, kSamples + "/FULL1.DT1", 0);
    ASSERT_TRUE(source.has_value()) << host.LastMessage();
    const StudySprinkler& rotor = source->Sprinkler;
    const double can = rotor.CanSpacing;
    // The names become the subject of the messages: "The spacing" gives "The spacing never ends",
    // while "--spacing" in the cases below gives "--spacing never ends".
    const StudyRangeNames names{"The spacing", "The row spacing"};

    // A range left without a step goes a can at a time; without an end it is one spacing.
    StudyAsk ask;
    // With the step left out, the spacings are 2, 3, 4 and 5 cans, both ends included: four
    // results, the last at 5 cans.
    ask.Spacings = TypedRange{2 * can, 5 * can, std::nullopt};
    std::optional<std::vector<SpacingFigures>> results = RunStudyJob(host, rotor, ask, names);
    ASSERT_TRUE(results.has_value()) << host.LastMessage();
    ASSERT_EQ(results->size(), 4u);
    EXPECT_FLOAT_EQ(results->back().Spacing, static_cast<float>(5 * can));
    // The ask keeps its four spacings. The row range has neither end nor step and adds a single
    // value, 3 cans, so four by one gives four results again.
    ask.Pattern = SpacingPattern::Rectangular;
    ask.RowSpacings = TypedRange{3 * can, std::nullopt, std::nullopt};
    results = RunStudyJob(host, rotor, ask, names);
    ASSERT_TRUE(results.has_value()) << host.LastMessage();
    ASSERT_EQ(results->size(), 4u);
    EXPECT_FLOAT_EQ(results->front().RowSpacing, static_cast<float>(3 * can));
    EXPECT_TRUE(host.messages.empty());
    // Depth 0 means that each busy state the job entered was also left.
    EXPECT_EQ(host.busyDepth, 0);

    struct Case {
        const char* name;
        StudyAsk ask;
        StudyRangeNames names;
        std::string says;
    };
    // A step of 0 from 20 never reaches 60, so the range must be refused before it is walked. The
    // limit of 40000 positions is 200 × 200, which a square of 5000 passes at any can spacing
    // under 25.
    const Case cases[] = {
        {"endless in the window",
         {SpacingPattern::Square, {20, 60, 0}, std::nullopt, 0},
         names,
         "The spacing never ends: its step must be above 0."},
        {"endless on the command line",
         {SpacingPattern::Square, {20, 60, 0}, std::nullopt, 0},
         {"--spacing", "--rows"},
         "--spacing never ends: its step must be above 0."},
        {"rows below 0",
         {SpacingPattern::Rectangular, {20, std::nullopt, std::nullopt}, TypedRange{-5, std::nullopt, std::nullopt}, 0},
         names,
         "The row spacing must be above 0."},
        {"a cell too large",
         {SpacingPattern::Square, {5000, std::nullopt, std::nullopt}, std::nullopt, 0},
         names,
         "Spacing 5000 x 5000: the cell holds more than 40000 can positions."},
    };
    for (const Case& c : cases) {
        ScriptedHost failing;
        EXPECT_FALSE(RunStudyJob(failing, rotor, c.ask, c.names).has_value()) << c.name;
        ASSERT_EQ(failing.messages.size(), 1u) << c.name;
        EXPECT_EQ(failing.LastMessage(), c.says) << c.name;
        // The way out through a failure must end the busy state as well, or the host would stay
        // busy after the message.
        EXPECT_EQ(failing.busyDepth, 0) << c.name;
    }
}

} // namespace
