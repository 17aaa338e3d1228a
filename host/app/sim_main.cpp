#include "app/app.h"
#include "app/test_control.h"
#include "sim/scaled_sleeper.h"
#include "sim/settings.h"

// The application on the firmware emulator, for demos and full-stack tests.
int main(int argc, char** argv) {
  const auto& settings = qs::sim::settings();
  qs::sim::ScaledSleeper sleeper(settings.sleep_scale);
  qs::AppExtras extras;
  extras.sleeper = &sleeper;
  extras.after_setup = qs::start_test_control;
  extras.test_saves = qs::test_control_requested();
  if (settings.window_idle_ms) extras.window_idle_ms = *settings.window_idle_ms;
  qs::run_app(argc, argv, std::move(extras));
}
