#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The co-op protocol's session messages (docs/networking.md). Every packet is one message: a kind byte,
// then its fields, little-endian. `decodeMessage` refuses anything short, long, unknown or out of range
// before a caller can act on it.

constexpr std::uint16_t protocolVersion = 1;
constexpr std::size_t maxPlayerNameCharacters = 24;
constexpr std::size_t maxChatBytes = 200;
constexpr std::size_t maxInputFrames = 4;
constexpr float maxInputFrameSeconds = 0.1f;

enum class MessageKind : std::uint8_t { Hello = 1, Challenge, Proof, Welcome, Refused, Input, Ack, Chat, Bye };

struct HelloMessage {
  std::uint16_t version = protocolVersion;
  std::uint64_t contentHash = 0;
  std::string name;
  bool operator==(const HelloMessage&) const = default;
};

struct ChallengeMessage {
  std::array<std::uint8_t, 16> salt{};
  std::array<std::uint8_t, 32> nonce{};
  bool operator==(const ChallengeMessage&) const = default;
};

struct ProofMessage {
  std::array<std::uint8_t, 32> proof{};
  bool operator==(const ProofMessage&) const = default;
};

struct WelcomeMessage {
  std::uint32_t playerId = 0;
  std::string world;
  std::uint32_t tick = 0;
  float timeOfDay = 0;
  std::uint8_t snapshotsPerSecond = 20;
  bool operator==(const WelcomeMessage&) const = default;
};

enum class RefusalReason : std::uint8_t { Version = 1, Content, NameInUse, Full, Password, Flooding };

struct RefusedMessage {
  RefusalReason reason = RefusalReason::Version;
  bool operator==(const RefusedMessage&) const = default;
};

// What the player asked for in one frame. Buttons are `InputButton` bits.
struct InputFrame {
  std::uint32_t sequence = 0;
  float frameTime = 0;
  float moveX = 0, moveY = 0;
  float yaw = 0, pitch = 0;
  std::uint16_t buttons = 0;
  bool operator==(const InputFrame&) const = default;
};

enum InputButton : std::uint16_t {
  ButtonJump = 1 << 0,
  ButtonCrouch = 1 << 1,
  ButtonSprint = 1 << 2,
  ButtonFire = 1 << 3,
  ButtonAim = 1 << 4,
  ButtonReload = 1 << 5,
  ButtonInteract = 1 << 6,
  ButtonHotbar1 = 1 << 7,
  ButtonHotbar2 = 1 << 8,
  ButtonsKnown = (1 << 9) - 1,
};

// The newest frames, so that one lost packet loses no input.
struct InputMessage {
  std::vector<InputFrame> frames;
  bool operator==(const InputMessage&) const = default;
};

struct AckMessage {
  std::uint32_t tick = 0;
  bool operator==(const AckMessage&) const = default;
};

struct ChatMessage {
  std::string text;
  bool operator==(const ChatMessage&) const = default;
};

struct ByeMessage {
  std::uint8_t reason = 0;
  bool operator==(const ByeMessage&) const = default;
};

using NetMessage = std::variant<HelloMessage, ChallengeMessage, ProofMessage, WelcomeMessage, RefusedMessage,
                                InputMessage, AckMessage, ChatMessage, ByeMessage>;

std::string encodeMessage(const NetMessage& message);
// The message, or none with `why` saying what was wrong (for the log; never the bytes themselves).
std::optional<NetMessage> decodeMessage(std::span<const std::uint8_t> bytes, std::string& why);

// Whether `name` can be a player's name: 1 to 24 characters of UTF-8, no control characters, not blank.
bool isValidPlayerName(std::string_view name);
