/*
 * Checks how AskGuard judges a client's messages. admit takes the message, the session's stage and
 * a time in seconds, and answers with an action and, for some drops, a reason. The first test uses
 * a new guard per case to look at the stage rules alone; the second keeps a guard across many
 * calls, since bursts, rates and the flood verdict depend on what it has already seen.
 */
#include "game/net/ask_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Action = AskGuard::Action;

const InputMessage input{{InputFrame{.sequence = 1, .frameTime = 1 / 60.0f}}};

TEST(AskGuard, AMessageOutOfPlaceIsDroppedWithItsReason) {
  struct Case {
    const char* what;
    NetMessage message;
    SessionStage stage;
    const char* reason;  // none: acted on
  } cases[] = {
      {"a first Hello", HelloMessage{}, SessionStage::Connected, nullptr},
      {"a second Hello", HelloMessage{}, SessionStage::HelloSaid, "a second Hello"},
      {"a Hello once welcomed", HelloMessage{}, SessionStage::Welcomed, "a second Hello"},
      {"the proof asked for", ProofMessage{}, SessionStage::Challenged, nullptr},
      {"a proof never asked for", ProofMessage{}, SessionStage::Connected, "no challenge is open"},
      {"a second proof", ProofMessage{}, SessionStage::HelloSaid, "no challenge is open"},
      {"an input before Welcome", input, SessionStage::Challenged, "before Welcome"},
      {"an ack before Welcome", AckMessage{3}, SessionStage::HelloSaid, "before Welcome"},
      {"an event before Welcome", EventMessage{}, SessionStage::Connected, "before Welcome"},
      {"an input once welcomed", input, SessionStage::Welcomed, nullptr},
      {"an ack once welcomed", AckMessage{3}, SessionStage::Welcomed, nullptr},
      {"a chat before Welcome", ChatMessage{"hi", {}}, SessionStage::HelloSaid, "before Welcome"},
      {"a chat once welcomed", ChatMessage{"hi", {}}, SessionStage::Welcomed, nullptr},
      {"a Bye at any time", ByeMessage{}, SessionStage::Connected, nullptr},
      {"a Welcome from a client", WelcomeMessage{}, SessionStage::Welcomed, "only the server sends it"},
      {"a Snapshot from a client", SnapshotMessage{}, SessionStage::Welcomed, "only the server sends it"},
      {"a Refused from a client", RefusedMessage{}, SessionStage::Connected, "only the server sends it"},
  };
  for (const Case& c : cases) {
    AskGuard guard;
    AskGuard::Verdict verdict = guard.admit(c.message, c.stage, 100);
    EXPECT_EQ(verdict.action, c.reason ? Action::Drop : Action::Act) << c.what;
    // Null means no reason on either side; it becomes an empty text first, since std::string must
    // not be built from a null pointer.
    EXPECT_EQ(std::string(verdict.reason ? verdict.reason : ""), std::string(c.reason ? c.reason : "")) << c.what;
  }
}

TEST(AskGuard, OverTheRateIsDroppedQuietlyAndAFloodIsToldOnceThenDropped) {
  AskGuard guard;
  // Out of place counts against the events' rate: past its burst, no more lines for the log.
  int told = 0, quiet = 0;
  // All thirty arrive at time 10, so no allowance comes back between them: the first 20 are
  // dropped with a reason, the other 10 without one.
  for (int i = 0; i < 30; ++i) {
    auto verdict = guard.admit(AckMessage{1}, SessionStage::Connected, 10);
    (verdict.reason ? told : quiet) += verdict.action == Action::Drop;
  }
  EXPECT_EQ(told, 20);
  EXPECT_EQ(quiet, 10);

  int floods = 0, acted = 0;
  for (int i = 0; i < 3000; ++i) {
    // Inputs come a millisecond apart, from 20 to just under 23 seconds. Of these 3000, at most 70
    // + 140 + 1 = 211 may be acted on.
    auto verdict = guard.admit(input, SessionStage::Welcomed, 20 + i / 1000.0);
    floods += verdict.action == Action::Flooding;
    acted += verdict.action == Action::Act;
    if (verdict.action == Action::Drop) {
      EXPECT_EQ(verdict.reason, nullptr);
    }
  }
  EXPECT_EQ(floods, 1) << "a thousand inputs a second for three seconds";
  EXPECT_LE(acted, 70 + 2 * 70 + 1) << "a second's burst, then the rate";
  // Asked of the same guard that reported the flood, about seven seconds after the last input.
  EXPECT_EQ(guard.admit(ByeMessage{}, SessionStage::Welcomed, 30).action, Action::Act) << "it may still say goodbye";

  // The chat has its own rate: a burst of five, the rest of a flood dropped without a line.
  AskGuard talker;
  int said = 0;
  // Eight lines at one moment: five fit the burst, three are dropped.
  for (int i = 0; i < 8; ++i) {
    auto verdict = talker.admit(ChatMessage{"line", {}}, SessionStage::Welcomed, 50);
    said += verdict.action == Action::Act;
    if (verdict.action == Action::Drop) {
      EXPECT_EQ(verdict.reason, nullptr);
    }
  }
  EXPECT_EQ(said, 5);
}

}  // namespace
