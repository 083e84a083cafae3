#pragma once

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
// layout's order. Outside points stay -1. Per head the
// status text "Sprinklers Remaining: " + count goes to the host, and pending
// events run.
//
// Returns false on a failure, which has then been reported through the host
// ("Bad file - " + DataDir + "/" + name for a data grid without a head
// position, "Invalid data in Sprinkler: " + manufacturer, model and nozzle for
// any other bad head, after the reader's own message when a data-grid file
// could not be read); the heads added before the bad one stay in Rates. The busy pointer is left to the caller. Each
// head's grid is prepared as a value; the store keeps only the field and HeadSummary. The field is not raised for
// printing afterwards (RaisedResolution false, ResolutionFactor 1).
bool FillField(Store& store, Host& host, SprinklerSource& source);
// The same with the files of DataDir.
bool FillField(Store& store, Host& host);
