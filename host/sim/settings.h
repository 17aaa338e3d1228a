#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qs::sim {

// How quillspark-sim runs, from the environment:
//   QUILLSPARK_SIM_SLEEP_SCALE  factor applied to every wait (default 1; e.g. 0.01)
//   QUILLSPARK_SIM_STATE        file the mouse memory starts from and is saved to
//   QUILLSPARK_SIM_LINKS        wired (default), dongle, both or none
//   QUILLSPARK_SIM_BATTERY      battery byte, 0 to 255 (default 60)
//   QUILLSPARK_SIM_WINDOW_IDLE_MS  how long the window stays hidden before its process
//                               ends (default: the build's)
struct Settings {
  double sleep_scale = 1.0;
  std::optional<std::string> state_file;
  bool wired = true;
  bool dongle = false;
  std::uint8_t battery = 60;
  std::optional<unsigned> window_idle_ms;
};

using Lookup = std::function<const char*(const char* name)>;

// An unusable value keeps its default and adds a warning naming the variable.
Settings parse_settings(const Lookup& lookup, std::vector<std::string>& warnings);

// Read once from the environment, warnings printed on stderr.
const Settings& settings();

}  // namespace qs::sim
