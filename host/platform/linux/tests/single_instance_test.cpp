/*
 * Exercises the single-instance socket with holder and asker in one process. A holder claims a
 * folder and listens on the main loop; ask() blocks, so beside_loop runs it on a second thread
 * while this one keeps the loop turning. The helpers with a raw connection play peers that stay
 * silent or send too much. Other users are mostly imitated by telling an instance to expect a
 * different user id, so few cases need root.
 */
#include "platform/linux/single_instance.h"

#include <gio/gunixsocketaddress.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "core/tests/temp_dir.h"
#include "platform/linux/runtime_trust.h"

namespace qs::platform {
namespace {

using nlohmann::json;
using Claim = SingleInstance::Claim;

// Runs `work` on a thread while this one runs the main loop the holder answers on.
template <typename Work>
auto beside_loop(Work work) {
  // The result type must be default-constructible, as the thread assigns to it later.
  decltype(work()) result{};
  std::atomic<bool> done = false;
  std::thread thread([&] {
    result = work();
    // Set after the result and before the wakeup: the loop may be asleep in a blocking iteration
    // with no event due, and would not look at `done` again without being woken.
    done = true;
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  thread.join();
  return result;
}

// A peer that speaks the socket directly, to send what the real client never does.
GSocketConnection* raw_connect(const std::filesystem::path& folder) {
  // The caller owns the connection, which is null on failure; it outlives the client and address
  // released here.
  GSocketClient* client = g_socket_client_new();
  GSocketAddress* address = g_unix_socket_address_new((folder / "app.sock").c_str());
  GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
  g_object_unref(address);
  g_object_unref(client);
  return connection;
}

std::string read_to_end(GSocketConnection* connection) {
  std::string text;
  char chunk[4096];
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  // Stops at 0, when the other side closes, and at -1 on an error. The holder has to close after
  // its answer for this to return, so it is run beside the loop.
  for (gssize count; (count = g_input_stream_read(in, chunk, sizeof chunk, nullptr, nullptr)) > 0;) {
    text.append(chunk, static_cast<std::size_t>(count));
  }
  return text;
}

// Runs the main loop until nothing is left to do now.
void drain_loop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// The iterator's own descriptor is counted too, so only differences between two calls mean
// anything.
std::size_t open_descriptors() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// Leaves the connection open, so the answer can be read from it.
void send_line(GSocketConnection* connection, const std::string& line) {
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
}

TEST(SingleInstanceTest, LaterLaunchesAreAnsweredUntilTheHolderEnds) {
  testing::TempDir dir;
  int heard = 0;
  {
    // The inner scope ends the holder before `next` is tried.
    SingleInstance first = single_instance_in("app", {.folder = dir.path() / "runtime"});
    ASSERT_EQ(first.claim(), Claim::first);
    first.listen([&](const json& request, SingleInstance::Respond respond) {
      ++heard;
      // Answers from a later turn of the loop, so `respond` has to work after the handler has
      // returned. The callback takes over the heap-held function and frees it after the one call.
      g_idle_add_once(
          [](gpointer data) {
            std::unique_ptr<std::function<void()>> answer(static_cast<std::function<void()>*>(data));
            (*answer)();
          },
          new std::function<void()>([respond, request] { respond({{"ok", request}}); }));
    });
    for (int launch = 1; launch <= 2; ++launch) {
      SingleInstance later = single_instance_in("app", {.folder = dir.path() / "runtime"});
      EXPECT_EQ(later.claim(), Claim::held_elsewhere);
      // The curly quotes are outside ASCII and must come back unchanged.
      const json request = {{"cmd", "profile"}, {"name", "Arena “FPS”"}};
      const auto reply = beside_loop([&] { return later.ask(request); });
      ASSERT_TRUE(reply.has_value()) << reply.error().text;
      EXPECT_EQ(*reply, (json{{"ok", request}}));
      EXPECT_EQ(heard, launch);
    }
  }
  // The holder is gone: the next launch is the first again, and nobody answers there.
  SingleInstance next = single_instance_in("app", {.folder = dir.path() / "runtime"});
  // Needs no loop, since nobody listens; a wait of zero gives up at once instead of allowing time
  // for a holder to start.
  const auto unanswered = next.ask({{"cmd", "show"}}, {.connect_wait = std::chrono::milliseconds(0)});
  ASSERT_FALSE(unanswered.has_value());
  EXPECT_TRUE(unanswered.error().unreachable);
  EXPECT_EQ(next.claim(), Claim::first);
}

TEST(SingleInstanceTest, ARequestOverTheLimitIsRefusedUnread) {
  testing::TempDir dir;
  SingleInstance first = single_instance_in("app", {.folder = dir.path()});
  ASSERT_EQ(first.claim(), Claim::first);
  int heard = 0;
  first.listen([&](const json&, SingleInstance::Respond respond) {
    ++heard;
    respond({{"ok", nullptr}});
  });
  const std::string reply = beside_loop([&] {
    GSocketConnection* connection = raw_connect(dir.path());
    // One byte over the limit and no newline, so the refusal cannot depend on a complete line.
    const std::string flood(SingleInstance::kLineLimit + 1, 'x');
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
    g_output_stream_write_all(out, flood.data(), flood.size(), nullptr, nullptr, nullptr);
    std::string text = read_to_end(connection);
    g_object_unref(connection);
    return text;
  });
  EXPECT_EQ(reply, "{\"error\":\"request too long\"}\n");
  EXPECT_EQ(heard, 0);
}

TEST(SingleInstanceTest, AnotherUsersProcessIsNotHeard) {
  testing::TempDir dir;
  // The holder accepts only a user id that is not ours, which makes this process the foreign one.
  SingleInstance first = single_instance_in("app", {.folder = dir.path(), .peer_user = ::getuid() + 1});
  ASSERT_EQ(first.claim(), Claim::first);
  int heard = 0;
  first.listen([&](const json&, SingleInstance::Respond respond) {
    ++heard;
    respond({{"ok", nullptr}});
  });
  const auto reply = beside_loop([&] { return first.ask({{"cmd", "show"}}); });
  ASSERT_FALSE(reply.has_value());
  // The holder was there but gave no answer, which is told apart from nobody listening.
  EXPECT_FALSE(reply.error().unreachable);
  EXPECT_EQ(heard, 0);
}

TEST(SingleInstanceTest, ASilentPeerNeitherBlocksOthersNorStays) {
  testing::TempDir dir;
  SingleInstance first = single_instance_in("app", {.folder = dir.path()});
  ASSERT_EQ(first.claim(), Claim::first);
  // The short timeout is what ends the last read of this test; the silent peer never closes by
  // itself.
  first.listen([](const json&, SingleInstance::Respond respond) { respond({{"ok", "shown"}}); },
               {.read_timeout = std::chrono::milliseconds(200)});
  GSocketConnection* silent = beside_loop([&] { return raw_connect(dir.path()); });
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
  // An ordinary file is enough here: something lying at the socket's path does not count as a
  // holder.
  std::ofstream(dir.path() / "app.sock") << "stale";
  SingleInstance first = single_instance_in("app", {.folder = dir.path()});
  EXPECT_EQ(first.claim(), Claim::first);
}

TEST(SingleInstanceTest, AnUnusableFolderIsAnError) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  // The folder's path is taken by a regular file, so no directory can be made there.
  SingleInstance instance = single_instance_in("app", {.folder = dir.path() / "file"});
  auto claimed = instance.claim();
  ASSERT_FALSE(claimed);
  EXPECT_NE(claimed.error().find("cannot create"), std::string::npos) << claimed.error();
}

TEST(SingleInstanceTest, PeersOverTheLimitWaitUnacceptedAndTheLimitIsToldOnce) {
  testing::TempDir dir;
  SingleInstance first = single_instance_in("app", {.folder = dir.path()});
  ASSERT_EQ(first.claim(), Claim::first);
  std::vector<std::size_t> told;
  // Reports each call of on_full into `told`, so a repeated notice shows up as a second element.
  first.listen([](const json& request, SingleInstance::Respond respond) { respond({{"ok", request}}); },
               {.max_peers = 2, .on_full = [&](std::size_t max_peers) { told.push_back(max_peers); }});
  // Lets the setup of listening finish, so that it does not count as growth later.
  drain_loop();
  const std::size_t before = open_descriptors();
  // Two idle peers, then two with a request.
  std::vector<GSocketConnection*> peers;
  // Connecting works without the loop because the kernel completes it while the peer waits to be
  // accepted. Peers are accepted in order, so the two idle ones take both places.
  for (int i = 0; i < 4; ++i) peers.push_back(raw_connect(dir.path()));
  // These lines lie in the socket buffers until the holder accepts their senders.
  for (int i = 2; i < 4; ++i) send_line(peers[i], "{\"cmd\":\"status\"}\n");
  drain_loop();
  // Six more than before: had all four been accepted, it would be eight.
  EXPECT_EQ(open_descriptors() - before, 4u + 2u) << "four ends here, two accepted there";
  EXPECT_EQ(told, std::vector<std::size_t>{2});

  // As the idle ones leave, the waiting ones are heard.
  for (int i = 0; i < 2; ++i) g_object_unref(peers[i]);
  // Each answer shows that a freed place went to a waiting peer and that the line sent earlier was
  // not lost.
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(beside_loop([&] { return read_to_end(peers[i]); }), "{\"ok\":{\"cmd\":\"status\"}}\n");
    g_object_unref(peers[i]);
  }
  EXPECT_EQ(told.size(), 1u) << "told once";
}

TEST(SingleInstanceTest, ThePeerLimitStaysWellBelowHalfTheDescriptors) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // The largest value is cut to the hard limit, above which the soft limit cannot be set.
  for (const rlim_t soft : {rlim_t{64}, rlim_t{1024}, std::min<rlim_t>(saved.rlim_max, 1 << 20)}) {
    rlimit lowered = saved;
    lowered.rlim_cur = soft;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    // For 64 descriptors the limit must lie from 16 to 31, for 1024 from 256 to 511. Above 4096
    // the lower bound stays at 1024.
    EXPECT_LT(default_max_peers(), soft / 2) << soft;
    EXPECT_GE(default_max_peers(), std::min<std::size_t>(soft / 4, 1024)) << soft;
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(SingleInstanceTest, AFolderOpenToOthersIsNeitherHeldNorAsked) {
  testing::TempDir dir;
  const auto shared = dir.path() / "runtime";
  std::filesystem::create_directory(shared);
  SingleInstance first = single_instance_in("app", {.folder = shared});
  ASSERT_EQ(first.claim(), Claim::first);
  int heard = 0;
  first.listen([&](const json&, SingleInstance::Respond respond) {
    ++heard;
    respond({{"ok", nullptr}});
  });
  // Opened up only after the first claim, so a holder is really listening when the later launch
  // refuses the folder. chmod sets the mode exactly, without the umask.
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);

  SingleInstance later = single_instance_in("app", {.folder = shared});
  const auto claimed = later.claim();
  ASSERT_FALSE(claimed.has_value());
  EXPECT_NE(claimed.error().find("is open to other users (mode 0777)"), std::string::npos) << claimed.error();
  const auto reply = beside_loop([&] { return later.ask({{"cmd", "status"}}); });
  ASSERT_FALSE(reply.has_value());
  EXPECT_FALSE(reply.error().unreachable) << "nothing is started in its place";
  EXPECT_TRUE(reply.error().untrusted);
  // claim() and ask() give the same reason in the same words.
  EXPECT_EQ(reply.error().text, claimed.error());
  EXPECT_EQ(heard, 0);
}

TEST(SingleInstanceTest, AHolderRunByAnotherUserIsToldNothing) {
  testing::TempDir dir;
  SingleInstance first = single_instance_in("app", {.folder = dir.path()});
  ASSERT_EQ(first.claim(), Claim::first);
  int heard = 0;
  first.listen([&](const json&, SingleInstance::Respond respond) {
    ++heard;
    respond({{"ok", "fake status"}});
  });
  // The reverse of an unwanted peer: here the asker expects the holder to run under another id and
  // must find out before it sends anything.
  const SingleInstance asker = single_instance_in("app", {.folder = dir.path(), .holder_user = ::getuid() + 1});
  const auto reply = beside_loop([&] { return asker.ask({{"cmd", "status"}}); });
  ASSERT_FALSE(reply.has_value());
  EXPECT_FALSE(reply.error().unreachable);
  EXPECT_TRUE(reply.error().untrusted);
  EXPECT_NE(reply.error().text.find("is run by"), std::string::npos) << reply.error().text;
  EXPECT_NE(reply.error().text.find("not by you: nothing was sent to it"), std::string::npos) << reply.error().text;
  // The handler never ran, which bears out the message that nothing was sent.
  EXPECT_EQ(heard, 0);
}

TEST(SingleInstanceTest, ALockLeftByAnotherUserIsNamedAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
  testing::TempDir dir;
  const auto lock = dir.path() / "app.lock";
  std::ofstream(lock) << "";
  // A real change of owner, unlike the ids moved by one elsewhere.
  ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
  SingleInstance later = single_instance_in("app", {.folder = dir.path()});
  const auto claimed = later.claim();
  ASSERT_FALSE(claimed.has_value());
  EXPECT_NE(claimed.error().find(lock.string() + " belongs to "), std::string::npos) << claimed.error();
  // Asked without a running loop, as there is no holder; up to 30 seconds are allowed for one, but
  // the lock's owner settles the matter first.
  const auto reply = later.ask({{"cmd", "status"}}, {.connect_wait = std::chrono::seconds(30)});
  ASSERT_FALSE(reply.has_value());
  EXPECT_TRUE(reply.error().untrusted) << "said at once, not after waiting for a start";
  EXPECT_EQ(reply.error().text, claimed.error());
}

TEST(RuntimeTrustTest, SaysWhoseFileOrFolderItIsAndWhatToDo) {
  testing::TempDir dir;
  const auto lock = dir.path() / "app.lock";
  std::ofstream(lock) << "";
  // Passed as the expected user, it makes files of our own look like someone else's.
  const uid_t other = ::getuid() + 1;
  struct Case {
    std::expected<void, std::string> result;
    // Part of the expected error text; empty where the check must succeed.
    std::string says;
  };
  // The checks run while this table is built. A missing lock passes even for another user, as
  // there is no owner to object to yet.
  const Case cases[] = {
      {check_runtime_folder(dir.path(), ::getuid()), ""},
      {check_own_file(lock, ::getuid()), ""},
      {check_own_file(dir.path() / "missing.lock", other), ""},
      {check_own_file(lock, other),
       ", from Quillspark run as that user: quit that one if it still runs, remove the file (sudo rm " + lock.string() +
           ") and try again"},
      {check_runtime_folder(dir.path(), other),
       "the runtime folder " + dir.path().string() + " belongs to "},
      {check_holder(dir.path() / "app.sock", std::nullopt, ::getuid()), "is run by an unknown user, not by you"},
  };
  for (const Case& c : cases) {
    if (c.says.empty()) {
      EXPECT_TRUE(c.result.has_value()) << c.result.error();
    } else {
      ASSERT_FALSE(c.result.has_value()) << c.says;
      EXPECT_NE(c.result.error().find(c.says), std::string::npos) << c.result.error();
    }
  }
}

}  // namespace
}  // namespace qs::platform
