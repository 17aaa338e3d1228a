/*
 * Carries one command to the running instance and prints its answer. If nobody can be reached, it
 * starts the program hidden, marked as started for a command, and asks again with a longer wait.
 * Failures end with one line on the error stream and code 1.
 */
#include "cli/cli_client.h"

#include <chrono>
#include <string>

#include "cli/cli_output.h"
#include "platform/detached_start.h"

namespace qs::cli {
namespace {

using nlohmann::json;

// Starting takes the window and its page; the socket is there well before.
constexpr auto kStartWait = std::chrono::seconds(20);

int fail(std::FILE* err, const std::string& text) {
  std::fprintf(err, "quillspark: %s\n", text.c_str());
  return 1;
}

}  // namespace

bool take_started_for_command() { return platform::take_mark(kStartedForCommandVariable); }

int run_call(const Call& call, const platform::SingleInstance& instance, const std::filesystem::path& executable,
             Lang lang, std::FILE* out, std::FILE* err) {
  // A copy, so that the language is added only to what is sent.
  json request = call.request;
  request["lang"] = lang_code(lang);
  auto reply = instance.ask(request);
  // Only an unreachable instance leads to a start; other failures are reported below without
  // asking twice.
  if (!reply && reply.error().unreachable) {
    if (auto started = platform::start_detached(executable, {"--hidden"}, kStartedForCommandVariable); !started) {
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
  // The instance did answer, but refused or failed the command; an error that is not text is
  // printed as JSON.
  if (const auto error = reply->find("error"); error != reply->end()) {
    return fail(err, error->is_string() ? error->get<std::string>() : error->dump());
  }
  const json result = reply->value("ok", json());
  // Invalid UTF-8 is replaced in the output, where the default handler would throw.
  const std::string text = call.json_output ? result.dump(2, ' ', false, json::error_handler_t::replace) + "\n"
                                            : describe_result(call.request, result, lang);
  std::fputs(text.c_str(), out);
  return 0;
}

}  // namespace qs::cli
