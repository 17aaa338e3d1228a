#include "window/idle_exit.h"

#include <algorithm>

namespace qs::window {
namespace {

// A page busy writing is asked again this often (at most), not a whole idle time later.
constexpr unsigned kBusyRetryMs = 2000;

}  // namespace

IdleExit::IdleExit(unsigned idle_ms, std::function<void(Settled)> settle, std::function<void()> leave)
    : idle_ms_(idle_ms), settle_(std::move(settle)), leave_(std::move(leave)) {}

IdleExit::~IdleExit() = default;

void IdleExit::visibility_changed(bool visible) {
  visible_ = visible;
  timer_->stop();
  armed_ = false;
  if (!visible) arm(idle_ms_);
}

void IdleExit::arm(unsigned ms) {
  armed_ = true;
  timer_->start(ms, [this] {
    armed_ = false;
    due();
  });
}

void IdleExit::due() {
  settle_([this](bool idle) {
    // Shown again while the page was asked: it stays.
    if (visible_ || armed_) return;
    if (idle) return leave_();
    arm(std::min(idle_ms_, kBusyRetryMs));
  });
}

}  // namespace qs::window
