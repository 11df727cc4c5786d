#include "game/net/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

std::vector<std::uint8_t> encoded(const NetMessage& m) {
  std::string s = encodeMessage(m);
  return {s.begin(), s.end()};
}

InputFrame frame(std::uint32_t sequence) {
  return InputFrame{sequence, 1 / 60.0f, 0.5f, -1, 359.5f, -30, ButtonJump | ButtonFire};
}

// The bytes of `m` with the float at `offset` replaced.
std::vector<std::uint8_t> withFloat(const NetMessage& m, std::size_t offset, float value) {
  auto bytes = encoded(m);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

}  // namespace

TEST(NetMessages, EveryKindComesBackAsItWasSent) {
  ChallengeMessage challenge;
  challenge.salt[3] = 7;
  challenge.nonce[31] = 9;
  ProofMessage proof;
  proof.proof[0] = 0xAB;
  const std::vector<NetMessage> messages = {
      HelloMessage{protocolVersion, 0x1122334455667788ull, "Zoë Kowalska"},
      challenge,
      proof,
      WelcomeMessage{4, "Первый мир", 1200, 13.5f, 20},
      RefusedMessage{RefusalReason::Full},
      InputMessage{{frame(1), frame(2), frame(3), frame(4)}},
      AckMessage{99},
      ChatMessage{"over here, by the warehouse"},
      ByeMessage{2},
  };
  for (const NetMessage& m : messages) {
    std::string why;
    auto back = decodeMessage(encoded(m), why);
    ASSERT_TRUE(back) << "kind " << m.index() << ": " << why;
    EXPECT_EQ(*back, m) << "kind " << m.index();
  }
}

TEST(NetMessages, MalformedOrOutOfRangePacketsAreRefused) {
  const InputMessage input{{frame(1)}};
  // Offsets into an input message: kind, count, then sequence, frame time, x, y, yaw, pitch, buttons.
  constexpr std::size_t frameTimeAt = 6, moveXAt = 10, yawAt = 18;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto trailing = encoded(AckMessage{1});
  trailing.push_back(0);
  auto truncated = encoded(HelloMessage{protocolVersion, 1, "Ana"});
  truncated.pop_back();
  auto tooManyFrames = encoded(InputMessage{{frame(1), frame(2), frame(3), frame(4)}});
  tooManyFrames[1] = 5;
  auto unknownButton = encoded(input);
  unknownButton.back() = 0x80;

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"unknown kind", {200}},
      {"bytes after the message", trailing},
      {"truncated", truncated},
      {"blank name", encoded(HelloMessage{protocolVersion, 1, "   "})},
      {"empty name", encoded(HelloMessage{protocolVersion, 1, ""})},
      {"name of 25 characters", encoded(HelloMessage{protocolVersion, 1, std::string(25, 'a')})},
      {"name with a control character", encoded(HelloMessage{protocolVersion, 1, "a\nb"})},
      {"name that is not UTF-8", encoded(HelloMessage{protocolVersion, 1, "\xC3"})},
      {"overlong UTF-8", encoded(HelloMessage{protocolVersion, 1, "\xC0\xAF"})},
      {"frame time of a second", withFloat(input, frameTimeAt, 1.0f)},
      {"movement not a number", withFloat(input, moveXAt, nan)},
      {"movement beyond full", withFloat(input, moveXAt, 1.5f)},
      {"yaw at infinity", withFloat(input, yawAt, std::numeric_limits<float>::infinity())},
      {"five input frames", tooManyFrames},
      {"no input frames", encoded(InputMessage{})},
      {"unknown button", unknownButton},
      {"chat of 201 bytes", encoded(ChatMessage{std::string(201, 'x')})},
      {"empty chat", encoded(ChatMessage{""})},
      {"chat with an escape character", encoded(ChatMessage{"\x1b[2J"})},
      {"unknown refusal", {static_cast<std::uint8_t>(MessageKind::Refused), 42}},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(decodeMessage(c.bytes, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(NetMessages, PlayerNamesFollowOneRule) {
  EXPECT_TRUE(isValidPlayerName("Ana"));
  EXPECT_TRUE(isValidPlayerName(std::string(24, 'z')));
  EXPECT_TRUE(isValidPlayerName("Łukasz Żółw"));
  EXPECT_FALSE(isValidPlayerName("\t"));
  EXPECT_FALSE(isValidPlayerName("a\x7f"));
  EXPECT_FALSE(isValidPlayerName("\xC2\x85"));  // a C1 control, next line
}
