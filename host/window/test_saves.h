#pragma once

#include <nlohmann/json.hpp>

#include "platform/shell.h"

namespace qs::window {

// Full-stack tests only: the save dialog waits, as a user would, until answer_save
// answers it.
platform::SaveChooser test_save_chooser();

// Answers the waiting save dialog with `path` (a string), or cancels it (null); the
// name it suggested, or null when none waited.
nlohmann::json answer_save(const nlohmann::json& path);

}  // namespace qs::window
