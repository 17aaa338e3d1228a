#include "window/idle_exit.h"

#include <algorithm>

namespace qs::window {
namespace {

// A page busy writing is asked again this often (at most), not a whole idle time later.
constexpr guint kBusyRetryMs = 2000;

}  // namespace

IdleExit::IdleExit(guint idle_ms, std::function<void(Settled)> settle, std::function<void()> leave)
    : idle_ms_(idle_ms), settle_(std::move(settle)), leave_(std::move(leave)) {}

IdleExit::~IdleExit() { disarm(); }

void IdleExit::visibility_changed(bool visible) {
  visible_ = visible;
  disarm();
  if (!visible) arm(idle_ms_);
}

void IdleExit::arm(guint ms) {
  timer_ = g_timeout_add(
      ms,
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<IdleExit*>(data);
        self->timer_ = 0;
        self->due();
        return G_SOURCE_REMOVE;
      },
      this);
}

void IdleExit::disarm() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = 0;
}

void IdleExit::due() {
  settle_([this](bool idle) {
    // Shown again while the page was asked: it stays.
    if (visible_ || timer_ != 0) return;
    if (idle) return leave_();
    arm(std::min(idle_ms_, kBusyRetryMs));
  });
}

}  // namespace qs::window
