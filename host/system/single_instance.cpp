#include "system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace qs::system {
namespace {

constexpr char kShown[] = "shown\n";
// The holder may be between taking the lock and binding its socket: a few short tries.
constexpr int kConnectTries = 20;
constexpr auto kConnectPause = std::chrono::milliseconds(50);
constexpr guint kReplySeconds = 30;

std::string gerror_text(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path folder, std::string name)
    : lock_path_(folder / (name + ".lock")), socket_path_(folder / (name + ".sock")) {}

SingleInstance::~SingleInstance() {
  if (service_ != nullptr) {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
    std::error_code ignored;
    std::filesystem::remove(socket_path_, ignored);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::expected<SingleInstance::Claim, std::string> SingleInstance::claim() {
  std::error_code error;
  std::filesystem::create_directories(lock_path_.parent_path(), error);
  if (error) return std::unexpected("cannot create " + lock_path_.parent_path().string() + ": " + error.message());
  int fd = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected("cannot open " + lock_path_.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    if (cause != EWOULDBLOCK) return std::unexpected("cannot lock " + lock_path_.string() + ": " + std::strerror(cause));
    if (auto asked = ask_holder(); !asked) return std::unexpected(asked.error());
    return Claim::handed_over;
  }
  lock_fd_ = fd;
  if (auto bound = bind_socket(); !bound) return std::unexpected(bound.error());
  return Claim::first;
}

std::expected<void, std::string> SingleInstance::bind_socket() {
  // The lock is ours: a socket left there belongs to a holder that died.
  ::unlink(socket_path_.c_str());
  service_ = g_socket_service_new();
  g_socket_service_stop(service_);
  GSocketAddress* address = g_unix_socket_address_new(socket_path_.c_str());
  GError* error = nullptr;
  const gboolean added = g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error);
  g_object_unref(address);
  if (!added) return std::unexpected("cannot listen on " + socket_path_.string() + ": " + gerror_text(error));
  g_signal_connect(service_, "incoming", G_CALLBACK(on_incoming), this);
  return {};
}

void SingleInstance::listen(std::function<void()> on_show) {
  if (service_ == nullptr) return;
  on_show_ = std::move(on_show);
  g_socket_service_start(service_);
}

gboolean SingleInstance::on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto* self = static_cast<SingleInstance*>(data);
  // Connecting is the whole request: nothing the peer sends is read.
  if (self->on_show_) self->on_show_();
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  g_output_stream_write_all(out, kShown, sizeof kShown - 1, nullptr, nullptr, nullptr);
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  return TRUE;
}

std::expected<void, std::string> SingleInstance::ask_holder() const {
  GSocketAddress* address = g_unix_socket_address_new(socket_path_.c_str());
  GSocketClient* client = g_socket_client_new();
  g_socket_client_set_timeout(client, kReplySeconds);
  std::string failure;
  for (int attempt = 0; attempt < kConnectTries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kConnectPause);
    GError* error = nullptr;
    GSocketConnection* connection =
        g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, &error);
    if (connection == nullptr) {
      failure = gerror_text(error);
      continue;
    }
    char reply[sizeof kShown - 1] = {};
    gsize read = 0;
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    const gboolean got = g_input_stream_read_all(in, reply, sizeof reply, &read, nullptr, &error);
    g_object_unref(connection);
    if (got && read == sizeof reply && std::memcmp(reply, kShown, sizeof reply) == 0) {
      failure.clear();
      break;
    }
    failure = got ? "no answer" : gerror_text(error);
    break;
  }
  g_object_unref(client);
  g_object_unref(address);
  if (!failure.empty()) return std::unexpected("Quillspark is already running but did not answer (" + failure + ")");
  return {};
}

}  // namespace qs::system
