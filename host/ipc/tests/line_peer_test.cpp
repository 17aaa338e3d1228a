#include <gtest/gtest.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <vector>

#include "ipc/line_peer.h"
#include "ipc/message.h"

namespace qs::ipc {
namespace {

using nlohmann::json;

// Runs the default context until `done` holds (each step waits for the next event).
template <typename Check>
void spin_until(Check done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

struct Pair {
  std::unique_ptr<LinePeer> left;
  std::unique_ptr<LinePeer> right;
  std::vector<json> notices;
  bool left_closed = false;
};

// `levels` arrays, one inside the other.
json nested(int levels) {
  json value = json::array();
  for (int level = 1; level < levels; ++level) value = json::array({value});
  return value;
}

// The right side doubles "n" for {"do": "double"}, answers {"do": "deep"} with a value
// nested deeper than a message may be, and refuses anything else.
std::unique_ptr<Pair> connected() {
  int fds[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  auto held = std::make_unique<Pair>();
  Pair& pair = *held;
  pair.left = *LinePeer::adopt(fds[0], [&pair](const json& message, LinePeer::Respond) { pair.notices.push_back(message); },
                               [&pair] { pair.left_closed = true; });
  pair.right = *LinePeer::adopt(
      fds[1],
      [](const json& message, LinePeer::Respond respond) {
        if (message.value("do", "") == "double") return respond(message.value("n", 0) * 2);
        if (message.value("do", "") == "deep") return respond(nested(kMaxMessageDepth + 1));
        respond(std::unexpected("unknown request"));
      },
      nullptr);
  return held;
}

TEST(LinePeerTest, AnswersEachRequestOnceInAnyOrderAndCarriesNotices) {
  auto held = connected();
  Pair& pair = *held;
  std::vector<LinePeer::Answer> answers(3);
  std::vector<bool> got(3, false);
  pair.left->request({{"do", "double"}, {"n", 21}}, [&](LinePeer::Answer a) { answers[0] = a; got[0] = true; });
  pair.left->request({{"do", "nope"}}, [&](LinePeer::Answer a) { answers[1] = a; got[1] = true; });
  // Larger than any socket buffer: the writes queue instead of blocking the loop.
  const std::string big(4 << 20, 'x');
  pair.left->request({{"do", "double"}, {"n", 1}, {"pad", big}}, [&](LinePeer::Answer a) { answers[2] = a; got[2] = true; });
  pair.right->notify({{"event", "hello"}});
  spin_until([&] { return got[0] && got[1] && got[2] && !pair.notices.empty(); });
  EXPECT_EQ(answers[0], json(42));
  EXPECT_EQ(answers[1], LinePeer::Answer(std::unexpected("unknown request")));
  EXPECT_EQ(answers[2], json(2));
  EXPECT_EQ(pair.notices.at(0), json({{"event", "hello"}}));
}

TEST(LinePeerTest, WhenTheOtherSideGoesWaitingRequestsFailAndTheOwnerIsTold) {
  auto held = connected();
  Pair& pair = *held;
  std::optional<LinePeer::Answer> answer;
  pair.left->request({{"do", "double"}, {"n", 1}}, [&](LinePeer::Answer a) { answer = a; });
  pair.right.reset();
  spin_until([&] { return answer.has_value() && pair.left_closed; });
  EXPECT_FALSE(answer->has_value());
  EXPECT_FALSE(pair.left->open());
  // The right side went before it read the request: asked after the end: answered at once, with the same error.
  std::optional<LinePeer::Answer> late;
  pair.left->request({{"do", "double"}}, [&](LinePeer::Answer a) { late = a; });
  ASSERT_TRUE(late.has_value());
  EXPECT_EQ(*late, *answer);
}

// What the other side's reader would refuse is never sent, where it would be dropped
// unanswered: a request fails at once with the reason, an answer is replaced by it, and
// the link goes on.
TEST(LinePeerTest, WhatTheOtherSideWouldRefuseFailsWithTheReason) {
  auto held = connected();
  Pair& pair = *held;
  std::optional<LinePeer::Answer> too_large, too_deep, deep_answer, after;
  pair.left->request({{"do", "double"}, {"pad", std::string(kMaxMessageBytes, 'x')}}, [&](LinePeer::Answer a) { too_large = a; });
  pair.left->request({{"do", "double"}, {"pad", nested(kMaxMessageDepth)}}, [&](LinePeer::Answer a) { too_deep = a; });
  EXPECT_EQ(too_large, LinePeer::Answer(std::unexpected("message too large (over 32 MiB)")));
  EXPECT_EQ(too_deep, LinePeer::Answer(std::unexpected("message nested too deeply (over 256 levels)")));

  pair.left->request({{"do", "deep"}}, [&](LinePeer::Answer a) { deep_answer = a; });
  pair.left->request({{"do", "double"}, {"n", 2}}, [&](LinePeer::Answer a) { after = a; });
  // Answers come in the order asked: once the last is in, the deep one was answered or lost.
  spin_until([&] { return after.has_value(); });
  EXPECT_EQ(deep_answer, LinePeer::Answer(std::unexpected("message nested too deeply (over 256 levels)")));
  EXPECT_EQ(after, LinePeer::Answer(json(4)));
}

TEST(LinePeerTest, RefusesWhatIsNoSocket) { EXPECT_FALSE(LinePeer::adopt(-1, nullptr, nullptr).has_value()); }

}  // namespace
}  // namespace qs::ipc
