/*
 * Turns the command line into a JSON request for the running instance, or into a usage error in
 * the caller's language. Arguments are first sorted into options and positional words; the first
 * word names the command and the rest are its operands. For example "--json profile 3" becomes
 * {"cmd": "profile", "slot": 3} with JSON output on. Nothing is sent from here, and files named by
 * a command are not opened.
 */
#include "cli/cli_args.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "cli/cli_path.h"
#include "core/utf8_path.h"

namespace qs::cli {
namespace {

using nlohmann::json;
using Parsed = std::expected<std::optional<Call>, std::string>;

bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::expected<json, std::string> profile_request(std::string_view which, Lang lang) {
  // Digits alone always mean a slot, so a profile named "12" cannot be selected by name; "12b" is
  // sent as a name.
  if (!all_digits(which)) return json{{"cmd", "profile"}, {"name", which}};
  int slot = 0;
  const auto [end, error] = std::from_chars(which.data(), which.data() + which.size(), slot);
  // A number too large for int fails in from_chars and gets the same message as 0 or 6.
  if (error != std::errc() || end != which.data() + which.size() || slot < kFirstSlot || slot > kLastSlot) {
    return std::unexpected(say(lang, "there is no profile slot {}: slots are numbered 1 to 5",
                               "il n'y a pas d'emplacement de profil {} : ils sont numérotés de 1 à 5", {which}));
  }
  return json{{"cmd", "profile"}, {"slot", slot}};
}

std::expected<json, std::string> file_request(std::string_view command, std::string_view file,
                                              const std::filesystem::path& cwd) {
  std::filesystem::path path = path_from_utf8(file);
  if (path.is_relative()) path = cwd / path;
  json request{{"cmd", command}};
  // Normalised as text, without reading the disk: "../a.json" from /home/x becomes /home/a.json.
  put_path(request, utf8_text(path.lexically_normal()));
  return request;
}

std::expected<json, std::string> request_for(std::string_view command, std::span<const std::string_view> operands,
                                             Lang lang, const std::filesystem::path& cwd) {
  // Returns the error text when the operand count is wrong, nothing when it is right. The two
  // texts serve the case of too few operands.
  const auto needs = [&](std::size_t count, std::string_view english, std::string_view french)
      -> std::optional<std::string> {
    if (operands.size() < count) return say(lang, english, french, {command});
    if (operands.size() > count) {
      return say(lang, "too many arguments for {}", "trop d'arguments pour {}", {command});
    }
    return std::nullopt;
  };
  if (command == "status" || command == "show") {
    // The empty texts are never shown, as there cannot be fewer than zero operands.
    if (auto wrong = needs(0, "", "")) return std::unexpected(*wrong);
    return json{{"cmd", command}};
  }
  if (command == "profile") {
    if (auto wrong = needs(1, "{} needs a slot (1 to 5) or a profile name",
                           "{} attend un emplacement (1 à 5) ou un nom de profil")) {
      return std::unexpected(*wrong);
    }
    return profile_request(operands[0], lang);
  }
  if (command == "auto") {
    if (auto wrong = needs(1, "{} needs on or off", "{} attend on ou off")) return std::unexpected(*wrong);
    if (operands[0] != "on" && operands[0] != "off") {
      return std::unexpected(say(lang, "{} needs on or off, not “{}”", "{} attend on ou off, pas « {} »",
                                 {command, operands[0]}));
    }
    // Other words were refused above, so anything but "on" is "off" here.
    return json{{"cmd", "auto"}, {"enabled", operands[0] == "on"}};
  }
  if (command == "export" || command == "import") {
    if (auto wrong = needs(1, "{} needs a file name", "{} attend un nom de fichier")) return std::unexpected(*wrong);
    // An empty name passes the count check, but would resolve to the current directory itself.
    if (operands[0].empty()) return std::unexpected(say(lang, "{} needs a file name", "{} attend un nom de fichier", {command}));
    return file_request(command, operands[0], cwd);
  }
  return std::unexpected(say(lang, "unknown command “{}”", "commande inconnue « {} »", {command}));
}

}  // namespace

Parsed parse_arguments(std::span<const std::string_view> args, Lang lang, const std::filesystem::path& cwd) {
  bool json_output = false;
  std::vector<std::string_view> positional;
  std::vector<std::string_view> options;
  for (const std::string_view arg : args) {
    // Recognised at any position, even after the command, so it never reaches a command as an
    // operand.
    if (arg == "--json") {
      // Dashed words are options only before the command: in "profile -x" the name is "-x". A lone
      // "-" is positional.
      json_output = true;
    } else if (arg.size() > 1 && arg.front() == '-' && positional.empty()) {
      options.push_back(arg);
    } else {
      positional.push_back(arg);
    }
  }
  // A mistyped option must not start the window as if it were not there.
  for (const std::string_view option : options) {
    // "--hidden" is also accepted before a command, where it has no effect on the request.
    if (option != "--hidden") {
      return std::unexpected(say(lang, "unknown option “{}”", "option inconnue « {} »", {option}));
    }
  }
  if (positional.empty()) {
    if (json_output) return std::unexpected(say(lang, "--json goes with a command", "--json accompagne une commande"));
    return std::nullopt;
  }
  auto request = request_for(positional.front(), std::span(positional).subspan(1), lang, cwd);
  if (!request) return std::unexpected(request.error());
  return Call{std::move(*request), json_output};
}

}  // namespace qs::cli
