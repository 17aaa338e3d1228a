// How close the device operations come to the pacing their sleeps set, with the
// emulated mouse acknowledging at once and real sleeps. Each case reports `ratio`:
// measured time over its pacing floor (aim: at most 1.03).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "mouse/discovery.h"
#include "mouse/operations.h"
#include "mouse/status.h"
#include "sim/emulator.h"
#include "sim/factory.h"

namespace qs::mouse {
namespace {

constexpr int kRepetitions = 3;

// Runs `op` once per iteration against a freshly plugged, already opened mouse.
void measure(benchmark::State& state, double floor_seconds,
             const std::function<bool(DeviceSlot&, Sleeper&)>& op) {
  sim::reset();
  sim::plug(sim::Link::wired);
  DeviceSlot slot;
  if (auto opened = open_mouse()) {
    slot = std::move(*opened);
  } else {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  RealSleeper sleeper;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = op(slot, sleeper);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError("the operation failed");
  }
  state.counters["ratio"] = total / static_cast<double>(state.iterations()) / floor_seconds;
}

void table_read(benchmark::State& state) {
  measure(state, 0.9, [](DeviceSlot& slot, Sleeper& sleeper) {
    Transport wire(*slot, sleeper, read_budget(kButtonTableSize));
    return read_button_table(wire, 0).has_value();
  });
}

void table_write(benchmark::State& state) {
  const auto table = sim::factory_memory().tables[0];
  measure(state, 2.1, [&](DeviceSlot& slot, Sleeper& sleeper) {
    Transport wire(*slot, sleeper, write_budget(kButtonTableSize));
    return write_button_table(wire, 0, table, {}).has_value();
  });
}

void macro_write(benchmark::State& state) {
  const auto macro = sim::factory_memory().slots.at({0, 15});
  measure(state, 17.64, [&](DeviceSlot& slot, Sleeper& sleeper) {
    Transport wire(*slot, sleeper, write_budget(kMacroStructSize));
    return write_macro_slot(wire, 0, 15, macro, {}).has_value();
  });
}

void status_probe(benchmark::State& state) {
  measure(state, 0.09,
          [](DeviceSlot& slot, Sleeper& sleeper) { return probe_status(slot, sleeper).has_value(); });
}

#define PACED(fn)                     \
  BENCHMARK(fn)                       \
      ->Iterations(1)                 \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)    \
      ->UseRealTime()                 \
      ->Unit(benchmark::kMillisecond)

PACED(table_read);
PACED(table_write);
PACED(macro_write);
PACED(status_probe);

}  // namespace
}  // namespace qs::mouse

BENCHMARK_MAIN();
