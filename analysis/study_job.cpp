/*
 * Carries a study in two stages: a path becomes a prepared sprinkler, then that sprinkler and the
 * typed ranges become figures for each spacing. The prepared sprinkler links the stages, since its
 * can spacing fills in a step left untyped. Ranges are completed before they are checked, and
 * checked before anything is computed.
 */
#include "analysis/study_job.h"

#include <algorithm>
#include <exception>

#include "core/errors.h"
#include "core/host.h"
#include "datafiles/library_file.h"
#include "datafiles/profile_prep.h"

bool StudyMetricMode(std::optional<bool> metric, const SprinklerGrid& data)
{
    return metric.value_or(!IsEnglishData(data));
}

std::optional<StudySource> LoadStudySource(Host& host, const std::string& path, int record, std::optional<bool> metric)
{
    StudySource source;
    source.Path = path;
    source.Library = IsLibraryFileName(path);
    source.Record = source.Library ? record : 0;
    try {
        if (source.Library) {
            const ProfileRecord profile = ReadLibraryRecord(path, record);
            // The units are needed to build the grid, so they come from the profile here; a grid
            // file is read first and asked afterwards.
            source.Data = StudyGridOfRecord(profile, metric.value_or(!IsEnglishProfile(profile)));
        } else {
            std::optional<SprinklerGrid> data = ReadDataGrid(host, path);
            if (!data)
                return std::nullopt;
            source.Data = std::move(*data);
        }
        const bool metricMode = StudyMetricMode(metric, source.Data);
        // Asked before preparing, which raises for the same data, so that the user gets the
        // sentence naming the fault.
        const std::string refusal = StudyRefusal(source.Data, metricMode);
        if (!refusal.empty()) {
            ReportMessage(host, path + ": " + refusal);
            return std::nullopt;
        }
        source.Sprinkler = PrepareStudySprinkler(source.Data, metricMode);
    } catch (...) {
        ReportCurrentError(host, path);
        return std::nullopt;
    }
    return source;
}

SpacingRange CompletedRange(const TypedRange& typed, const StudySprinkler& sprinkler)
{
    // With cans 2.5 apart, a lone 5 becomes 5 to 5 by 2.5: one spacing.
    return SpacingRange{typed.From, typed.To.value_or(typed.From),
                        typed.Step.value_or(static_cast<double>(sprinkler.CanSpacing))};
}

SpacingRange SuggestedRange(const StudySource& source)
{
    const double can = source.Sprinkler.CanSpacing;
    // Cans 5 apart in 12 columns give 10 to 60 by 5. The floor of 2 keeps To from falling below
    // From on a one-column grid.
    return SpacingRange{2 * can, std::max(2, static_cast<int>(source.Data.DataCols)) * can, can};
}

std::optional<std::vector<SpacingFigures>> RunStudyJob(Host& host, const StudySprinkler& sprinkler, const StudyAsk& ask,
                                                       const StudyRangeNames& names)
{
    StudyRequest request;
    request.Pattern = ask.Pattern;
    request.SCArea = ask.SCArea;
    request.Spacings = CompletedRange(ask.Spacings, sprinkler);
    if (ask.RowSpacings)
        request.RowSpacings = CompletedRange(*ask.RowSpacings, sprinkler);
    for (const auto& [range, what] : {std::pair{std::optional(request.Spacings), &names.Spacings},
                                      std::pair{request.RowSpacings, &names.RowSpacings}}) {
        if (!range)
            continue;
        const std::string wrong = RangeRefusal(*range, *what);
        if (!wrong.empty()) {
            ReportMessage(host, wrong);
            return std::nullopt;
        }
    }
    BusyGuard busy(host);
    try {
        // One spacing that raises discards the figures of those before it.
        return RunSpacingStudy(sprinkler, request);
    } catch (const VelmoraError& e) {
        // The spacing and what went wrong there, as a sentence.
        ReportMessage(host, e.Detail() + ".");
    }
    return std::nullopt;
}
