/*
 * Runs a small HTTPS server on its own thread. The constructor prepares certificate, listener and
 * stop pipe, then starts run(), which hands each accepted connection to answer() and finishes it
 * before taking the next. answer() records the request head, looks up the path and writes the
 * response, at once or through drip(). The mutex guards the response table and the recorded heads,
 * which the test's thread shares with the server's. A byte in the stop pipe ends a drip as well as
 * the loop, so the destructor can join the thread.
 */
#include "update/tests/https_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "core/tests/temp_dir.h"

namespace qs::update::testing {
namespace {

void make_certificates(const std::filesystem::path& dir) {
  // The temporary stream closes at the end of the statement, so the file is complete before
  // openssl reads it. Clients connect by address, so the certificate needs an IP entry as its
  // alternative name.
  std::ofstream(dir / "server.ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  const std::string script =
      "cd '" + dir.string() + "' && openssl req -x509" + ec +
      " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Quillspark test CA' && openssl req" + ec +
      " -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && openssl x509 -req -in server.csr"
      " -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext -out server.pem";
  // The steps are joined by &&, so a failure in one of them gives a non-zero result here.
  if (std::system((script + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("openssl could not make the test certificates");
  }
}

// The test authority and the server's certificate for 127.0.0.1, made once per run.
const std::filesystem::path& certificates() {
  static const qs::testing::TempDir dir;
  // The comma expression runs make_certificates() and yields true, so a static initialiser does
  // the work once even if several threads arrive together. If it throws, the next call tries
  // again.
  static const bool made = (make_certificates(dir.path()), true);
  (void)made;
  return dir.path();
}

// A listening TCP socket on 127.0.0.1 with a port of the system's choosing.
int listen_on_loopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the zeroed address is 0, which lets the system pick one; getsockname() then
  // overwrites the address with the port actually given.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

const char* reason(int status) { return status < 400 ? "OK" : "Error"; }

}  // namespace

struct HttpsTestServer::Tls {
  SSL_CTX* context = nullptr;
};

std::string HttpsTestServer::ca_file() { return (certificates() / "ca.pem").string(); }

HttpsTestServer::HttpsTestServer() : tls_(new Tls) {
  ::signal(SIGPIPE, SIG_IGN);  // clients hang up in the middle of long bodies
  const auto& dir = certificates();
  tls_->context = SSL_CTX_new(TLS_server_method());
  if (tls_->context == nullptr ||
      SSL_CTX_use_certificate_chain_file(tls_->context, (dir / "server.pem").c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(tls_->context, (dir / "server.key").c_str(), SSL_FILETYPE_PEM) != 1) {
    throw std::runtime_error("cannot set up the test TLS server");
  }
  listener_ = listen_on_loopback(port_);
  if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // The thread starts last because run() uses the context, the listener and the pipe without a
  // lock.
  thread_ = std::thread([this] { run(); });
}

HttpsTestServer::~HttpsTestServer() {
  // Nobody reads this byte, so the pipe stays readable: drip() sees it and gives up, and run()
  // then sees it too and returns.
  const char stop = 0;
  (void)!::write(stop_[1], &stop, 1);
  // The thread must have ended before the descriptors are closed and the context is freed, since
  // it uses them until then.
  thread_.join();
  ::close(stop_[0]);
  ::close(stop_[1]);
  ::close(listener_);
  SSL_CTX_free(tls_->context);
  delete tls_;
}

// A second call for the same path replaces the response. The path starts with a slash, as in the
// request line.
void HttpsTestServer::serve(const std::string& path, TestResponse response) {
  std::lock_guard lock(mutex_);
  responses_[path] = std::move(response);
}

std::vector<std::string> HttpsTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpsTestServer::run() {
  for (;;) {
    pollfd fds[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // The stop pipe is looked at first, so no waiting connection is accepted once the server is to
    // stop.
    if (fds[1].revents != 0) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // A client that connects and then stays silent would otherwise block the thread, and with it
    // the destructor's join.
    const timeval limit{5, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    answer(connection);
    ::close(connection);
  }
}

void HttpsTestServer::answer(int connection) {
  SSL* ssl = SSL_new(tls_->context);
  SSL_set_fd(ssl, connection);
  if (SSL_accept(ssl) == 1) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const int got = SSL_read(ssl, buffer, sizeof buffer);
      if (got <= 0) break;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    // In "GET /version.json HTTP/1.1" the first space is at 3, so the path starts at 4 and runs to
    // the space at 17, 13 characters. Without any head, npos + 1 wraps to 0, the path is empty and
    // the answer is 404.
    const auto path_start = head.find(' ') + 1;
    const std::string path = head.substr(path_start, head.find(' ', path_start) - path_start);
    TestResponse response{404, "not found"};
    {
      // The response is copied under the lock and written after its release, so a long drip does
      // not block serve() or requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(head);
      if (auto it = responses_.find(path); it != responses_.end()) response = it->second;
    }
    const std::string head_out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                                 reason(response.status) + "\r\nContent-Length: " +
                                 std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (response.drip.count() == 0) {
      const std::string reply = head_out + response.body;
      SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
      SSL_shutdown(ssl);
    } else if (SSL_write(ssl, head_out.data(), static_cast<int>(head_out.size())) > 0 &&
               drip(ssl, response.body, response.drip)) {
      SSL_shutdown(ssl);
    }
  }
  SSL_free(ssl);
  // A failed handshake leaves entries in this thread's OpenSSL error queue, which would otherwise
  // carry over to the next connection.
  ERR_clear_error();
}

bool HttpsTestServer::drip(void* ssl, const std::string& body, std::chrono::milliseconds gap) {
  for (const char byte : body) {
    if (SSL_write(static_cast<SSL*>(ssl), &byte, 1) <= 0) return false;
    pollfd stop{stop_[0], POLLIN, 0};
    // This poll is also the pause between bytes: it returns 0 once the gap has passed, and
    // something else at once when the server stops.
    if (::poll(&stop, 1, static_cast<int>(gap.count())) != 0) return false;
  }
  return true;
}

// Nothing ever calls accept: the system completes the TCP connection from the listen queue, and
// the client then waits for a handshake answer.
SilentServer::SilentServer() { listener_ = listen_on_loopback(port_); }

SilentServer::~SilentServer() { ::close(listener_); }

}  // namespace qs::update::testing
