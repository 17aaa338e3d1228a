/*
 * Runs a callback once after a delay, on the thread that started the timer, whose message loop
 * must be running. Starting registers the object under the system's timer id, and the callback
 * finds it there. The map has no lock, so timers must stay on that one thread.
 */
#include "platform/loop_timer.h"

#include <windows.h>

#include <map>

namespace qs::platform {
namespace {

class WindowsTimer;

// Thread timers carry only their id: the loop thread's running timers by id.
std::map<UINT_PTR, WindowsTimer*>& running() {
  static std::map<UINT_PTR, WindowsTimer*> timers;
  return timers;
}

class WindowsTimer final : public LoopTimer {
 public:
  ~WindowsTimer() override { stop(); }

  void start(unsigned ms, std::function<void()> due) override {
    // Starting again replaces a pending callback.
    stop();
    due_ = std::move(due);
    id_ = SetTimer(nullptr, 0, ms, on_timer);
    if (id_ != 0) running()[id_] = this;
  }

  void stop() override {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    running().erase(id_);
    id_ = 0;
  }

 private:
  static void CALLBACK on_timer(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = running().find(id);
    if (found == running().end()) return;
    WindowsTimer* self = found->second;
    self->stop();
    // Moved to a local first, so the callback may restart or even destroy this timer.
    auto run = std::move(self->due_);
    run();
  }

  UINT_PTR id_ = 0;
  std::function<void()> due_;
};

}  // namespace

std::unique_ptr<LoopTimer> make_loop_timer() { return std::make_unique<WindowsTimer>(); }

}  // namespace qs::platform
