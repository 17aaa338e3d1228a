#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qs::update::testing {

struct TestResponse {
  int status = 200;
  std::string body;
  // Non-zero: the body goes out one byte at a time, this far apart, until the client
  // hangs up.
  std::chrono::milliseconds drip{0};
};

// An HTTPS server on 127.0.0.1, one connection at a time, answering from a table of
// paths (404 otherwise). Its certificate comes from a test authority made with the
// openssl tool; only clients given ca_file() trust it.
class HttpsTestServer {
 public:
  HttpsTestServer();
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string base() const { return "https://" + host() + "/"; }
  static std::string ca_file();

  void serve(const std::string& path, TestResponse response);
  // The heads of the requests received, in order.
  std::vector<std::string> requests() const;

 private:
  void run();
  void answer(int connection);
  // Writes `body` a byte at a time; false once the client or the server stops.
  bool drip(void* ssl, const std::string& body, std::chrono::milliseconds gap);

  struct Tls;
  Tls* tls_;
  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::map<std::string, TestResponse> responses_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A loopback port that takes connections and never says a word.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int listener_ = -1;
  int port_ = 0;
};

}  // namespace qs::update::testing
