/*
 * Drives platform::https_get over real TLS connections to a loopback server and checks the body it
 * returns or the error it reports. Each test gets a fresh server and fresh limits from the
 * fixture, so changing a limit in one test leaves the others alone. Tests that need an answer
 * register it with serve() before the request and may look at requests() afterwards.
 */
#include <gtest/gtest.h>

#include "platform/https_get.h"
#include "update/tests/https_test_server.h"

namespace qs::update {
namespace {

using namespace std::chrono_literals;

struct HttpsGetTest : ::testing::Test {
  testing::HttpsTestServer server;
  platform::HttpsLimits limits{5000ms, 1 << 20, testing::HttpsTestServer::ca_file(), 5000ms};
};

TEST_F(HttpsGetTest, ReadsTheBodyAndSendsTheHeaders) {
  server.serve("/version.json", {200, "{}"});
  const auto body = platform::https_get(server.base() + "version.json", limits, {"Cache-Control: no-cache"});
  ASSERT_TRUE(body) << body.error().text;
  EXPECT_EQ(*body, "{}");
  ASSERT_EQ(server.requests().size(), 1u);
  // The line breaks on both sides make this match a whole header line, not part of a longer one.
  EXPECT_NE(server.requests()[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
}

TEST_F(HttpsGetTest, ErrorStatusIsAFailureWithItsStatus) {
  server.serve("/gone.deb", {410, "gone"});
  const auto body = platform::https_get(server.base() + "gone.deb", limits);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().status, 410);
  // The status comes with the head of the answer, so this does not count as a failure while
  // reading, although the server sends a body too.
  EXPECT_FALSE(body.error().while_reading);
  EXPECT_EQ(body.error().text, "The requested URL returned error: 410");
}

TEST_F(HttpsGetTest, BodyOverTheCapIsTooLarge) {
  struct Case {
    std::size_t cap;
    std::string text;
  };
  // 4096 is a whole number of KiB and is reported as 4 KiB, while 9999 is not and is reported in
  // bytes. It is also one byte less than the body of 10000.
  const Case cases[] = {{4096, "too large (over 4 KiB)"}, {9999, "too large (over 9999 bytes)"}};
  server.serve("/big.deb", {200, std::string(10000, 'b')});
  for (const auto& c : cases) {
    limits.max_body = c.cap;
    const auto body = platform::https_get(server.base() + "big.deb", limits);
    ASSERT_FALSE(body) << c.cap;
    EXPECT_EQ(body.error().text, c.text);
    EXPECT_TRUE(body.error().too_large);
  }
  // A body exactly as long as the cap is still accepted.
  limits.max_body = 10000;
  EXPECT_EQ(platform::https_get(server.base() + "big.deb", limits), std::string(10000, 'b'));
}

// A server that sends its body one byte at a time never holds a request past its
// deadline, nor for long below the least speed.
TEST_F(HttpsGetTest, TrickleEndsAtTheDeadlineOrBelowTheLeastSpeed) {
  struct Case {
    const char* what;
    std::chrono::milliseconds timeout;
    std::chrono::milliseconds deadline;
    std::string text_start;
  };
  // At 10 ms a byte the whole body would take about 1000 seconds, so neither case can end by
  // completing. The second deadline of 60 seconds lies far beyond the 5 seconds allowed below,
  // which leaves only the speed rule to end that request.
  const Case cases[] = {
      {"deadline", 5000ms, 300ms, "timed out: no complete answer within 300 ms"},
      {"least speed", 1000ms, 60'000ms, "Operation too slow"},
  };
  server.serve("/slow.deb", {200, std::string(100'000, 's'), 10ms});
  for (const auto& c : cases) {
    limits.timeout = c.timeout;
    limits.deadline = c.deadline;
    const auto started = std::chrono::steady_clock::now();
    const auto body = platform::https_get(server.base() + "slow.deb", limits);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(body) << c.what;
    EXPECT_TRUE(body.error().text.starts_with(c.text_start)) << c.what << ": " << body.error().text;
    EXPECT_TRUE(body.error().while_reading) << c.what;
    EXPECT_LT(took, 5s) << c.what;
  }
}

TEST_F(HttpsGetTest, ServerOutsideTheTrustedAuthoritiesIsRefused) {
  server.serve("/version.json", {200, "{}"});
  limits.ca_file.clear();  // the system's authorities do not know the test one
  const auto body = platform::https_get(server.base() + "version.json", limits);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().status, 0);
  // The server records a head only after a completed handshake, so an empty list shows that the
  // client broke off before sending its request.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpsGetTest, PlainHttpIsRefused) {
  const auto body = platform::https_get("http://127.0.0.1:1/version.json", limits);
  ASSERT_FALSE(body);
  EXPECT_NE(body.error().text.find("http"), std::string::npos) << body.error().text;
}

}  // namespace
}  // namespace qs::update
