#include "app/app.h"
#include "app/test_control.h"

// The application on the firmware emulator, for demos and full-stack tests.
int main(int argc, char** argv) {
  qs::AppExtras extras;
  extras.after_setup = qs::start_test_control;
  return qs::run_app(argc, argv, std::move(extras));
}
