#pragma once

#include <functional>
#include <memory>

#include "platform/loop_timer.h"

namespace qs::window {

// The settle step of the page: what it holds saved, and whether the mouse has nothing
// left to receive. A page still booting is busy; one that cannot answer holds nothing.
inline constexpr const char* kSettleScript =
    "const cli = window.__quillsparkCli; return cli ? await cli.settle() : false;";

// Ends the window process once its window has stayed hidden for `idle_ms` and the page
// has nothing left to save or to write to the mouse: the resident starts a fresh one
// when the window is wanted again. A page still busy is asked again a little later.
class IdleExit {
 public:
  using Settled = std::function<void(bool)>;
  // `settle` asks the page to save what it holds and answers whether it is idle; `leave`
  // ends the process.
  IdleExit(unsigned idle_ms, std::function<void(Settled)> settle, std::function<void()> leave);
  ~IdleExit();
  IdleExit(const IdleExit&) = delete;
  IdleExit& operator=(const IdleExit&) = delete;

  void visibility_changed(bool visible);

 private:
  void arm(unsigned ms);
  void due();

  unsigned idle_ms_;
  std::function<void(Settled)> settle_;
  std::function<void()> leave_;
  std::unique_ptr<platform::LoopTimer> timer_ = platform::make_loop_timer();
  bool armed_ = false;
  bool visible_ = false;
};

}  // namespace qs::window
