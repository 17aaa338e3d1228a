#include "app/app.h"
#include "app/test_control.h"
#include "sim/scaled_sleeper.h"
#include "sim/settings.h"

// The application on the firmware emulator, for demos and full-stack tests.
int main(int argc, char** argv) {
  qs::sim::ScaledSleeper sleeper(qs::sim::settings().sleep_scale);
  qs::AppExtras extras;
  extras.sleeper = &sleeper;
  extras.after_setup = qs::start_test_control;
  if (qs::test_control_requested()) extras.choose_save_path = qs::test_save_chooser();
  qs::run_app(argc, argv, std::move(extras));
}
