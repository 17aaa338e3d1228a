#include "cli/cli_client.h"

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "cli/cli_output.h"

namespace qs::cli {
namespace {

using nlohmann::json;

// Starting takes the window and its page; the socket is there well before.
constexpr auto kStartWait = std::chrono::seconds(20);

std::expected<void, std::string> start_hidden(const std::filesystem::path& executable) {
  std::string program = executable.string();
  char hidden[] = "--hidden";
  char* argv[] = {program.data(), hidden, nullptr};
  // Without DO_NOT_REAP_CHILD the program is started through an intermediate child, so
  // it outlives this process; its own session keeps it away from this terminal.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL);
  gchar** env = g_environ_setenv(g_get_environ(), kStartedForCommandVariable, "1", TRUE);
  GError* error = nullptr;
  const gboolean spawned = g_spawn_async(nullptr, argv, env, flags, [](gpointer) { ::setsid(); }, nullptr, nullptr, &error);
  g_strfreev(env);
  if (!spawned) {
    std::string text = error->message;
    g_clear_error(&error);
    return std::unexpected(text);
  }
  return {};
}

int fail(std::FILE* err, const std::string& text) {
  std::fprintf(err, "quillspark: %s\n", text.c_str());
  return 1;
}

}  // namespace

bool take_started_for_command() {
  const bool marked = g_getenv(kStartedForCommandVariable) != nullptr;
  g_unsetenv(kStartedForCommandVariable);
  return marked;
}

int run_call(const Call& call, const platform::SingleInstance& instance, const std::filesystem::path& executable,
             Lang lang, std::FILE* out, std::FILE* err) {
  json request = call.request;
  request["lang"] = lang_code(lang);
  auto reply = instance.ask(request);
  if (!reply && reply.error().unreachable) {
    if (auto started = start_hidden(executable); !started) {
      return fail(err, say(lang, "Quillspark could not be started ({})", "Quillspark n'a pas pu démarrer ({})",
                           {started.error()}));
    }
    reply = instance.ask(request, {.connect_wait = kStartWait});
    if (!reply && reply.error().unreachable) {
      return fail(err, say(lang, "Quillspark did not start in time ({})", "Quillspark n'a pas démarré à temps ({})",
                           {reply.error().text}));
    }
  }
  if (!reply && reply.error().untrusted) return fail(err, reply.error().text);
  if (!reply) {
    return fail(err, say(lang, "Quillspark did not answer ({})", "Quillspark n'a pas répondu ({})",
                         {reply.error().text}));
  }
  if (const auto error = reply->find("error"); error != reply->end()) {
    return fail(err, error->is_string() ? error->get<std::string>() : error->dump());
  }
  const json result = reply->value("ok", json());
  const std::string text = call.json_output ? result.dump(2, ' ', false, json::error_handler_t::replace) + "\n"
                                            : describe_result(call.request, result, lang);
  std::fputs(text.c_str(), out);
  return 0;
}

}  // namespace qs::cli
