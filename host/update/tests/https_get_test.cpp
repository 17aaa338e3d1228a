#include <gtest/gtest.h>

#include "update/https_get.h"
#include "update/tests/https_test_server.h"

namespace qs::update {
namespace {

using namespace std::chrono_literals;

struct HttpsGetTest : ::testing::Test {
  testing::HttpsTestServer server;
  HttpsLimits limits{5000ms, 1 << 20, testing::HttpsTestServer::ca_file()};
};

TEST_F(HttpsGetTest, ReadsTheBodyAndSendsTheHeaders) {
  server.serve("/version.json", {200, "{}"});
  const auto body = https_get(server.base() + "version.json", limits, {"Cache-Control: no-cache"});
  ASSERT_TRUE(body) << body.error().text;
  EXPECT_EQ(*body, "{}");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("\r\nCache-Control: no-cache\r\n"), std::string::npos);
}

TEST_F(HttpsGetTest, ErrorStatusIsAFailureWithItsStatus) {
  server.serve("/gone.deb", {410, "gone"});
  const auto body = https_get(server.base() + "gone.deb", limits);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().status, 410);
  EXPECT_FALSE(body.error().while_reading);
  EXPECT_EQ(body.error().text, "The requested URL returned error: 410");
}

TEST_F(HttpsGetTest, BodyOverTheCapIsCutThere) {
  server.serve("/big.deb", {200, std::string(10000, 'b')});
  limits.max_body = 4096;
  const auto body = https_get(server.base() + "big.deb", limits);
  ASSERT_TRUE(body) << body.error().text;
  EXPECT_EQ(*body, std::string(4096, 'b'));
}

TEST_F(HttpsGetTest, ServerOutsideTheTrustedAuthoritiesIsRefused) {
  server.serve("/version.json", {200, "{}"});
  limits.ca_file.clear();  // the system's authorities do not know the test one
  const auto body = https_get(server.base() + "version.json", limits);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().status, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpsGetTest, PlainHttpIsRefused) {
  const auto body = https_get("http://127.0.0.1:1/version.json", limits);
  ASSERT_FALSE(body);
  EXPECT_NE(body.error().text.find("http"), std::string::npos) << body.error().text;
}

}  // namespace
}  // namespace qs::update
