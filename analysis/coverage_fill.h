#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/profile_record.h"
#include "core/store.h"
#include "datafiles/data_grid_file.h"
#include "datafiles/sprinkler_source.h"

// The testing laboratory's name; a head whose record's TestedBy starts with it
// (ignoring case) counts as tested by the laboratory.
inline constexpr const char* kLabName = "Z. I. R.";

// A head's grid of catch values (marker replaced) made its grid of rates, as
// the fill makes it: turned to the head's rotation, the test minutes scaled to
// the head's arc and run time, in 1/RateScale of the active rate unit
// (`lengthFactor` from LengthFactorOf). False for data the fill refuses (no
// test time, a negative or absurd catch).
bool ConvertCatchToRates(SprinklerGrid& grid, const PlacedHead& head, float lengthFactor);

// Fills Rates: the area (AppRate, every irrigated point at 0 and every other
// at -1, which the fill leaves as it is) with every head of Heads added, in
// the order of SortedHeadOrder, which also numbers the kinds; rebuilds
// HeadSummary (kind numbers, record texts), one entry per head of Heads in the
// layout's order. Outside points stay -1. Before each head the status text
// "Sprinklers Remaining: " + count goes to `progress`. Nothing is shown and no
// event runs here.
//
// Returns the failure that stopped it, if any: "Bad file - " + DataDir + "/" +
// name for a data grid without a head position, "Invalid data in Sprinkler: "
// + manufacturer, model and nozzle for any other bad head; for a head whose
// file or record could not be read the file's name and the reason instead
// ("Invalid data in Sprinkler: NOPE.PRF: File not found"), with the reader's
// error when a data-grid file could not be read; the heads added before the
// bad one stay in Rates. Each head's grid is prepared as a value; the store
// keeps only the field and HeadSummary. The field is not raised for printing
// afterwards (RaisedResolution false, ResolutionFactor 1).
// The status text before each head ("Sprinklers Remaining: n"); the caller
// shows it as it sees fit (and may let pending events run).
using FillProgress = std::function<void(const std::string&)>;
// A data-grid file that could not be read: its path and the reader's error.
struct FillReadError {
    std::string Path;
    VelmoraError Error;
};
// What stopped a fill: the reader's error, when a file could not be read,
// then the fill's own message and its message-box flags.
struct FillFailure {
    std::optional<FillReadError> ReadError;
    std::string Message;
    int Flags = MbIconExclamation;
};
std::optional<FillFailure> FillField(const Layout& layout, const ProgramOptions& options, SprinklerSource& source,
                                     const FillProgress& progress, AnalysisResult& out);
// The same on the store's layout into its results.
std::optional<FillFailure> FillField(Store& store, SprinklerSource& source, const FillProgress& progress = {});
// The same with the files of DataDir.
std::optional<FillFailure> FillField(Store& store, const FillProgress& progress = {});
// For the callers: shows a fill's failure through their host as the window
// and velmora-cli show it, the reader's message first (ReportDataGridError),
// then the fill's.
void ReportFillFailure(Host& host, const FillFailure& failure);
