#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "ipc/executor.h"

namespace qs::platform {

// Upper bound of the worker pool: device commands share one lane, so a long device
// write never holds back an update check.
inline constexpr int kMaxWorkers = 4;

// The event loop of the thread that runs it (the process's main thread) and a pool of
// at most kMaxWorkers worker threads. "failed to spawn thread" when the pool cannot be
// made. Dropping it lets queued work finish on the pool's threads without waiting for it.
std::expected<std::unique_ptr<ipc::Executor>, std::string> make_executor();

// Runs `work` on the event-loop thread: at once when called there while the loop runs,
// otherwise queued for it. Never on the calling thread otherwise, even before the loop
// starts or after it ended. Safe to call from any thread.
void run_on_event_loop(std::function<void()> work);

// Runs `work` on the event loop once `delay` has passed. Safe to call from any thread.
void run_on_event_loop_after(std::chrono::milliseconds delay, std::function<void()> work);

// Runs the event loop on the thread that made the executor until quit_event_loop;
// returns the code given there.
int run_event_loop();

// Ends run_event_loop with `code`; from any thread.
void quit_event_loop(int code);

}  // namespace qs::platform
