#pragma once

#include <cstddef>
#include <vector>

#include "core/store.h"

// Orders Heads ascending by DataFile (character codes of the
// 12-character field), then RecordNo, then arc in whole degrees, so that heads
// of one kind follow each other for the kind numbering of the fill. The new
// order stays (it is also the order of a saved layout).
void SortHeads(Store& store);
// The same order as the indexes of `heads`, the heads left as they are: the
// order the fill takes them in.
std::vector<std::size_t> SortedHeadOrder(const std::vector<PlacedHead>& heads);
