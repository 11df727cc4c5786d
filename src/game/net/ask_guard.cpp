/*
 * Decides for each incoming message whether to act on it, drop it or report a flood. `admit` picks
 * the rule by the message's type and the session's stage, and passes what must be counted to
 * `rated`, which asks the rate limits. An instance holds one client's counters and flood flag, so
 * each client needs its own.
 */
#include "game/net/ask_guard.h"

#include <array>
#include <type_traits>

namespace {

template <class M>
constexpr bool sentOnlyByServer = std::is_same_v<M, ChallengeMessage> || std::is_same_v<M, WelcomeMessage> ||
                                  std::is_same_v<M, RefusedMessage> || std::is_same_v<M, SnapshotMessage>;

}  // namespace

// A null `reason` means the message is in place and may be acted on within its rate. With a reason
// it is dropped even then, and once over the rate the reason is left out too.
AskGuard::Verdict AskGuard::rated(RatedKind kind, const char* reason, double now) {
  switch (limits_.admit(kind, now)) {
    case ClientRateLimits::Verdict::Accept: return {reason ? Action::Drop : Action::Act, reason};
    case ClientRateLimits::Verdict::Drop: return {Action::Drop, nullptr};
    case ClientRateLimits::Verdict::Flooding:
      if (floodTold_) return {Action::Drop, nullptr};
      floodTold_ = true;
      return {Action::Flooding, nullptr};
  }
  return {Action::Drop, nullptr};
}

AskGuard::Verdict AskGuard::admit(const NetMessage& message, SessionStage stage, double now) {
  const bool welcomed = stage == SessionStage::Welcomed;
  // The branch order matters: a Bye passes at any stage and uncounted, and the Welcome test stands
  // before the play messages. What reaches the last branch, such as an Ack once welcomed, is acted
  // on without counting.
  return std::visit(
      [&]<class M>(const M&) -> Verdict {
        if constexpr (sentOnlyByServer<M>) return rated(RatedKind::Event, "only the server sends it", now);
        else if constexpr (std::is_same_v<M, HelloMessage>)
          return stage == SessionStage::Connected ? Verdict{} : rated(RatedKind::Event, "a second Hello", now);
        else if constexpr (std::is_same_v<M, ProofMessage>)
          return stage == SessionStage::Challenged ? Verdict{} : rated(RatedKind::Event, "no challenge is open", now);
        else if constexpr (std::is_same_v<M, ByeMessage>) return {};
        else if (!welcomed) return rated(RatedKind::Event, "before Welcome", now);
        else if constexpr (std::is_same_v<M, InputMessage>) return rated(RatedKind::Input, nullptr, now);
        else if constexpr (std::is_same_v<M, EventMessage>) return rated(RatedKind::Event, nullptr, now);
        else if constexpr (std::is_same_v<M, ChatMessage>) return rated(RatedKind::Chat, nullptr, now);
        else return {};
      },
      message);
}

const char* messageName(const NetMessage& message) {
  // In the order of the variant's alternatives.
  static constexpr std::array<const char*, 11> names{"Hello", "Challenge", "Proof", "Welcome", "Refused", "Input",
                                                     "Ack",   "Chat",      "Bye",   "Snapshot", "Event"};
  static_assert(names.size() == std::variant_size_v<NetMessage>);
  return names[message.index()];
}
