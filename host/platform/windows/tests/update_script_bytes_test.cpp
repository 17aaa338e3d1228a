#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/update_install.h"
#include "platform/windows/wide_text.h"

namespace qs::platform {
namespace {

// cmd.exe reads a batch file in the console code page: what the script says must come
// back as the same text when read that way.
std::wstring read_as_console(const std::string& bytes) {
  std::wstring wide(bytes.size(), L'\0');
  const int size = MultiByteToWideChar(GetOEMCP(), 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                       static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(size));
  return wide;
}

TEST(UpdateScriptBytesTest, APathWithAccentsReadsBackInTheConsoleCodePage) {
  const std::string script = "msiexec /i \"C:\\Users\\Zo\xC3\xA9\\AppData\\Local\\Temp\\x.msi\"\r\n";
  const auto bytes = update_script_bytes(script);
  ASSERT_TRUE(bytes.has_value()) << bytes.error();
  EXPECT_NE(*bytes, script);  // UTF-8 is not how cmd.exe reads it
  EXPECT_EQ(read_as_console(*bytes), widen(script));
}

TEST(UpdateScriptBytesTest, ACharacterTheCodePageLacksIsAnErrorNotAWrongPath) {
  const auto bytes = update_script_bytes("set folder=C:\\Users\\\xF0\x9F\x98\x80\r\n");
  ASSERT_FALSE(bytes.has_value());
  EXPECT_NE(bytes.error().find("console code page"), std::string::npos) << bytes.error();
}

}  // namespace
}  // namespace qs::platform
