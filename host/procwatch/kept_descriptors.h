#pragma once

#include <cstddef>

namespace qs::procwatch::kept_descriptors {

// The descriptors that process snapshots keep open between refreshes, counted for the
// whole process: together with everything else it has open they stay under half of
// its RLIMIT_NOFILE, however many processes run, so hidapi, libcurl and WebKit always
// find the other half.

// How many may be kept right now, all snapshots together: half the limit, less what
// else is open and what a refresh opens for a moment. Nothing when that cannot be told.
std::size_t allowance();
// Counts one more kept descriptor if `allowance` has room for it.
bool take(std::size_t allowance);
// One kept descriptor was closed.
void give_back();
// How many are kept now.
std::size_t held();

}  // namespace qs::procwatch::kept_descriptors
