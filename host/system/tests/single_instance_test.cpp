/*
 * Runs holders and clients of the same socket inside one process, each test in its own temporary
 * folder. The holder answers from the main loop, while a client's call blocks until its reply;
 * `beside_loop` therefore puts the client on a second thread and keeps the loop turning here. Most
 * exchanges use `ask`, and `raw_connect` with `read_to_end` plays the peers that break the
 * protocol.
 */
#include "system/single_instance.h"

#include <gio/gunixsocketaddress.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "core/tests/temp_dir.h"

namespace qs::system {
namespace {

using nlohmann::json;
using Claim = SingleInstance::Claim;

// Runs `work` on a thread while this one runs the main loop the holder answers on.
template <typename Work>
auto beside_loop(Work work) {
  // `work` must return a default-constructible value, since the result exists before the thread
  // fills it.
  decltype(work()) result{};
  std::atomic<bool> done = false;
  std::thread thread([&] {
    result = work();
    done = true;
    // The loop may be asleep in a blocking iteration with no event due. `done` is set first, so
    // the awakened loop finds it true and ends.
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  // `result` is read only once the thread has ended.
  thread.join();
  return result;
}

// A peer that speaks the socket directly, to send what the real client never does.
GSocketConnection* raw_connect(const SingleInstance& instance) {
  // Blocks until connected. The caller owns the connection, which is null on failure.
  GSocketClient* client = g_socket_client_new();
  GSocketAddress* address = g_unix_socket_address_new(instance.socket_path().c_str());
  GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
  g_object_unref(address);
  g_object_unref(client);
  return connection;
}

std::string read_to_end(GSocketConnection* connection) {
  std::string text;
  char chunk[4096];
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  // Ends at 0, when the peer has closed, and at -1, on an error; both return the text received so
  // far.
  for (gssize count; (count = g_input_stream_read(in, chunk, sizeof chunk, nullptr, nullptr)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(count));
  }
  return text;
}

TEST(SingleInstanceTest, LaterLaunchesAreAnsweredUntilTheHolderEnds) {
  testing::TempDir dir;
  int heard = 0;
  {
    SingleInstance first(dir.path() / "runtime", "app");
    ASSERT_EQ(first.claim(), Claim::first);
    first.listen([&](const json& request, SingleInstance::Respond respond) {
      ++heard;
      // The answer waits for a later turn of the loop, after the handler has returned, which shows
      // that `respond` may be kept and called afterwards. The heap-allocated function is freed by
      // the idle callback that runs it.
      g_idle_add_once(
          [](gpointer data) {
            std::unique_ptr<std::function<void()>> answer(static_cast<std::function<void()>*>(data));
            (*answer)();
          },
          new std::function<void()>([respond, request] { respond({{"ok", request}}); }));
    });
    // The second round shows that the holder goes on listening after its first answer.
    for (int launch = 1; launch <= 2; ++launch) {
      SingleInstance later(dir.path() / "runtime", "app");
      EXPECT_EQ(later.claim(), Claim::held_elsewhere);
      // The curly quotes check that text outside ASCII survives the trip both ways.
      const json request = {{"cmd", "profile"}, {"name", "Arena “FPS”"}};
      const auto reply = beside_loop([&] { return later.ask(request); });
      ASSERT_TRUE(reply.has_value()) << reply.error().text;
      EXPECT_EQ(*reply, (json{{"ok", request}}));
      EXPECT_EQ(heard, launch);
    }
  }
  // The holder is gone: the next launch is the first again, and nobody answers there.
  SingleInstance next(dir.path() / "runtime", "app");
  const auto unanswered = next.ask({{"cmd", "show"}}, std::chrono::milliseconds(0));
  ASSERT_FALSE(unanswered.has_value());
  EXPECT_TRUE(unanswered.error().unreachable);
  EXPECT_EQ(next.claim(), Claim::first);
}

TEST(SingleInstanceTest, ARequestOverTheLimitIsRefusedUnread) {
  testing::TempDir dir;
  SingleInstance first(dir.path(), "app");
  ASSERT_EQ(first.claim(), Claim::first);
  int heard = 0;
  first.listen([&](const json&, SingleInstance::Respond respond) {
    ++heard;
    respond({{"ok", nullptr}});
  });
  const std::string reply = beside_loop([&] {
    GSocketConnection* connection = raw_connect(first);
    // One byte over the limit and no newline: the holder must refuse on length alone, without
    // waiting for the line to end.
    const std::string flood(SingleInstance::kLineLimit + 1, 'x');
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    g_output_stream_write_all(out, flood.data(), flood.size(), nullptr, nullptr, nullptr);
    // Reading to the end also proves that the holder closes the connection after refusing,
    // otherwise this would not return.
    std::string text = read_to_end(connection);
    g_object_unref(connection);
    return text;
  });
  EXPECT_EQ(reply, "{\"error\":\"request too long\"}\n");
  EXPECT_EQ(heard, 0);
}

// No second user is needed: the holder is told to hear only the next uid, which makes this very
// process the stranger.
TEST(SingleInstanceTest, AnotherUsersProcessIsNotHeard) {
  testing::TempDir dir;
  SingleInstance first(dir.path(), "app");
  ASSERT_EQ(first.claim(), Claim::first);
  int heard = 0;
  first.listen([&](const json&, SingleInstance::Respond respond) {
    ++heard;
    respond({{"ok", nullptr}});
  }, {.peer_uid = ::getuid() + 1});
  const auto reply = beside_loop([&] { return first.ask({{"cmd", "show"}}); });
  ASSERT_FALSE(reply.has_value());
  // The connection was made and then dropped unanswered, which must not be mistaken for an absent
  // holder.
  EXPECT_FALSE(reply.error().unreachable);
  EXPECT_EQ(heard, 0);
}

TEST(SingleInstanceTest, ASilentPeerNeitherBlocksOthersNorStays) {
  testing::TempDir dir;
  SingleInstance first(dir.path(), "app");
  ASSERT_EQ(first.claim(), Claim::first);
  first.listen([](const json&, SingleInstance::Respond respond) { respond({{"ok", "shown"}}); },
               {.read_timeout = std::chrono::milliseconds(200)});
  // The peer connects and sends nothing, so only the 200 ms read timeout can end it.
  GSocketConnection* silent = beside_loop([&] { return raw_connect(first); });
  ASSERT_NE(silent, nullptr);
  // While the silent peer waits, another is answered at once.
  const auto reply = beside_loop([&] { return first.ask({{"cmd", "show"}}); });
  ASSERT_TRUE(reply.has_value()) << reply.error().text;
  EXPECT_EQ(*reply, (json{{"ok", "shown"}}));
  // Then the silent one is dropped: its connection ends without an answer.
  EXPECT_EQ(beside_loop([&] { return read_to_end(silent); }), "");
  g_object_unref(silent);
}

TEST(SingleInstanceTest, ASocketLeftByADeadHolderIsReplaced) {
  testing::TempDir dir;
  // The name "app" gives the socket "app.sock". A plain file in its place blocks the path as an
  // abandoned socket would.
  std::ofstream(dir.path() / "app.sock") << "stale";
  SingleInstance first(dir.path(), "app");
  EXPECT_EQ(first.claim(), Claim::first);
}

TEST(SingleInstanceTest, AnUnusableFolderIsAnError) {
  testing::TempDir dir;
  // A plain file stands where the folder should be, so creating the folder fails, whatever rights
  // the user has.
  std::ofstream(dir.path() / "file") << "x";
  SingleInstance instance(dir.path() / "file", "app");
  auto claimed = instance.claim();
  ASSERT_FALSE(claimed);
  EXPECT_NE(claimed.error().find("cannot create"), std::string::npos) << claimed.error();
}

}  // namespace
}  // namespace qs::system
