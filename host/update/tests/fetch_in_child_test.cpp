/*
 * Runs the real downloader program against a local HTTPS server to show that bodies, headers and
 * failures cross the process border intact, then checks the argument format alone, with no process
 * started.
 */
#include <gtest/gtest.h>

#include "update/fetch_in_child.h"
#include "update/fetch_protocol.h"
#include "update/tests/https_test_server.h"

namespace qs::update {
namespace {

using namespace std::chrono_literals;

// Each test gets its own server and limits, so a test may change `limits` freely.
struct FetchInChildTest : ::testing::Test {
  testing::HttpsTestServer server;
  platform::HttpsLimits limits{5000ms, 1 << 20, testing::HttpsTestServer::ca_file(), 5000ms};
};

// The downloader answers as https_get would in this process: the body, or the same failure.
TEST_F(FetchInChildTest, CarriesTheBodyHeadersAndFailuresAcross) {
  server.serve("/version.json", {200, "{\"v\": \"1.2.3\"}\n"});
  server.serve("/gone.deb", {410, "gone"});
  const auto body = fetch_in_child(QS_FETCH_PROGRAM, server.base() + "version.json", limits, {"X-Test: yes"});
  ASSERT_TRUE(body) << body.error().text;
  EXPECT_EQ(*body, "{\"v\": \"1.2.3\"}\n");
  // The line breaks on both sides make sure the header stands as a whole line of the request.
  EXPECT_NE(server.requests().at(0).find("\r\nX-Test: yes\r\n"), std::string::npos);

  const auto gone = fetch_in_child(QS_FETCH_PROGRAM, server.base() + "gone.deb", limits, {});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().status, 410);
  EXPECT_EQ(gone.error().text, "The requested URL returned error: 410");

  // The body has 15 bytes, over the limit of 4. The failure object still fits, since
  // fetch_in_child leaves room for it beyond the limit.
  limits.max_body = 4;
  const auto large = fetch_in_child(QS_FETCH_PROGRAM, server.base() + "version.json", limits, {});
  ASSERT_FALSE(large);
  EXPECT_TRUE(large.error().too_large);
}

TEST_F(FetchInChildTest, ADownloaderThatFailsOrIsMissingIsAFailure) {
  // This program starts but exits with 1 and prints nothing, so there is no failure object to
  // read; the next one cannot be started at all.
  EXPECT_EQ(fetch_in_child("/bin/false", server.base(), limits, {}).error().text, "the download stopped");
  EXPECT_TRUE(fetch_in_child("/nonexistent/quillspark-fetch", server.base(), limits, {})
                  .error()
                  .text.starts_with("cannot start the download: "));
}

TEST(FetchProtocolTest, AnAddressThatLooksLikeAnOptionStaysTheAddress) {
  const auto args = fetch_arguments("--header=x", {1000ms, 10, "", 2000ms}, {"A: b"});
  // The program name fills place 0, which read_fetch_arguments skips.
  std::vector<const char*> argv{"quillspark-fetch"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  const auto read = read_fetch_arguments(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->url, "--header=x");
  EXPECT_EQ(read->headers, std::vector<std::string>{"A: b"});
  EXPECT_EQ(read->limits.deadline, 2000ms);
  // Without "--" and the other required options, the request is refused.
  EXPECT_FALSE(read_fetch_arguments(2, std::vector<const char*>{"quillspark-fetch", "--timeout-ms=1"}.data()));
}

}  // namespace
}  // namespace qs::update
