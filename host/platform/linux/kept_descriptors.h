#pragma once

#include <cstddef>
#include <utility>

#include "core/unique_fd.h"

namespace qs::platform::kept_descriptors {

// The descriptors that process snapshots keep open between refreshes, counted for the
// whole process: together with everything else it has open they stay under half of
// its RLIMIT_NOFILE, however many processes run, so hidapi, libcurl and WebKit always
// find the other half.

// How many may be kept right now, all snapshots together: half the limit, less what
// else is open and what a refresh opens for a moment. Nothing when that cannot be told.
std::size_t allowance();
// How many are kept now.
std::size_t held();

// One kept descriptor, counted from when it is kept until it is closed: dropped,
// reset or replaced by a move.
class Kept {
 public:
  Kept() = default;
  Kept(Kept&& other) noexcept = default;
  Kept& operator=(Kept&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::move(other.fd_);
    }
    return *this;
  }
  ~Kept() { reset(); }

  // Takes `fd` over if `allowance` has room for one more; otherwise it stays with the
  // caller and false comes back.
  bool keep(UniqueFd& fd, std::size_t allowance);
  void reset();

  int get() const { return fd_.get(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }

 private:
  UniqueFd fd_;
};

}  // namespace qs::platform::kept_descriptors
