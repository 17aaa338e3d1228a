#include <gtest/gtest.h>

#include "platform/own_executable.h"
#include "update/fetch_in_child.h"

namespace qs::update {
namespace {

using namespace std::chrono_literals;

// The downloader is found and started as the resident does, and its refusal comes back
// in its own words.
TEST(FetchInChildTest, TheDownloaderBesideTheProgramCarriesItsRefusalAcross) {
  const auto program = platform::companion_program("quillspark-fetch", "/nonexistent");
  const auto body = fetch_in_child(program, "http://127.0.0.1:1/version.json", {1000ms, 1024, "", 2000ms}, {});
  ASSERT_FALSE(body);
  EXPECT_NE(body.error().text.find("\"http\""), std::string::npos) << body.error().text;
  EXPECT_EQ(body.error().status, 0);
}

}  // namespace
}  // namespace qs::update
