/*
 * Exercises saving and loading through real files in a temporary directory. Some tests save a
 * memory and load it back; others put a damaged document or a folder in the file's place and
 * compare the whole error text, path included.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "core/tests/temp_dir.h"
#include "platform/file_io.h"
#include "sim/factory.h"
#include "sim/state_file.h"

namespace qs::sim {
namespace {

namespace fs = std::filesystem;

// The test framework builds a new fixture for each test, so no file carries over. The reference
// points into temp, which therefore has to be declared before it.
struct StateFileTest : ::testing::Test {
  qs::testing::TempDir temp;
  const fs::path& dir = temp.path();
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before a test loads it.
  void write(const std::string& text) { std::ofstream(dir / "mouse.json") << text; }
};

TEST_F(StateFileTest, MissingFileIsNothing) {
  auto loaded = load_state(dir / "mouse.json");
  // The outer result says that loading succeeded, the inner optional that there was nothing to
  // load.
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
}

TEST_F(StateFileTest, RoundTripsTheMemory) {
  Memory memory = factory_memory();
  // These changes move the memory away from the factory one, so loading cannot pass by returning
  // defaults. Slot {4, 29} is the last valid profile and slot.
  memory.active = 3;
  memory.slots[{4, 29}] = Bytes(kMacroSize, 0xAB);
  ASSERT_TRUE(save_state(dir / "mouse.json", memory));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
  auto loaded = load_state(dir / "mouse.json");
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ(**loaded, memory);
}

TEST_F(StateFileTest, RefusesUnusableFilesWithAReason) {
  const std::string table0 = R"("07 7d 00)" + std::string(122 * 3, ' ') + "\"";
  struct Case {
    std::string text;
    std::string reason;
  };
  // Each row passes the checks that come before the one it names. The first "active" row also has
  // too few tables, which shows that the index is checked first; the last row has the right count,
  // but its tables are two characters long instead of 374.
  const Case cases[] = {
      {"{", "not JSON"},
      {"[]", "not a JSON object"},
      {R"({"active": 5, "tables": [], "slots": {}})", "\"active\" must be a profile index from 0 to 4"},
      {R"({"active": 0, "tables": ["07"], "slots": {}})", "\"tables\" must hold 5 button tables"},
      {R"({"active": 0, "tables": ["07","07","07","07","07"], "slots": {}})", "table 0 is not 125 bytes of hex text"},
  };
  for (const auto& c : cases) {
    write(c.text);
    auto loaded = load_state(dir / "mouse.json");
    ASSERT_FALSE(loaded) << c.text;
    EXPECT_EQ(loaded.error(), (dir / "mouse.json").string() + ": " + c.reason);
  }
}

TEST_F(StateFileTest, FileThatCannotBeReadOrWrittenGivesTheSystemText) {
  // A folder under the file's name makes both reading and replacing fail without any change of
  // access rights.
  fs::create_directory(dir / "mouse.json");
  // The system's own words for a folder where a file should be ("Is a directory" on
  // Linux, "Access denied." on Windows).
  const std::string unreadable = platform::read_file(dir / "mouse.json").error();
  const std::string unwritable = platform::write_file_atomically(dir / "mouse.json", "{}").error();
  ASSERT_FALSE(unreadable.empty());
  ASSERT_FALSE(unwritable.empty());
  auto loaded = load_state(dir / "mouse.json");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), (dir / "mouse.json").string() + ": " + unreadable);
  auto saved = save_state(dir / "mouse.json", factory_memory());
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), (dir / "mouse.json").string() + ": " + unwritable);
}

TEST_F(StateFileTest, RefusesBadSlotKeysAndSizes) {
  Memory memory = factory_memory();
  // Starting from a valid saved document leaves the single change made below as the only cause for
  // refusal.
  ASSERT_TRUE(save_state(dir / "mouse.json", memory));
  std::ifstream in(dir / "mouse.json");
  auto doc = nlohmann::json::parse(in);
  // 5 and 30 are one past the last profile and slot; the others lack a number, lack a colon, or
  // have text left over after the slot number.
  for (const std::string key : {"5:0", "0:30", "x:1", "1", "0:1:2"}) {
    auto bad = doc;
    bad["slots"][key] = doc["slots"]["0:15"];
    write(bad.dump());
    auto loaded = load_state(dir / "mouse.json");
    ASSERT_FALSE(loaded) << key;
    EXPECT_EQ(loaded.error(), (dir / "mouse.json").string() + ": slot \"" + key + "\" is not profile:slot");
  }
  auto short_slot = doc;
  // Both bytes are valid hex, so only the length can be refused.
  short_slot["slots"]["0:15"] = "08 13";
  write(short_slot.dump());
  auto loaded = load_state(dir / "mouse.json");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), (dir / "mouse.json").string() + ": slot 0:15 is not 1043 bytes of hex text");
}

}  // namespace
}  // namespace qs::sim
