/*
 * Checks the memory a fresh simulated mouse starts with, byte by byte at fixed offsets: first one
 * macro, then the button tables of all profiles and the remaining macros. Two helpers support
 * this, one reading the checksum a record carries and one recomputing it from the other bytes.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "sim/factory.h"

namespace qs::sim {
namespace {

// The low byte comes first: a record ending in 0x30, 0x0A carries 0x0A30.
unsigned stored_checksum(const Bytes& record) {
  return record[record.size() - 2] | (record[record.size() - 1] << 8);
}

// Leaves out the two checksum bytes themselves and keeps the low 16 bits of the sum.
unsigned computed_checksum(const Bytes& record) {
  return std::accumulate(record.begin(), record.end() - 2, 0u) & 0xFFFF;
}

TEST(Factory, FireLeftClickStructMatchesItsWorkedExample) {
  const Bytes macro = factory_memory().slots.at({0, 15});
  ASSERT_EQ(macro.size(), kMacroSize);
  EXPECT_EQ(Bytes(macro.begin(), macro.begin() + 5), (Bytes{0x08, 0x13, 0x04, 0x00, 0x0F}));
  // Reading the name as a C string also requires a zero byte right after its text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&macro[5])), "MY MACROS");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&macro[45])), "FireLeftClick");
  EXPECT_EQ(macro[77], 1);
  EXPECT_EQ(macro[79], 0);
  EXPECT_EQ(Bytes(macro.begin() + 81, macro.begin() + 86), (Bytes{0x01, 0xF0, 0x9E, 0xF0, 0x00}));
  EXPECT_EQ(macro[1041], 0x30);
  EXPECT_EQ(macro[1042], 0x0A);
}

TEST(Factory, FreshMouseHoldsFiveTablesAndThreeMacrosOfProfileZero) {
  const Memory m = factory_memory();
  EXPECT_EQ(m.active, 0);
  for (std::uint8_t p = 0; p < kProfiles; ++p) {
    const Bytes& t = m.tables[p];
    ASSERT_EQ(t.size(), kTableSize);
    EXPECT_EQ(t[2], p);
    EXPECT_EQ(stored_checksum(t), computed_checksum(t)) << "profile " << int(p);
    // Entries are four bytes each and start after three leading bytes, so entry 7 covers bytes 31
    // to 34.
    auto entry = [&](int i) { return Bytes(t.begin() + 3 + 4 * i, t.begin() + 7 + 4 * i); };
    EXPECT_EQ(entry(7), (Bytes{0, 0, 1, 2}));
    EXPECT_EQ(entry(13), (Bytes{0, 0, 1, 0x0A}));
    // From here on the entries differ by profile: only profile 0 has them filled, the others must
    // hold zeros.
    EXPECT_EQ(entry(9), p == 0 ? (Bytes{0, 0x1D, 0, 6}) : (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(entry(15), p == 0 ? (Bytes{0, 1, 1, 7}) : (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(entry(24), p == 0 ? (Bytes{0, 1, 0, 7}) : (Bytes{0, 0, 0, 0}));
  }
  ASSERT_EQ(m.slots.size(), 3u);
  const Bytes& counted = m.slots.at({0, 24});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&counted[45])), "Coup a Coup");
  EXPECT_EQ(counted[77], 0);
  EXPECT_EQ(counted[79], 1);
  EXPECT_EQ(stored_checksum(counted), computed_checksum(counted));
  EXPECT_EQ(Bytes(m.slots.at({0, 16}).begin() + 81, m.slots.at({0, 16}).begin() + 85),
            (Bytes{0x01, 0xF1, 0xEB, 0xF1}));
}

}  // namespace
}  // namespace qs::sim
