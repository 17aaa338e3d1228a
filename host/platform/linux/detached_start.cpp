#include "platform/detached_start.h"

#include <glib.h>
#include <unistd.h>

namespace qs::platform {

std::expected<void, std::string> start_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments, std::string_view mark) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Without DO_NOT_REAP_CHILD the program is started through an intermediate child, so
  // it outlives this process; its own session keeps it away from this terminal.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL);
  gchar** env = g_environ_setenv(g_get_environ(), std::string(mark).c_str(), "1", TRUE);
  GError* error = nullptr;
  const gboolean spawned =
      g_spawn_async(nullptr, argv.data(), env, flags, [](gpointer) { ::setsid(); }, nullptr, nullptr, &error);
  g_strfreev(env);
  if (!spawned) {
    std::string text = error->message;
    g_clear_error(&error);
    return std::unexpected(text);
  }
  return {};
}

bool take_mark(std::string_view mark) {
  const std::string name(mark);
  const bool marked = g_getenv(name.c_str()) != nullptr;
  g_unsetenv(name.c_str());
  return marked;
}

}  // namespace qs::platform
