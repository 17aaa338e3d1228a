/*
 * Runs two SingleInstance objects of the same name inside one process to check claiming, asking
 * and releasing. A request goes out on a helper thread while the test thread runs the event loop
 * that serves the listener. The reply and the list of heard requests then show that the message
 * arrived whole.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/event_loop.h"
#include "platform/windows/message_loop.h"
#include "platform/single_instance.h"

namespace qs::platform {
namespace {

using nlohmann::json;

// Asks from another thread while this one runs the event loop, which the holder's
// handler needs; the loop ends once the answer is in.
std::expected<json, SingleInstance::AskError> ask_while_looping(const SingleInstance& asker, const json& request) {
  // Written by the client thread and read only after join(), so it needs no lock.
  std::expected<json, SingleInstance::AskError> answer;
  std::thread client([&] {
    answer = asker.ask(request, {});
    quit_message_loop(0);
  });
  run_message_loop();
  client.join();
  return answer;
}

TEST(WindowsSingleInstanceTest, ALaterLaunchHandsItsRequestToTheFirst) {
  auto executor = make_executor();
  ASSERT_TRUE(executor);
  // The process id keeps test runs that overlap from claiming each other's name.
  const std::string name = "quillspark-test-" + std::to_string(GetCurrentProcessId());
  SingleInstance first(name);
  ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
  SingleInstance later(name);
  ASSERT_EQ(later.claim(), SingleInstance::Claim::held_elsewhere);

  std::vector<json> heard;
  first.listen([&](const json& request, SingleInstance::Respond respond) {
    heard.push_back(request);
    respond({{"shown", true}, {"echo", request}});
  });
  // The accented letter checks that text beyond ASCII survives the trip in both directions, since
  // the reply echoes the request.
  const json request = {{"do", "show"}, {"args", {"--hidden", "\u00e9"}}};
  auto reply = ask_while_looping(later, request);
  ASSERT_TRUE(reply) << reply.error().text;
  EXPECT_EQ(*reply, (json{{"shown", true}, {"echo", request}}));
  EXPECT_EQ(heard, std::vector<json>{request});

  // A second request on a fresh connection is heard as well.
  reply = ask_while_looping(later, {{"do", "status"}});
  ASSERT_TRUE(reply) << reply.error().text;
  EXPECT_EQ((*reply)["echo"], (json{{"do", "status"}}));
}

TEST(WindowsSingleInstanceTest, NobodyListeningIsUnreachable) {
  SingleInstance lonely("quillspark-test-nobody-" + std::to_string(GetCurrentProcessId()));
  // Nothing has claimed or listened on this name, and a zero wait keeps the test from lingering on
  // a connection that cannot come.
  auto reply = lonely.ask({{"do", "show"}}, {.connect_wait = std::chrono::milliseconds(0)});
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().unreachable);
  EXPECT_FALSE(reply.error().untrusted);
}

TEST(WindowsSingleInstanceTest, TheNameIsFreeAgainOnceTheHolderIsGone) {
  const std::string name = "quillspark-test-again-" + std::to_string(GetCurrentProcessId());
  {
    // The inner scope destroys the holder before the next claim, which is what must free the name.
    SingleInstance first(name);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
  }
  SingleInstance next(name);
  EXPECT_EQ(next.claim(), SingleInstance::Claim::first);
}

}  // namespace
}  // namespace qs::platform
