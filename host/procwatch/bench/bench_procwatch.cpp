// The automatic switch's cost: one cycle (list the processes, decide) on a tree of
// 300 processes and on this machine's /proc, and what that makes of one core at one
// cycle every 2 seconds.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "platform/linux/process_list.h"
#include "platform/linux/tests/proc_fixture.h"
#include "procwatch/auto_switch.h"

namespace {

using nlohmann::json;
using qs::platform::testing::ProcFixture;

constexpr double kCyclesPerMinute = 60.0 * 1000 / qs::procwatch::kAutoSwitchPeriodMs;

double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct NullSink : qs::ipc::EventSink {
  void emit(std::string_view, const json&) noexcept override {}
};

json five_profiles() {
  json profiles = json::array();
  for (int slot = 1; slot <= 5; ++slot) {
    json apps = json::array();
    for (int app = 0; app < 4; ++app) apps.push_back("game" + std::to_string(slot * 10 + app) + ".exe");
    profiles.push_back({{"id", "p" + std::to_string(slot)}, {"slot", slot}, {"apps", apps}});
  }
  return {{"autoSwitch", {{"enabled", true}, {"defaultProfileId", "p1"}}}, {"profiles", profiles}};
}

void run_cycles(benchmark::State& state, const std::string& proc_root) {
  qs::Shared shared;
  (void)shared.config.with([](json& config) { config = five_profiles(); });
  NullSink sink;
  qs::procwatch::ProcessWatch processes(std::make_unique<qs::platform::ProcessSnapshot>(proc_root));
  qs::procwatch::AutoSwitch watch(shared, sink, [](std::uint8_t) {}, processes);
  watch.cycle();  // the first decision; the measured ones change nothing
  const double cpu_start = process_cpu_seconds();
  for (auto _ : state) watch.cycle();
  const double cpu_per_cycle = (process_cpu_seconds() - cpu_start) / static_cast<double>(state.iterations());
  state.counters["cpu_us_per_cycle"] = cpu_per_cycle * 1e6;
  // CPU seconds spent per minute over the 60 seconds of that minute.
  state.counters["core_share_pct"] = cpu_per_cycle * kCyclesPerMinute / 60.0 * 100.0;
}

void BM_AutoSwitchCycle300Processes(benchmark::State& state) {
  ProcFixture proc(1'700'000'000);
  for (int pid = 1; pid <= 300; ++pid) {
    std::string argv0 = pid % 10 == 0 ? "C:\\Program Files\\Game" + std::to_string(pid) + "\\Game.EXE"
                                      : "/usr/lib/system/daemon-" + std::to_string(pid);
    proc.add_program(pid, argv0, pid);
  }
  run_cycles(state, proc.root());
}
BENCHMARK(BM_AutoSwitchCycle300Processes)->Unit(benchmark::kMicrosecond);

void BM_AutoSwitchCycleThisMachine(benchmark::State& state) { run_cycles(state, "/proc"); }
BENCHMARK(BM_AutoSwitchCycleThisMachine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
