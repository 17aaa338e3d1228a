/*
 * Reads the emulator's settings from environment variables and falls back to the defaults for
 * whatever is missing or malformed. The parser gets its lookup as a parameter and collects
 * warnings instead of printing them, so it can run without touching the real environment. The
 * shared settings call it once and print the warnings to stderr.
 */
#include "sim/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qs::sim {
namespace {

void warn(std::vector<std::string>& warnings, const char* name, std::string_view value, const char* expected) {
  warnings.push_back(std::string(name) + "=\"" + std::string(value) + "\" ignored: " + expected);
}

}  // namespace

Settings parse_settings(const Lookup& lookup, std::vector<std::string>& warnings) {
  Settings s;
  if (const char* value = lookup("QUILLSPARK_SIM_SLEEP_SCALE")) {
    char* end = nullptr;
    const double scale = std::strtod(value, &end);
    // The first test catches an empty value, where end also stands at the terminator; the second
    // rejects trailing text such as 0.5x.
    if (*value != '\0' && *end == '\0' && std::isfinite(scale) && scale > 0) {
      s.sleep_scale = scale;
    } else {
      warn(warnings, "QUILLSPARK_SIM_SLEEP_SCALE", value, "expected a number above 0");
    }
  }
  // An empty value counts as unset and gives no warning.
  if (const char* value = lookup("QUILLSPARK_SIM_STATE"); value && *value) s.state_file = value;
  if (const char* value = lookup("QUILLSPARK_SIM_LINKS")) {
    const std::string_view links(value);
    if (links == "wired" || links == "dongle" || links == "both" || links == "none") {
      // Both flags are set together, so wired also turns the dongle off. An unknown word leaves
      // both defaults alone.
      s.wired = links == "wired" || links == "both";
      s.dongle = links == "dongle" || links == "both";
    } else {
      warn(warnings, "QUILLSPARK_SIM_LINKS", links, "expected wired, dongle, both or none");
    }
  }
  if (const char* value = lookup("QUILLSPARK_SIM_BATTERY")) {
    char* end = nullptr;
    const long battery = std::strtol(value, &end, 10);
    // A number too large for long comes back as the largest long, so the upper bound rejects it as
    // well.
    if (*value != '\0' && *end == '\0' && battery >= 0 && battery <= 255) {
      s.battery = static_cast<std::uint8_t>(battery);
    } else {
      warn(warnings, "QUILLSPARK_SIM_BATTERY", value, "expected an integer from 0 to 255");
    }
  }
  if (const char* value = lookup("QUILLSPARK_SIM_WINDOW_IDLE_MS")) {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    // The upper bound is one day in milliseconds.
    if (*value != '\0' && *end == '\0' && ms > 0 && ms <= 86'400'000) {
      s.window_idle_ms = static_cast<unsigned>(ms);
    } else {
      warn(warnings, "QUILLSPARK_SIM_WINDOW_IDLE_MS", value, "expected a whole number of milliseconds above 0");
    }
  }
  return s;
}

const Settings& settings() {
  // Loaded on first use and kept, so later changes to the environment have no effect and warnings
  // appear once.
  static const Settings loaded = [] {
    std::vector<std::string> warnings;
    auto s = parse_settings([](const char* name) { return std::getenv(name); }, warnings);
    for (const auto& w : warnings) std::fprintf(stderr, "quillspark-sim: %s\n", w.c_str());
    return s;
  }();
  return loaded;
}

}  // namespace qs::sim
