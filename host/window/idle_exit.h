#pragma once

#include <glib.h>

#include <functional>

namespace qs::window {

// Ends the window process once its window has stayed hidden for `idle_ms` and the page
// has nothing left to save or to write to the mouse: the resident starts a fresh one
// when the window is wanted again. A page still busy is asked again a little later.
class IdleExit {
 public:
  using Settled = std::function<void(bool)>;
  // `settle` asks the page to save what it holds and answers whether it is idle; `leave`
  // ends the process.
  IdleExit(guint idle_ms, std::function<void(Settled)> settle, std::function<void()> leave);
  ~IdleExit();
  IdleExit(const IdleExit&) = delete;
  IdleExit& operator=(const IdleExit&) = delete;

  void visibility_changed(bool visible);

 private:
  void arm(guint ms);
  void disarm();
  void due();

  guint idle_ms_;
  std::function<void(Settled)> settle_;
  std::function<void()> leave_;
  guint timer_ = 0;
  bool visible_ = false;
};

}  // namespace qs::window
