/*
 * Checks when MouseKnowledge hands out the button tables it was given and when it withholds them.
 * A table is stored together with the epoch its reader saw, and the set comes back only when all
 * five tables are present and current. A link change or an explicit raise moves the epoch on and
 * drops the set, while forget_table takes out a single profile.
 */
#include <gtest/gtest.h>

#include <functional>

#include "mouse/mouse_knowledge.h"

namespace qs::mouse {
namespace {

// Each byte equals the profile number, so a table stored under the wrong profile shows up in a
// comparison.
Bytes table_of(std::uint8_t profile) { return Bytes(kButtonTableSize, profile); }

// Five tables read under the current epoch, on the link `opening`.
void keep_all(MouseKnowledge& knowledge, std::uint64_t opening = 7) {
  // The link comes first because a new opening can raise the epoch; the tables must carry the
  // epoch in force after that.
  knowledge.see_link(opening);
  for (std::uint8_t profile = 0; profile <= kMaxProfile; ++profile) {
    knowledge.keep_table(profile, table_of(profile), knowledge.epoch());
  }
}

TEST(MouseKnowledgeTest, StartsRaisedAndKeepsAllFiveTablesReadUnderOneEpoch) {
  MouseKnowledge knowledge;
  EXPECT_EQ(knowledge.epoch(), 1u) << "the resident just started";
  EXPECT_FALSE(knowledge.kept().tables);
  keep_all(knowledge);
  const auto kept = knowledge.kept();
  ASSERT_TRUE(kept.tables);
  EXPECT_EQ(kept.epoch, knowledge.epoch());
  for (std::uint8_t profile = 0; profile <= kMaxProfile; ++profile) EXPECT_EQ((*kept.tables)[profile], table_of(profile));
  // The same link seen again changes nothing.
  knowledge.see_link(7);
  EXPECT_EQ(knowledge.kept().epoch, kept.epoch);
  EXPECT_TRUE(knowledge.kept().tables);
}

// Every way the mouse may have changed outside our control raises the epoch and forgets
// what was read before it.
TEST(MouseKnowledgeTest, EachCauseRaisesTheEpochAndForgetsTheTables) {
  struct Case {
    const char* cause;
    std::function<void(MouseKnowledge&)> happen;
  };
  const Case cases[] = {
      {"the link dropped", [](MouseKnowledge& k) { k.see_link(std::nullopt); }},
      {"the link came back or changed (another opening)", [](MouseKnowledge& k) { k.see_link(8); }},
      {"the dongle's link changed, the machine resumed or another program held the mouse",
       [](MouseKnowledge& k) { k.raise(); }},
  };
  for (const auto& c : cases) {
    MouseKnowledge knowledge;
    keep_all(knowledge);
    // Taken after keep_all, so the comparison below measures only the rise caused by this case.
    const std::uint64_t before = knowledge.epoch();
    c.happen(knowledge);
    EXPECT_GT(knowledge.epoch(), before) << c.cause;
    EXPECT_FALSE(knowledge.kept().tables) << c.cause;
  }
}

TEST(MouseKnowledgeTest, ATableReadAcrossARaiseOrBeingWrittenIsNotKept) {
  MouseKnowledge knowledge;
  keep_all(knowledge);
  const std::uint64_t under = knowledge.epoch();
  knowledge.raise();
  // All five tables are offered, so a missing profile cannot explain the refusal: only the old
  // epoch can.
  for (std::uint8_t profile = 0; profile <= kMaxProfile; ++profile) knowledge.keep_table(profile, table_of(9), under);
  EXPECT_FALSE(knowledge.kept().tables) << "read before the raise";

  keep_all(knowledge);
  // One absent table is enough to withhold the whole set, though the other four are still held:
  // putting back profile 3 alone completes it again.
  knowledge.forget_table(3);
  EXPECT_FALSE(knowledge.kept().tables) << "written, not read back yet";
  knowledge.keep_table(3, table_of(42), knowledge.epoch());
  ASSERT_TRUE(knowledge.kept().tables);
  EXPECT_EQ((*knowledge.kept().tables)[3], table_of(42)) << "the read-back is kept";
  // Profiles beyond the mouse's are not kept anywhere.
  knowledge.keep_table(kMaxProfile + 1, table_of(1), knowledge.epoch());
  knowledge.forget_table(kMaxProfile + 1);
  // Had the profile out of range touched a real one, the set would now be incomplete.
  EXPECT_TRUE(knowledge.kept().tables);
}

}  // namespace
}  // namespace qs::mouse
