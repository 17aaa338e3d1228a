#pragma once

#include <gio/gio.h>

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace qs::system {

// One host per user, with or without a session bus: the first launch holds a lock in
// the runtime folder and listens on a socket beside it; a later launch connects there,
// which asks the first to show its window, and ends.
class SingleInstance {
 public:
  // `name` names the lock and the socket inside `folder`.
  SingleInstance(std::filesystem::path folder, std::string name);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  enum class Claim { first, handed_over };
  // first: this process now holds the lock and its socket takes connections (they wait
  // until `listen`). handed_over: another process holds it and has been asked to show
  // its window. An error when neither could be done.
  std::expected<Claim, std::string> claim();

  // On the first launch, once its window exists: each later launch then runs `on_show`
  // on the GLib main loop.
  void listen(std::function<void()> on_show);

 private:
  std::expected<void, std::string> bind_socket();
  std::expected<void, std::string> ask_holder() const;
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self);

  std::filesystem::path lock_path_;
  std::filesystem::path socket_path_;
  int lock_fd_ = -1;
  GSocketService* service_ = nullptr;
  std::function<void()> on_show_;
};

}  // namespace qs::system
