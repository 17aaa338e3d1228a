/*
 * Checks read_version_document, which turns the text of a version document into the JSON reply of
 * an update check, or into an error text. No network is involved: the body, the base address and
 * the package format are all passed in. The reply carries the package address under "msi" for both
 * formats.
 */
#include <gtest/gtest.h>

#include "update/version_document.h"

namespace qs::update {
namespace {

using nlohmann::json;

// Ends in a slash, as the default package name is appended to it directly.
constexpr std::string_view kBase = "https://q.example.org/";

// With only a version given, 0.2.0 goes into a file name that follows the format's own pattern,
// and the other texts become empty.
TEST(VersionDocumentTest, FillsDefaultsForEachFormat) {
  const auto deb = read_version_document(R"({"version":"0.2.0"})", kBase, kDebianPackage);
  ASSERT_TRUE(deb) << deb.error();
  EXPECT_EQ(*deb, (json{{"version", "0.2.0"},
                          {"msi", "https://q.example.org/quillspark_0.2.0_amd64.deb"},
                          {"notes", ""},
                          {"released", ""},
                          {"current", "0.1.2"}}));
  const auto windows = read_version_document(R"({"version":"0.2.0"})", kBase, kWindowsInstaller);
  ASSERT_TRUE(windows) << windows.error();
  EXPECT_EQ((*windows)["msi"], "https://q.example.org/Quillspark-0.2.0.msi");
}

// The Debian reply takes its address from "deb" and the Windows one from "msi". The unknown member
// "extra" is dropped without an error.
TEST(VersionDocumentTest, TakesEachFormatsOwnMemberWhenItIsText) {
  const std::string document = R"({"version":"0.3.1","msi":"https://q.example.org/w.msi",
      "deb":"https://q.example.org/l.deb","notes":"Faster sync","released":"2025-04-01","extra":1})";
  const auto deb = read_version_document(document, kBase, kDebianPackage);
  ASSERT_TRUE(deb) << deb.error();
  EXPECT_EQ(*deb, (json{{"version", "0.3.1"},
                          {"msi", "https://q.example.org/l.deb"},
                          {"notes", "Faster sync"},
                          {"released", "2025-04-01"},
                          {"current", "0.1.2"}}));
  const auto windows = read_version_document(document, kBase, kWindowsInstaller);
  ASSERT_TRUE(windows) << windows.error();
  EXPECT_EQ((*windows)["msi"], "https://q.example.org/w.msi");
}

// An empty text, a number and a null all fall back to the default; only the version is required.
TEST(VersionDocumentTest, MembersOfOtherTypesOrEmptyReadAsMissing) {
  const auto result = read_version_document(
      R"({"version":"1.0","deb":"","notes":5,"released":null})", kBase, kDebianPackage);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ((*result)["msi"], "https://q.example.org/quillspark_1.0_amd64.deb");
  EXPECT_EQ((*result)["notes"], "");
  EXPECT_EQ((*result)["released"], "");
  EXPECT_EQ(read_version_document(R"({"version":"1.0","deb":7})", kBase, kDebianPackage)->at("msi"),
            "https://q.example.org/quillspark_1.0_amd64.deb");
}

TEST(VersionDocumentTest, Failures) {
  // All of these are valid JSON. The array and the bare string hold a version but are not objects,
  // and the number 2 is not text.
  for (const char* body : {R"({"version":""})", R"({"version":2})", R"({"notes":"x"})",
                           R"(["0.2.0"])", R"("0.2.0")"}) {
    const auto result = read_version_document(body, kBase, kDebianPackage);
    ASSERT_FALSE(result) << body;
    EXPECT_EQ(result.error(), "manifest has no version") << body;
  }
  // These do not parse at all: an empty body, a web page, and an object without its closing brace.
  for (const char* body : {"", "<html>", R"({"version":"0.2.0")"}) {
    const auto result = read_version_document(body, kBase, kDebianPackage);
    ASSERT_FALSE(result) << body;
    EXPECT_TRUE(result.error().starts_with("manifest json: ")) << result.error();
  }
}

}  // namespace
}  // namespace qs::update
