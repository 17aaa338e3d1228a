#pragma once

#include <unistd.h>

#include <utility>

namespace qs {

// An open file descriptor, closed when dropped.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  // Closes now, so that a late write error reported by close() is seen.
  int close() { return ::close(release()); }

 private:
  int fd_;
};

}  // namespace qs
