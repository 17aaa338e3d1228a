/*
 * Fixes the exact text that JSON values are saved as. Tables of parsed input and expected output
 * cover layout and number forms through `to_file_text`, while a seeded random run sends doubles
 * through `float_text` and back through the parser. Two digit counters, one based on the standard
 * library and one on the produced text, show that no digit is wasted.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "storage/json_text.h"

namespace qs::storage {
namespace {

using nlohmann::json;

TEST(FileTextTest, Layout) {
  struct Case {
    const char* parsed;
    const char* text;
  };
  // Two spaces per level, empty containers on one line and no newline at the end. Non-ASCII text
  // and the slash stay as they are, while control characters, quotes and backslashes are escaped.
  const Case cases[] = {
      {R"({"b": 1, "a": {"d": 2, "c": []}})",
       "{\n  \"a\": {\n    \"c\": [],\n    \"d\": 2\n  },\n  \"b\": 1\n}"},
      {"{}", "{}"},
      {"[]", "[]"},
      {"[{}, [], [null, true, false]]",
       "[\n  {},\n  [],\n  [\n    null,\n    true,\n    false\n  ]\n]"},
      // ascending byte order: upper case, lower case, then non-ASCII
      {R"({"z": 1, "é": 2, "a": 3, "Z": 4})", "{\n  \"Z\": 4,\n  \"a\": 3,\n  \"z\": 1,\n  \"é\": 2\n}"},
      {R"({"k\"ey": "é ü 日本 \u0001 \\ / \n"})", "{\n  \"k\\\"ey\": \"é ü 日本 \\u0001 \\\\ / \\n\"\n}"},
      {"\"plain\"", "\"plain\""},
  };
  for (const auto& c : cases) {
    auto text = to_file_text(json::parse(c.parsed));
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, c.text) << c.parsed;
  }
}

TEST(FileTextTest, NumbersKeepTheirKindInTheShortestForm) {
  struct Case {
    const char* parsed;
    const char* text;
  };
  // The table pins where the forms change: 1e15 is written out with ".0" but 1e16 keeps its
  // exponent, and 0.00001 is written out but 1e-7 is not. The two 64-bit extremes must stay
  // integers.
  const Case cases[] = {
      {"1", "1"},
      {"-0", "0"},  // read as the integer 0
      {"-0.0", "-0.0"},
      {"1.5", "1.5"},
      {"1e300", "1e300"},
      {"0.1", "0.1"},
      {"1.0", "1.0"},
      {"1E2", "100.0"},
      {"1e-7", "1e-7"},
      {"0.00001", "0.00001"},
      {"1e15", "1000000000000000.0"},
      {"1e16", "1e16"},
      {"123.456", "123.456"},
      {"-2.5e-10", "-2.5e-10"},
      {"5e-324", "5e-324"},
      {"1.7976931348623157e308", "1.7976931348623157e308"},
      {"18446744073709551615", "18446744073709551615"},
      {"-9223372036854775808", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    auto text = to_file_text(json::parse(c.parsed));
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, c.text) << c.parsed;
  }
}

std::size_t shortest_digit_count(double value) {
  char buffer[32];
  // Without a precision, to_chars gives the shortest digits that read back exactly. For 123.456
  // the mantissa is "1.23456": seven characters, less the point, make six digits.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific).ptr;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  text = text.substr(0, text.find('e'));
  return text.size() - (text.find('.') == std::string_view::npos ? 0 : 1);
}

std::size_t digit_count(const std::string& text) {
  std::string mantissa = text.substr(0, text.find('e'));
  // Zeros at either end only place the decimal point: "100.0" counts as 1 digit, "1000.5" as 5.
  auto first = mantissa.find_first_of("123456789");
  auto last = mantissa.find_last_of("123456789");
  // Zero has no such digit; 1 matches the single "0" that to_chars writes.
  if (first == std::string::npos) return 1;
  std::size_t count = 0;
  for (auto i = first; i <= last; ++i) count += mantissa[i] != '.';
  return count;
}

TEST(FileTextTest, AnyDoubleReadsBackBitForBitWithTheFewestDigits) {
  std::mt19937_64 random(20240601);
  // Odd rounds take raw bits; even rounds scale an integer by a power of ten from -40 to 19.
  for (int i = 0; i < 40000; ++i) {
    // Any bit pattern, or a decimal-looking number across the fixed and exponent forms.
    const double value = i % 2 ? std::bit_cast<double>(random())
                               : static_cast<double>(random() >> (random() % 64)) * std::pow(10.0, int(random() % 60) - 40);
    // Raw bits can spell infinity or NaN, which JSON cannot express.
    if (!std::isfinite(value)) continue;
    const auto text = float_text(value);
    const auto back = json::parse(text);
    ASSERT_TRUE(back.is_number_float()) << text;
    // Comparing bits also tells -0.0 from 0.0, which == would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back.get<double>()), std::bit_cast<std::uint64_t>(value)) << text;
    ASSERT_EQ(digit_count(text), shortest_digit_count(value)) << text;
  }
}

TEST(FileTextTest, InvalidUtf8IsAnErrorNotAThrow) {
  // A stray byte in a value, a cut sequence in a key, and an encoded surrogate inside an array.
  for (const json& value : {json("ab\xff"), json{{"\xc3", 1}}, json::array({1, "\xed\xa0\x80"})}) {
    auto text = to_file_text(value);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "cannot save text that is not valid UTF-8");
  }
}

}  // namespace
}  // namespace qs::storage
