/*
 * Polls the shared process listing from a detached thread and reports when the maker's program is
 * in it. No earlier result is remembered, so `seen` is called again on each look that finds the
 * program still running.
 */
#include "procwatch/maker_program_watch.h"

#include <exception>

#include "core/detached_thread.h"
#include "procwatch/maker_program.h"

namespace qs::procwatch {

MakerProgramWatch::MakerProgramWatch(ProcessWatch& watch, std::function<bool()> window_running,
                                     std::function<void()> seen)
    : watch_(watch), window_running_(std::move(window_running)), seen_(std::move(seen)) {}

void MakerProgramWatch::cycle() {
  // Asked before the refresh, so a look that is skipped costs no process listing.
  if (window_running_()) return;
  // The watch's lock is released before `seen_` runs, so the callback may use the watch itself
  // without a deadlock.
  if (watch_.refreshed(maker_program_running)) seen_();
}

void MakerProgramWatch::run(Sleeper& sleeper) {
  for (;;) {
    sleeper.sleep_ms(kMakerProgramCheckMs);
    try {
      cycle();
    } catch (const std::exception&) {
      // A failed look (out of memory, say) is skipped; the next one starts afresh.
    }
  }
}

std::expected<void, std::string> start_maker_program_watch(Sleeper& sleeper, std::shared_ptr<ProcessWatch> watch,
                                                           std::function<bool()> window_running,
                                                           std::function<void()> seen) {
  // The sleeper is held by reference and must outlive the thread.
  return spawn_detached([&sleeper, watch = std::move(watch), window_running = std::move(window_running),
                         seen = std::move(seen)] {
    MakerProgramWatch maker(*watch, window_running, seen);
    maker.run(sleeper);
  });
}

}  // namespace qs::procwatch
