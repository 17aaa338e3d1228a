/*
 * Tests the storage commands end to end: a call goes through the registry to the serial worker,
 * touches real files in a temporary config home, and replies through the fake executor. Work stays
 * queued until the test drains the executor, which makes the order of reads, writes and replies
 * observable. Besides the replies, the tests watch four effects: file contents, names in the data
 * folder, the shared configuration cache, and the events and tray refreshes sent to the window
 * side. Several tests change limits, links or permissions to force failures and then check what
 * survived.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "core/tests/poison.h"
#include "ipc/app_context.h"
#include "ipc/registry.h"
#include "ipc/serial_worker.h"
#include "ipc/tests/fake_executor.h"
#include "ipc/tests/recording_sink.h"
#include "platform/data_folder.h"
#include "platform/file_io.h"
#include "storage/json_file.h"
#include "storage/kept_file.h"
#include "storage/storage_commands.h"
#include "storage/tests/temp_config_home.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string system_text(int error) { return std::system_category().message(error); }

// Members are built from top to bottom and destroyed in reverse, and several lean on earlier ones,
// so their order matters.
struct StorageCommandsTest : ::testing::Test {
  testing::TempConfigHome home;
  ipc::testing::FakeExecutor executor;
  RecordingSleeper sleeper;
  AppContext app{executor, sleeper};
  // Declared after `app` because the registered handlers hold a reference to it: the registry is
  // destroyed first.
  ipc::Registry registry{executor};
  // Counts calls of the refresh hook. save_config makes one only after both the file and the cache
  // have taken the new value.
  int tray_refreshes = 0;
  // Only a path: the folder appears when a command resolves the data directory or a test creates
  // it.
  fs::path dir = home.config_home() / "com.dervel.quillspark";

  ipc::testing::RecordingSink sink;
  std::shared_ptr<ipc::SerialWorker> files;

  StorageCommandsTest() {
    files = register_storage_commands(registry, app);
    app.set_tray_refresh([this] { ++tray_refreshes; });
    app.attach_events(&sink);
  }

  ipc::Reply call(std::string_view name, const json& args = json::object()) {
    // Stays empty until the callback runs, which tells a command that never replied from one that
    // replied with an error.
    std::optional<ipc::Reply> reply;
    registry.dispatch(name, args, [&](ipc::Reply r) { reply = std::move(r); });
    // Dispatching only queues the work. Draining runs the worker and the reply before this
    // function returns, so the callback's reference to `reply` does not outlive it.
    executor.drain();
    EXPECT_TRUE(reply) << name << " did not reply";
    return reply ? *reply : std::unexpected(std::string("no reply"));
  }

  void put(const char* name, std::string_view content) {
    fs::create_directories(dir);
    // A failed ASSERT here returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(platform::write_file_atomically(dir / name, content));
  }
  // A read failure becomes a marker text, which then shows up in the failed comparison.
  std::string file(const char* name) { return platform::read_file(dir / name).value_or("<unreadable>"); }
  std::string file(const fs::path& path) { return platform::read_file(path).value_or("<unreadable>"); }
  // Whether the file holds exactly `text` followed by NUL bytes up to `size` bytes in
  // all, read piece by piece (it may be large).
  static bool holds(const fs::path& path, std::string_view text, std::uintmax_t size) {
    // Checked first, so that the loop below need only compare bytes and not worry about a shorter
    // or longer file.
    if (fs::file_size(path) != size) return false;
    std::ifstream in(path, std::ios::binary);
    std::string piece(1 << 20, '\0');
    // The last piece is usually short: the read then fails but gcount is still positive, so its
    // bytes are compared too. A file of 8 MiB and one byte takes eight full pieces and one of a
    // single byte; the next read yields nothing and ends the loop.
    for (std::uintmax_t at = 0; in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0;) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(in.gcount()); ++i, ++at) {
        if (piece[i] != (at < text.size() ? text[at] : '\0')) return false;
      }
    }
    return true;
  }
  // Every name in the data directory, sorted.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    // Directory order is unspecified, and the expectations are written as sorted lists.
    std::ranges::sort(out);
    return out;
  }
  // The files kept aside under `name`.
  std::vector<fs::path> kept(const std::string& name) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // Matches only files kept as unusable; copies made before a repair carry another suffix and
      // are not counted.
      if (entry.path().filename().string().starts_with(name + ".unreadable-")) out.push_back(entry.path());
    }
    return out;
  }
  // Copying out of a poisoned lock fails, and the marker makes that visible in a comparison.
  json cache() { return app.shared().config.copy().value_or("<poisoned>"); }
};

TEST_F(StorageCommandsTest, SaveConfigWritesSortedTextCachesAndRefreshesTheTray) {
  auto reply = call("save_config", {{"cfg", json::parse(R"({"b": 1, "a": {"d": 2, "c": []}})")}});
  ASSERT_TRUE(reply) << reply.error();
  // A finished save replies with null and not with the configuration.
  EXPECT_EQ(*reply, nullptr);
  EXPECT_EQ(file("config.json"), "{\n  \"a\": {\n    \"c\": [],\n    \"d\": 2\n  },\n  \"b\": 1\n}");
  // The exact list also shows that no temporary was left behind.
  EXPECT_EQ(names(), std::vector<std::string>{"config.json"});
  EXPECT_EQ(cache(), json::parse(R"({"a": {"c": [], "d": 2}, "b": 1})"));
  EXPECT_EQ(tray_refreshes, 1);
  EXPECT_EQ(call("load_config"), cache());
}

TEST_F(StorageCommandsTest, FilesAreTouchedOnOneWorkerInTheOrderSent) {
  std::vector<std::string> replies;
  // The error text is added to the label of a failed call, so the expected list of bare labels
  // also proves that the calls succeeded.
  const auto record = [&](std::string what) {
    return [&replies, what](ipc::Reply r) { replies.push_back(what + (r ? "" : " " + r.error())); };
  };
  registry.dispatch("save_config", {{"cfg", {{"v", "older"}}}}, record("save older"));
  registry.dispatch("save_state", {{"key", "k"}, {"value", 1}}, record("save state"));
  registry.dispatch("save_config", {{"cfg", {{"v", "newer"}}}}, record("save newer"));
  registry.dispatch("load_config", json::object(), record("load"));
  EXPECT_TRUE(replies.empty());
  EXPECT_FALSE(fs::exists(dir / "config.json")) << "nothing is written on the event loop";
  // Four commands were sent, yet one job is queued: the serial worker works through its own queue
  // inside it.
  ASSERT_EQ(executor.workers.size(), 1u) << "one serial worker takes them all";

  // Runs that job by hand without the event loop, which separates the moment the files are written
  // from the moment the replies arrive.
  executor.workers.front()();
  executor.workers.pop_front();
  // "older" was sent first and "newer" last, so this content shows that the order was kept.
  EXPECT_EQ(file("config.json"), "{\n  \"v\": \"newer\"\n}");
  EXPECT_TRUE(replies.empty()) << "replies go back through the event loop";
  executor.drain();
  EXPECT_EQ(replies, (std::vector<std::string>{"save older", "save state", "save newer", "load"}));
  EXPECT_EQ(cache(), json({{"v", "newer"}}));
}

// Macros are keystrokes and may spell a password: other users may not read them.
TEST_F(StorageCommandsTest, TheDataFolderAndItsFilesAreTheOwnersOnly) {
  fs::create_directories(dir);
  // Readable by everyone at first, so that the check below proves an existing folder is changed
  // and not only a new one created narrowly.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  ASSERT_TRUE(call("save_config", {{"cfg", json::object()}}));
  ASSERT_TRUE(call("save_state", {{"key", "k"}, {"value", 1}}));
  EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all) << "an existing wider folder is narrowed";
  for (const char* name : {"config.json", "state.json"}) {
    EXPECT_EQ(fs::status(dir / name).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
  }
  fs::remove_all(home.config_home());
  // With the folder gone, this start-up read finds no file and writes none; the folder comes back
  // merely because the data directory is looked up.
  load_config_cache(app.shared());
  EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all) << "a new folder is the owner's only";
}

TEST_F(StorageCommandsTest, LoadConfigRepliesAndCachesWhatTheFileHolds) {
  struct Case {
    std::optional<std::string> content;  // nullopt: no file
    json value;
  };
  // A missing file is no error: the reply and the cache are both null.
  const Case cases[] = {{"{\"profiles\": []}", {{"profiles", json::array()}}}, {std::nullopt, nullptr}};
  for (const auto& c : cases) {
    fs::remove(dir / "config.json");
    if (c.content) put("config.json", *c.content);
    // A value that neither case expects, so the cache check fails if the load leaves the cache
    // alone. This matters most for the null case.
    ASSERT_TRUE(app.shared().config.with([](json& v) { v = "stale"; }));
    auto reply = call("load_config");
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(*reply, c.value) << c.content.value_or("<none>");
    EXPECT_EQ(cache(), c.value);
    // Start-up reads the same way.
    ASSERT_TRUE(app.shared().config.with([](json& v) { v = "stale"; }));
    load_config_cache(app.shared());
    EXPECT_EQ(cache(), c.value);
  }
  // A missing file is not an unusable one, so nothing is announced.
  EXPECT_THAT(sink.events(), ::testing::IsEmpty());
}

// A file cut short by a crash, a full disk or a bad sync, or one that was never ours, is
// kept byte for byte under a name of its own and read as missing; nothing is written
// over it, and the window is told.
TEST_F(StorageCommandsTest, UnusableFilesAreKeptAsideAndReadAsMissing) {
  struct Content {
    const char* name;
    std::string text;
    // The default reads `text`, which therefore has to be declared first. Only the oversized case
    // sets its own size.
    std::uintmax_t size = text.size();  // beyond the text: a hole, read as NUL bytes
  };
  const Content contents[] = {
      {"cut JSON", "{\"profiles\": [{\"id\": \"p1\", \"na"},
      {"not JSON", "profiles = 5"},
      {"not an object", "[\"profiles\"]"},
      {"invalid UTF-8", "{\"name\": \"Caf\xe9\"}"},
      {"oversized", "{\"profiles\": []}", kConfigLimits.max_bytes + 1},
      {"nested too deeply", "{\"profiles\": [{\"bindings\": " + std::string(300, '[') + std::string(300, ']') + "}]}"},
  };
  auto put_content = [&](const char* name, const Content& content) {
    put(name, content.text);
    // Changes nothing when the size is that of the text; for the oversized case it extends the
    // file with a hole.
    fs::resize_file(dir / name, content.size);
  };
  for (const auto& content : contents) {
    SCOPED_TRACE(content.name);
    {
      SCOPED_TRACE("config.json");
      // Each content starts with an empty folder, so exactly one kept file is expected per name.
      fs::remove_all(dir);
      put_content("config.json", content);
      ASSERT_TRUE(app.shared().config.with([](json& v) { v = "stale"; }));
      // Start-up only reads: the unusable file must still be in place for load_config to deal
      // with.
      load_config_cache(app.shared());
      EXPECT_EQ(cache(), nullptr) << "start-up goes on as for a missing file";
      EXPECT_THAT(kept("config.json"), ::testing::IsEmpty()) << "the window's load keeps it aside";

      EXPECT_EQ(call("load_config"), nullptr);
      auto aside = kept("config.json");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(holds(aside[0], content.text, content.size)) << "kept byte for byte";
      // config.json gets no replacement, so its name stays free until the next save. state.json
      // below behaves differently.
      EXPECT_FALSE(fs::exists(dir / "config.json"));
      const json told = {{"file", "config.json"}, {"keptAs", aside[0].filename().string()}};
      EXPECT_EQ(sink.payloads(kFileKeptEvent), std::vector<json>{told});
      EXPECT_EQ(cache(), nullptr);

      ASSERT_TRUE(call("save_config", {{"cfg", {{"profiles", json::array()}}}}));
      EXPECT_TRUE(holds(aside[0], content.text, content.size)) << "nothing written over it";
      sink.clear();
    }
    {
      SCOPED_TRACE("state.json");
      put_content("state.json", content);
      // The reply is null as for a missing key, but a new state.json holding a note of the loss
      // has already been written.
      EXPECT_EQ(call("load_state", {{"key", "mouseBackup"}}), nullptr);
      auto aside = kept("state.json");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(holds(aside[0], content.text, content.size)) << "kept byte for byte";
      const json lost = {{"keptAs", aside[0].filename().string()}};
      // This second load finds that note in a usable file, so nothing is kept aside again. The
      // single event expected below confirms it.
      EXPECT_EQ(call("load_state", {{"key", kStateKeptKey}}), lost) << "the loss is on record";
      const json told = {{"file", "state.json"}, {"keptAs", aside[0].filename().string()}};
      EXPECT_EQ(sink.payloads(kFileKeptEvent), std::vector<json>{told});

      ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", {{"t:0", "07"}}}}));
      EXPECT_TRUE(holds(aside[0], content.text, content.size)) << "nothing written over it";
      // A save changes its own key and keeps the others, so the record of the loss stays beside
      // the new data.
      EXPECT_EQ(json::parse(file("state.json")), json({{kStateKeptKey, lost}, {"written", {{"t:0", "07"}}}}));
      // Events pile up in the sink, and the next content expects to find exactly one.
      sink.clear();
    }
  }
}

TEST_F(StorageCommandsTest, SaveStateKeepsAnUnusableFileAsideBeforeWriting) {
  put("state.json", "{\"mouseBackup\": {\"date\": \"2026-");
  // No load comes first: the save itself has to read the file, keep it aside and only then write.
  ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", json::object()}}));
  auto aside = kept("state.json");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(file(aside[0]), "{\"mouseBackup\": {\"date\": \"2026-");
  // Both keys are there because the value was added to the object that records the loss, not to an
  // empty one.
  EXPECT_EQ(json::parse(file("state.json")),
            json({{kStateKeptKey, {{"keptAs", aside[0].filename().string()}}}, {"written", json::object()}}));
}

// When no name is free beside it, the unusable file stays as it is: the commands fail
// rather than write over it.
TEST_F(StorageCommandsTest, AFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  put("config.json", "{cut");
  put("state.json", "[cut");
  // Every name of the next half minute is taken: far longer than the test runs.
  const std::time_t now = std::time(nullptr);
  // Kept names are made of the file name, a second and a count, so each combination for both files
  // is occupied from now until 30 seconds ahead.
  for (const fs::path name : {"config.json", "state.json"}) {
    for (std::time_t at = now; at <= now + 30; ++at) {
      for (int attempt = 1; attempt <= kKeptNamesPerSecond; ++attempt) {
        // The stream is a temporary, so the file is created, filled and closed within this one
        // statement.
        std::ofstream(dir / kept_name(name, at, attempt)) << "taken";
      }
    }
  }
  const std::string refusal = system_text(EEXIST);
  // These commands go through `usable_config` or `usable_state`, which return the failed keep as
  // an error before anything is written.
  for (const auto& [name, args] : std::vector<std::pair<const char*, json>>{
           {"load_config", json::object()},
           {"load_state", {{"key", "k"}}},
           {"save_state", {{"key", "k"}, {"value", 1}}},
       }) {
    auto reply = call(name, args);
    ASSERT_FALSE(reply) << name;
    EXPECT_THAT(reply.error(), ::testing::EndsWith("could not be kept aside: " + refusal)) << name;
  }
  // One reply is checked in full: file name, reason it is unusable, then the system's text for the
  // failed keep.
  EXPECT_EQ(call("load_state", {{"key", "k"}}).error(),
            "state.json is unusable (not JSON) and could not be kept aside: " + refusal);
  EXPECT_EQ(file("config.json"), "{cut");
  EXPECT_EQ(file("state.json"), "[cut");
  // The event is sent only after a file has really been kept.
  EXPECT_THAT(sink.events(), ::testing::IsEmpty());
}

TEST_F(StorageCommandsTest, TheHostsOwnEditsAreSavedInTurnBesideTheWindowsData) {
  const auto active = [](std::string id) {
    // std::exchange stores the new id and returns the old one, so the comparison says whether
    // anything changed: "p1" to "p2" gives true and is saved, "p2" to "p2" gives false and is not.
    return [id](json& config) { return std::exchange(config["activeProfileId"], id) != json(id); };
  };
  // The cache is still null and not an object, so the edit function is never called.
  edit_saved_config(app, *files, active("p2"));
  executor.drain();
  EXPECT_FALSE(fs::exists(dir / "config.json")) << "no configuration yet: nothing to edit";

  ASSERT_TRUE(call("save_config", {{"cfg", {{"activeProfileId", "p1"}, {"profiles", json::array()}}}}));
  // Works on a copy of the cached configuration, which the save above has filled. "profiles" must
  // therefore come through unchanged.
  edit_saved_config(app, *files, active("p2"));
  executor.drain();
  EXPECT_EQ(json::parse(file("config.json")), json({{"activeProfileId", "p2"}, {"profiles", json::array()}}));
  EXPECT_EQ(cache()["activeProfileId"], "p2");

  ASSERT_TRUE(call("save_state", {{"key", "mouseBackup"}, {"value", "kept"}}));
  keep_in_state(app, *files, kUiLangKey, "fr");
  executor.drain();
  // read_state_member opens the file directly and does not queue on the worker, so the drain above
  // has to come first.
  EXPECT_EQ(read_state_member(kUiLangKey), "fr");
  EXPECT_EQ(call("load_state", {{"key", "mouseBackup"}}), "kept");
  put("state.json", "{cut");
  // An unusable file reads as null here, without being kept aside or reported.
  EXPECT_EQ(read_state_member(kUiLangKey), nullptr);
}

// A user may keep the setup elsewhere (dotfiles) and link it into the data folder.
TEST_F(StorageCommandsTest, ALinkedFileStaysALinkAndTheFileItLeadsToTakesTheSave) {
  const auto dotfiles = home.root() / "dotfiles";
  fs::create_directories(dotfiles);
  ASSERT_TRUE(platform::write_file_atomically(dotfiles / "quillspark.json", "{}"));
  fs::create_directories(dir);
  fs::create_symlink(dotfiles / "quillspark.json", dir / "config.json");
  // Relative, through a second link, and leading to no file yet.
  fs::create_symlink("../../dotfiles/state-link.json", dir / "state.json");
  // A relative link is resolved from the folder that holds it: the first leads from the data
  // folder two levels up and into dotfiles, the second from dotfiles to a name beside itself. The
  // final file does not exist until the save creates it.
  fs::create_symlink("quillspark-state.json", dotfiles / "state-link.json");

  ASSERT_TRUE(call("save_config", {{"cfg", {{"a", 1}}}}));
  ASSERT_TRUE(call("save_state", {{"key", "k"}, {"value", 2}}));

  // Renaming a temporary onto the link itself would have turned it into a regular file, so the
  // links are checked as well as the contents.
  EXPECT_TRUE(fs::is_symlink(dir / "config.json"));
  EXPECT_TRUE(fs::is_symlink(dir / "state.json"));
  EXPECT_TRUE(fs::is_symlink(dotfiles / "state-link.json"));
  EXPECT_EQ(file(dotfiles / "quillspark.json"), "{\n  \"a\": 1\n}");
  EXPECT_EQ(file(dotfiles / "quillspark-state.json"), "{\n  \"k\": 2\n}");
  // Temporaries are looked for here and, below, in the folder the links lead to.
  EXPECT_EQ(names(), (std::vector<std::string>{"config.json", "state.json"}));
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(dotfiles)) beside.push_back(entry.path().filename().string());
  std::ranges::sort(beside);
  EXPECT_EQ(beside, (std::vector<std::string>{"quillspark-state.json", "quillspark.json", "state-link.json"}))
      << "no temporary is left beside the linked files";
  EXPECT_EQ(call("load_config"), json({{"a", 1}}));
}

// The page repairs a config.json it could not use whole; what it held survives its save.
TEST_F(StorageCommandsTest, KeepConfigAsideKeepsTheFileAsItWasBeforeTheNextSave) {
  EXPECT_EQ(call("keep_config_aside"), json(nullptr)) << "no file, nothing to keep";
  // The folder can be listed because the command created it while looking up the data directory.
  EXPECT_EQ(names(), std::vector<std::string>{});

  // Usable JSON, since this command does not look at the content, and written compactly so that it
  // differs from the indented text a save produces.
  const std::string original = R"({"profiles": {"p": 1}})";
  const auto dotfiles = home.root() / "dotfiles";
  fs::create_directories(dotfiles);
  ASSERT_TRUE(platform::write_file_atomically(dotfiles / "quillspark.json", original));
  fs::create_symlink(dotfiles / "quillspark.json", dir / "config.json");
  auto reply = call("keep_config_aside");
  ASSERT_TRUE(reply) << reply.error();
  ASSERT_TRUE(reply->is_string());
  // A JSON string holding only the file name, without its folder.
  const std::string kept_as = *reply;
  // The first keep carries no count after the time.
  EXPECT_THAT(kept_as, ::testing::MatchesRegex(R"(config\.json\.before-repair-[0-9]{8}-[0-9]{6})"));
  ASSERT_TRUE(call("save_config", {{"cfg", {{"profiles", json::array()}}}}));

  // A kept link would lead to the newly saved text, so the kept name has to hold the earlier
  // content itself.
  EXPECT_EQ(file(dir / kept_as), original) << "kept as it was, though the save went through the link";
  EXPECT_EQ(file("config.json"), "{\n  \"profiles\": []\n}");
  EXPECT_TRUE(fs::is_symlink(dir / "config.json"));
  auto second = call("keep_config_aside");
  ASSERT_TRUE(second) << second.error();
  // Only inequality is tested: within the same second the name gains a count, later it has another
  // time.
  EXPECT_NE(*second, json(kept_as)) << "a second keep never replaces the first";
  EXPECT_EQ(file(dir / kept_as), original);
}

TEST_F(StorageCommandsTest, StartUpRemovesTheTemporariesOfSavesKilledHalfwayAndNothingElse) {
  put("config.json", "{}");
  const auto make = [&](const char* name) { std::ofstream(dir / name) << "{\"half"; };
  for (const char* stale : {"config.Ab12Cd.tmp", "state.zz99ZZ.tmp"}) make(stale);
  // Each of these misses the pattern by one trait: a dash among the six characters, only five of
  // them, a further suffix, no middle part, another stem, or a letter before the stem.
  const std::vector<std::string> others = {"config.Ab-2Cd.tmp", "config.Ab12C.tmp", "config.Ab12Cd.tmp.bak",
                                           "config.tmp", "notes.Ab12Cd.tmp", "xconfig.Ab12Cd.tmp"};
  for (const auto& name : others) make(name.c_str());
  // This directory and the link below have matching names but are not regular files, so both must
  // stay.
  fs::create_directory(dir / "config.aaaaaa.tmp");
  fs::create_symlink(dir / "config.json", dir / "state.bbbbbb.tmp");

  remove_interrupted_saves();

  auto expected = others;
  expected.insert(expected.end(), {"config.aaaaaa.tmp", "config.json", "state.bbbbbb.tmp"});
  std::ranges::sort(expected);
  EXPECT_EQ(names(), expected);
  // The link led to this file; its content shows that clean-up did not reach through.
  EXPECT_EQ(file("config.json"), "{}");
}

TEST_F(StorageCommandsTest, StateKeysAreStoredSideBySide) {
  EXPECT_EQ(call("load_state", {{"key", "written"}}), nullptr);
  ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", json::object()}}));
  // An empty object is a stored value and must not come back as the null that stands for a missing
  // key.
  EXPECT_EQ(call("load_state", {{"key", "written"}}), json::object());
  ASSERT_TRUE(call("save_state", {{"key", "mouseBackup"}, {"value", {{"p0", "00 01"}}}}));
  // Replaces a key that already exists; the braces around 1.5 make a JSON array of one number.
  ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", {1.5}}}));
  EXPECT_EQ(file("state.json"),
            "{\n  \"mouseBackup\": {\n    \"p0\": \"00 01\"\n  },\n  \"written\": [\n    1.5\n  ]\n}");
  EXPECT_EQ(call("load_state", {{"key", "other"}}), nullptr);
  EXPECT_EQ(cache(), nullptr) << "state never touches the configuration cache";
}

// The file system refuses files larger than `bytes` while it lives: a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Without this the signal for passing the limit would end the test program before the write
    // could fail.
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // The hard limit stays as it was, which is what allows the destructor to restore the soft one.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  // The earlier handler, put back on destruction so that other tests see the usual behaviour.
  sighandler_t previous_;
};

TEST_F(StorageCommandsTest, FailedWritesKeepTheFilesAndTheCache) {
  put("config.json", "{}");
  put("state.json", "{}");
  ASSERT_TRUE(app.shared().config.with([](json& v) { v = "cached"; }));
  {
    // One byte is less than either save needs. Reading is not limited, so save_state still gets
    // through its read and fails at the write. The surrounding block lifts the limit before the
    // files are inspected.
    FileSizeLimit full(1);
    auto config_full = call("save_config", {{"cfg", {{"a", 1}}}});
    ASSERT_FALSE(config_full);
    EXPECT_EQ(config_full.error(), system_text(EFBIG));
    auto state_full = call("save_state", {{"key", "k"}, {"value", 1}});
    ASSERT_FALSE(state_full);
    EXPECT_EQ(state_full.error(), system_text(EFBIG));
  }
  EXPECT_EQ(file("config.json"), "{}");
  EXPECT_EQ(file("state.json"), "{}");
  EXPECT_EQ(names(), (std::vector<std::string>{"config.json", "state.json"})) << "no temporary left";

  fs::remove(dir / "config.json");
  // Made non-empty, as an obstacle that the saved file cannot take the place of.
  fs::create_directories(dir / "config.json" / "inside");  // the rename cannot replace it
  auto blocked_rename = call("save_config", {{"cfg", 1}});
  ASSERT_FALSE(blocked_rename);
  EXPECT_EQ(blocked_rename.error(), system_text(EISDIR));
  EXPECT_TRUE(fs::is_directory(dir / "config.json" / "inside"));

  // The cache is replaced only after a successful write, so none of the three failures reaches it
  // or the tray.
  EXPECT_EQ(cache(), "cached");
  EXPECT_EQ(tray_refreshes, 0);
}

// What is saved is what start-up reads back: a configuration over the limits (too deep,
// or small as a message but large once indented) is refused with the reason, and the
// previous file and cache stay.
TEST_F(StorageCommandsTest, NothingIsSavedThatTheReaderWouldRefuse) {
  // Builds exactly `levels` arrays inside one another: 1 gives [], 3 gives [[[]]].
  const auto nested = [](int levels) {
    json value = json::array();
    for (int level = 1; level < levels; ++level) value = json::array({value});
    return value;
  };
  // Small as a message, at about 181 KB, because each element takes 120 characters. Indented, the
  // growing margins bring each to more than 7 KB and the whole to over 11 million bytes, past the
  // 8 MiB limit.
  json wide = json::array();
  for (int step = 0; step < 1500; ++step) wide.push_back(nested(60));
  // Guards the premise of that case: if the message itself grew large, the test would no longer
  // show that the indented size is what counts.
  ASSERT_LT(wide.dump().size(), std::size_t{1} << 20);

  struct Case {
    const char* what;
    json config;
    std::string error;  // empty: saved, and read back as it was
  };
  // With a limit of 64, the first case nests 62 arrays in an object: 63 levels in config.json and
  // exactly 64 in state.json. The second nests 64 and so has 65 levels even in config.json.
  const Case cases[] = {
      // state.json holds it one level down, beneath its key
      {"as deep as allowed", {{"profiles", nested(kConfigLimits.max_depth - 2)}}, ""},
      {"one level too deep", {{"profiles", nested(kConfigLimits.max_depth)}}, "nested too deeply (over 64 levels)"},
      {"a 300-deep binding", {{"profiles", {{{"bindings", nested(300)}}}}}, "nested too deeply (over 64 levels)"},
      {"large once indented", {{"macros", wide}}, "too large (over 8 MiB)"},
      {"one long text", {{"name", std::string(kConfigLimits.max_bytes, 'a')}}, "too large (over 8 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("config.json", "{}");
    ASSERT_TRUE(app.shared().config.with([](json& v) { v = "cached"; }));
    for (const char* command : {"save_config", "save_state"}) {
      SCOPED_TRACE(command);
      // The same configuration goes to both commands, as the whole document for one and as the
      // value of a key for the other.
      const json args = command == std::string("save_config") ? json{{"cfg", c.config}} : json{{"key", "k"}, {"value", c.config}};
      auto saved = call(command, args);
      if (c.error.empty()) {
        ASSERT_TRUE(saved) << saved.error();
      } else {
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), c.error);
      }
    }
    const StoredJson config = read_json_file(dir / "config.json");
    if (c.error.empty()) {
      EXPECT_EQ(config.value, c.config);
      // Read with the same function that start-up uses, so acceptance by the reader is tested and
      // not only the bytes.
      EXPECT_EQ(read_json_file(dir / "state.json").value, json({{"k", c.config}}));
    } else {
      EXPECT_EQ(file("config.json"), "{}");
      EXPECT_EQ(cache(), "cached");
      // A missing state.json is treated as an empty object in memory, and a refused save must not
      // leave even that on disk.
      EXPECT_FALSE(fs::exists(dir / "state.json"));
    }
    // config.json is always present from the setup; state.json joins it only when its save was
    // accepted.
    EXPECT_EQ(names().size(), c.error.empty() ? 2u : 1u) << "no temporary left";
    // The next case expects to begin without a state.json; removing one that is not there does no
    // harm.
    fs::remove(dir / "state.json");
  }
}

TEST_F(StorageCommandsTest, DataDirectoryFailureIsTheReplyOfEveryCommand) {
  fs::create_directories(home.root());
  // A regular file where the config home should be: no folder can be made beneath it, and the
  // system answers ENOTDIR.
  ASSERT_TRUE(platform::write_file_atomically(home.config_home(), "a file, not a directory"));
  ASSERT_TRUE(app.shared().config.with([](json& v) { v = "cached"; }));
  const std::pair<const char*, json> calls[] = {
      {"load_config", json::object()},
      {"save_config", {{"cfg", 1}}},
      {"load_state", {{"key", "k"}}},
      {"save_state", {{"key", "k"}, {"value", 1}}},
  };
  for (const auto& [name, args] : calls) {
    auto reply = call(name, args);
    ASSERT_FALSE(reply) << name;
    EXPECT_EQ(reply.error(), system_text(ENOTDIR)) << name;
  }
  // The lookup of the directory fails before the cache is touched, for loads as for saves.
  EXPECT_EQ(cache(), "cached");
  // Start-up has no caller to report to, so here the same failure replaces the cached value with
  // null.
  load_config_cache(app.shared());
  EXPECT_EQ(cache(), nullptr) << "start-up without a data directory leaves the cache null";
}

TEST_F(StorageCommandsTest, DeletedDataDirectoryIsRecreated) {
  ASSERT_TRUE(call("save_state", {{"key", "k"}, {"value", 1}}));
  fs::remove_all(home.config_home());
  // The folder is looked up anew on each call and not remembered from the first, which is what
  // brings it back.
  ASSERT_TRUE(call("save_config", {{"cfg", {{"a", 1}}}}));
  EXPECT_EQ(file("config.json"), "{\n  \"a\": 1\n}");
  fs::remove_all(home.config_home());
  // Loading from the recreated, empty folder finds no key and replies null.
  EXPECT_EQ(call("load_state", {{"key", "k"}}), nullptr);
  EXPECT_TRUE(fs::is_directory(dir));
}

// A save that reached the disk is a save, whatever the cache's lock says afterwards.
TEST_F(StorageCommandsTest, PoisonedCacheFailsTheLoadButNotACompletedSave) {
  // Makes later attempts to take the cache's lock fail, as the error "lock" below shows.
  qs::testing::poison(app.shared().config);
  auto loaded = call("load_config");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), "lock");
  auto saved = call("save_config", {{"cfg", 5}});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(file("config.json"), "5");
  // The refresh depends on the cache having been replaced, so a poisoned cache leaves the tray as
  // it was.
  EXPECT_EQ(tray_refreshes, 0);
}

TEST(ConfigDirTest, FollowsXdgConfigHomeThenHome) {
  testing::TempConfigHome home;
  const char* old_home = std::getenv("HOME");
  // HOME is copied before it is overwritten, since getenv's pointer may not stay valid. Having no
  // value is kept apart from having an empty one.
  const std::optional<std::string> saved_home = old_home ? std::optional<std::string>(old_home) : std::nullopt;
  ::setenv("HOME", home.root().c_str(), 1);
  struct Case {
    const char* xdg;  // nullptr: unset
    fs::path expected;
  };
  // Unset, empty and relative values share one fallback, the .config folder under HOME.
  const Case cases[] = {
      {"/somewhere/cfg", "/somewhere/cfg"},
      {"", home.root() / ".config"},
      {"relative/cfg", home.root() / ".config"},  // only absolute paths count
      {nullptr, home.root() / ".config"},
  };
  for (const auto& c : cases) {
    if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // An EXPECT and not an ASSERT, so that a mismatch still lets the code below restore HOME.
    EXPECT_EQ(platform::user_config_dir(), c.expected) << (c.xdg ? c.xdg : "<unset>");
  }
  if (saved_home) ::setenv("HOME", saved_home->c_str(), 1);
  else ::unsetenv("HOME");
}

}  // namespace
}  // namespace qs::storage
