/*
 * Checks how a command line becomes a request, an application start or a usage error, and that
 * file names survive the trip. parse_arguments gives an outer result that fails with the error
 * text, and inside it an optional request that is empty when the application is to start. The last
 * step of a file name, reading it back from the request, goes through path_in.
 */
#include "cli/cli_args.h"
#include "cli/cli_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs::cli {
namespace {

using nlohmann::json;

// One row of the table: `error` decides first, then a null `request`, so a row with an error
// leaves its request null.
struct Case {
  std::vector<std::string_view> args;
  // The request sent, null when the application starts, or a piece of the usage error.
  json request;
  std::string error = "";
  bool json_output = false;
};

TEST(CliArgsTest, ParsesEachCommandLine) {
  // Relative file names are resolved against the directory passed below, so "../b/./c.json" loses
  // its dots. The name with the lone byte 0xE9 is not UTF-8, so it expects both `path` and
  // `pathBytes`; the one with a well-formed é expects `path` alone. The twenty-digit slot exceeds
  // 64 bits and must still give a slot error rather than wrap or become a name.
  const std::vector<Case> cases = {
      {{}, nullptr},
      {{"--hidden"}, nullptr},
      {{"--hidden", "--hidden"}, nullptr},
      {{"--hidde"}, nullptr, "unknown option “--hidde”"},
      {{"--bogus"}, nullptr, "unknown option “--bogus”"},
      {{"--hidden", "--display=:1"}, nullptr, "unknown option “--display=:1”"},
      {{"-version"}, nullptr, "unknown option “-version”"},
      {{"--Help"}, nullptr, "unknown option “--Help”"},
      {{"status"}, {{"cmd", "status"}}},
      {{"status", "--json"}, {{"cmd", "status"}}, "", true},
      {{"--json", "show"}, {{"cmd", "show"}}, "", true},
      {{"--hidden", "show"}, {{"cmd", "show"}}},
      {{"profile", "3"}, {{"cmd", "profile"}, {"slot", 3}}},
      {{"profile", "1"}, {{"cmd", "profile"}, {"slot", 1}}},
      {{"profile", "5"}, {{"cmd", "profile"}, {"slot", 5}}},
      {{"profile", "Arena FPS"}, {{"cmd", "profile"}, {"name", "Arena FPS"}}},
      {{"profile", "3b"}, {{"cmd", "profile"}, {"name", "3b"}}},
      {{"profile", "0"}, nullptr, "no profile slot 0"},
      {{"profile", "6"}, nullptr, "no profile slot 6"},
      {{"profile", "99999999999999999999"}, nullptr, "slots are numbered 1 to 5"},
      {{"profile"}, nullptr, "profile needs a slot"},
      {{"profile", "1", "2"}, nullptr, "too many arguments for profile"},
      {{"auto", "on"}, {{"cmd", "auto"}, {"enabled", true}}},
      {{"auto", "off"}, {{"cmd", "auto"}, {"enabled", false}}},
      {{"auto", "yes"}, nullptr, "auto needs on or off, not “yes”"},
      {{"auto"}, nullptr, "auto needs on or off"},
      {{"export", "setup.json"}, {{"cmd", "export"}, {"path", "/home/ann/setup.json"}}},
      {{"import", "../b/./c.json"}, {{"cmd", "import"}, {"path", "/home/b/c.json"}}},
      {{"import", "/tmp/x.json"}, {{"cmd", "import"}, {"path", "/tmp/x.json"}}},
      {{"export", "café.json"}, {{"cmd", "export"}, {"path", "/home/ann/café.json"}}},
      {{"export", "caf\xe9.json"},
       {{"cmd", "export"}, {"path", "/home/ann/caf\uFFFD.json"}, {"pathBytes", "L2hvbWUvYW5uL2NhZukuanNvbg=="}}},
      {{"import"}, nullptr, "import needs a file name"},
      {{"export", ""}, nullptr, "export needs a file name"},
      {{"status", "now"}, nullptr, "too many arguments for status"},
      {{"quit"}, nullptr, "unknown command “quit”"},
      {{"--verbose", "status"}, nullptr, "unknown option “--verbose”"},
      {{"--json"}, nullptr, "--json goes with a command"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its first argument; front() on an empty vector is undefined, hence
    // the separate text.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args.front()) + " …");
    const auto parsed = parse_arguments(c.args, Lang::en, "/home/ann");
    if (!c.error.empty()) {
      // Stops before error() is read, which is undefined on a result that holds a value.
      ASSERT_FALSE(parsed.has_value());
      EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    } else if (c.request.is_null()) {
      ASSERT_TRUE(parsed.has_value()) << parsed.error();
      // The outer result succeeded, so the empty inner one means "start the application", not a
      // failure.
      EXPECT_FALSE(parsed->has_value());
    } else {
      ASSERT_TRUE(parsed.has_value()) << parsed.error();
      ASSERT_TRUE(parsed->has_value());
      EXPECT_EQ((*parsed)->request, c.request);
      EXPECT_EQ((*parsed)->json_output, c.json_output);
    }
  }
}

TEST(CliArgsTest, AFileNameReachesTheHolderByteForByte) {
  // The last name contains a genuine U+FFFD, which is valid UTF-8 and must not be mistaken for a
  // repaired byte.
  for (const std::string_view name : {"/home/ann/setup.json", "/home/ann/été ☃.json", "/tmp/caf\xe9.json",
                                      "/tmp/x\xff\xfe.json", "/tmp/x\xef\xbf\xbd.json"}) {
    const std::vector<std::string_view> args = {"import", name};
    const auto parsed = parse_arguments(args, Lang::en, "/");
    ASSERT_TRUE(parsed.has_value() && parsed->has_value()) << name;
    // As the request line travels.
    const std::string line = (*parsed)->request.dump(-1, ' ', false, json::error_handler_t::replace);
    // The replacing dump would silently alter raw invalid bytes, so equality here shows that none
    // were left to the JSON text.
    EXPECT_EQ(path_in(json::parse(line)), std::string(name));
  }
  EXPECT_EQ(path_in(json{{"cmd", "status"}}), std::nullopt);
}

TEST(CliArgsTest, UsageErrorsSpeakTheUsersLanguage) {
  const std::vector<std::string_view> args = {"profile", "6"};
  const auto parsed = parse_arguments(args, Lang::fr, "/");
  ASSERT_FALSE(parsed.has_value());
  // Compares the whole message, where the table above looks for a piece of it.
  EXPECT_EQ(parsed.error(), "il n'y a pas d'emplacement de profil 6 : ils sont numérotés de 1 à 5");
}

}  // namespace
}  // namespace qs::cli
