/*
 * Runs a callback once on GLib's default main loop after a delay; starting again replaces the
 * pending one, and destruction cancels it.
 */
#include "platform/loop_timer.h"

#include <glib.h>

namespace qs::platform {
namespace {

class GLibTimer final : public LoopTimer {
 public:
  ~GLibTimer() override { stop(); }

  void start(unsigned ms, std::function<void()> due) override {
    stop();
    due_ = std::move(due);
    source_ = g_timeout_add(
        ms,
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<GLibTimer*>(data);
          // Both members are cleared before the callback runs, so it may start this timer again or
          // destroy it. Nothing touches `self` afterwards.
          self->source_ = 0;
          auto run = std::move(self->due_);
          run();
          return G_SOURCE_REMOVE;
        },
        this);
  }

  void stop() override {
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
  }

 private:
  guint source_ = 0;
  std::function<void()> due_;
};

}  // namespace

std::unique_ptr<LoopTimer> make_loop_timer() { return std::make_unique<GLibTimer>(); }

}  // namespace qs::platform
