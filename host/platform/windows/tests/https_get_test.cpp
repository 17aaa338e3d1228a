/*
 * Checks the failures of `https_get` that come before any HTTP answer, so each must report status
 * 0. The refused addresses are compared with their exact error text, while a failed connection
 * needs only some text, as its wording is the system's. The addresses point at this machine or are
 * not valid.
 */
#include <gtest/gtest.h>

#include <winsock2.h>

#include "platform/https_get.h"

namespace qs::platform {
namespace {

using namespace std::chrono_literals;

const HttpsLimits kLimits{2000ms, 1 << 20, "", 5000ms};

// A loopback port that nobody listens on once closed.
class LoopbackPort {
 public:
  // Port 0 in the zeroed address lets the system pick a free port; `getsockname` then tells which
  // one, in network byte order.
  LoopbackPort() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(socket_, 4);
    int size = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackPort() {
    // The socket must go before Winsock is shut down.
    close();
    WSACleanup();
  }
  void close() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    // Marks the socket as closed, so the destructor after an explicit `close` does not close it
    // again.
    socket_ = INVALID_SOCKET;
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/version.json"; }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;
};

TEST(WinHttpsGetTest, RefusesWhatIsNotPlainHttpsThroughTheSystemsAuthorities) {
  struct Case {
    std::string url;
    std::string ca_file;
    std::string text;
  };
  const Case cases[] = {
      {"http://127.0.0.1:1/version.json", "", "Protocol \"http\" not supported"},
      {"ftp://127.0.0.1/version.json", "", "Protocol \"ftp\" not supported"},
      {"not an address", "", "bad address: not an address"},
      {"https://127.0.0.1:1/version.json", "C:\\test-ca.pem", "a CA file is not supported on Windows"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so one case's CA file does not reach the next.
    HttpsLimits limits = kLimits;
    limits.ca_file = c.ca_file;
    const auto body = https_get(c.url, limits);
    ASSERT_FALSE(body) << c.url;
    EXPECT_EQ(body.error().text, c.text);
    EXPECT_EQ(body.error().status, 0);
  }
}

TEST(WinHttpsGetTest, NobodyListeningIsAFailureBeforeAnyAnswer) {
  LoopbackPort port;
  // The port number is kept after closing, so `url` now names a port that was just free and has no
  // listener.
  port.close();
  const auto body = https_get(port.url(), kLimits);
  ASSERT_FALSE(body);
  EXPECT_FALSE(body.error().text.empty());
  EXPECT_FALSE(body.error().while_reading);
  EXPECT_EQ(body.error().status, 0);
}

}  // namespace
}  // namespace qs::platform
