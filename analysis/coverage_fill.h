#pragma once

#include "core/host.h"
#include "core/store.h"

// The testing laboratory's name; a head whose record's TestedBy starts with it
// (ignoring case) counts as tested by the laboratory.
inline constexpr const char* kLabName = "Z. I. R.";

// Adds every head of Heads into AppRate and rebuilds HeadSummary (kind numbers,
// record texts). The caller provides AppRate with every irrigated point at 0
// and every other point at -1; outside points never change. Per head the
// status text "Sprinklers Remaining: " + count goes to the host, and pending
// events run.
//
// Returns false on a failure, which has then been reported through the host
// ("Bad file - " + DataDir + "/" + name for a data grid without a head
// position, "Invalid data in Sprinkler: " + manufacturer, model and nozzle for
// any other bad head) and sets DialogCancelled; the heads added before the bad
// one stay in AppRate. The busy pointer is left to the caller.
bool FillField(Store& store, Host& host);
