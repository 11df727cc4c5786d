#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/vec.h"

// The co-op protocol's session messages (docs/networking.md). Every packet is one message: a kind byte,
// then its fields, little-endian. `decodeMessage` refuses anything short, long, unknown or out of range
// before a caller can act on it.

constexpr std::uint16_t protocolVersion = 1;
constexpr std::size_t maxPlayerNameCharacters = 24;
constexpr std::size_t maxChatBytes = 200;
constexpr std::size_t maxInputFrames = 4;
constexpr float maxInputFrameSeconds = 0.1f;

enum class MessageKind : std::uint8_t {
  Hello = 1,
  Challenge,
  Proof,
  Welcome,
  Refused,
  Input,
  Ack,
  Chat,
  Bye,
  Snapshot,
  Event
};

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

// A line of chat. A client sends only the text; the server relays it with the sender's name, so no
// client can speak for another.
struct ChatMessage {
  std::string text;
  std::string from;  // empty from a client
  bool operator==(const ChatMessage&) const = default;
};

struct ByeMessage {
  std::uint8_t reason = 0;
  bool operator==(const ByeMessage&) const = default;
};

// The box every replicated position lies in, in metres: wide enough for any map the game makes, small
// enough that a position is three bytes a coordinate at 1 cm.
constexpr float netWorldHalfWidth = 4096;
constexpr float netWorldLowest = -1024, netWorldHighest = 1024;

enum class EntityKind : std::uint8_t { Player = 1, Zombie, Pickup, Structure, Vehicle, Door, Storage };
constexpr std::size_t animationParameterCount = 4;

// A replicated object as a client sees it, quantised as it is sent (quantisation.h converts): so two
// states that would look alike on the client compare equal and are not sent again.
struct EntityState {
  EntityKind kind = EntityKind::Player;
  std::uint16_t archetype = 0;             // the template or catalogue item, as the scene numbers them
  std::array<std::int32_t, 3> position{};  // centimetres, within the world box
  std::uint16_t yaw = 0;                   // tenths of a degree, [0, 3600)
  std::int16_t pitch = 0;                  // tenths of a degree, [-900, 900]
  std::int16_t roll = 0;                   // tenths of a degree, [-1800, 1800]
  std::array<std::int16_t, 3> velocity{};  // centimetres per second
  std::uint8_t health = 0;                 // of its maximum, 255 = full
  std::uint8_t animationState = 0;
  std::array<std::uint8_t, animationParameterCount> animationParameters{};
  bool operator==(const EntityState&) const = default;
};

// The groups of an entity's fields a delta can carry, one bit each.
enum EntityField : std::uint8_t {
  FieldKind = 1 << 0,  // kind and archetype: sent when the client has not seen the entity
  FieldPosition = 1 << 1,
  FieldLook = 1 << 2,  // yaw and pitch
  FieldRoll = 1 << 3,
  FieldVelocity = 1 << 4,
  FieldHealth = 1 << 5,
  FieldAnimation = 1 << 6,
  FieldsKnown = (1 << 7) - 1,
};

// One entity's changes: only the groups in `fields` are meaningful, the rest stay at their defaults.
struct EntityDelta {
  std::uint32_t id = 0;  // the network id, never 0
  std::uint8_t fields = 0;
  EntityState state;
  bool operator==(const EntityDelta&) const = default;
};

// The bytes `delta` takes in a snapshot, and a snapshot takes before its entities and removals.
std::size_t encodedSize(const EntityDelta& delta);
std::size_t varintSize(std::uint32_t x);
constexpr std::size_t snapshotHeaderBytes = 1 + 3 * 4 + 2 * 12;

constexpr std::size_t maxSnapshotEntities = 1024;

// The world near a client as changes against a snapshot it acknowledged (baseline 0: against nothing),
// with its own player's position and velocity as the server has them, unquantised, for reconciliation.
struct SnapshotMessage {
  std::uint32_t tick = 0;
  std::uint32_t baselineTick = 0;
  std::uint32_t lastInputApplied = 0;
  Vec3 position, velocity;
  std::vector<EntityDelta> changed;
  std::vector<std::uint32_t> removed;
  bool operator==(const SnapshotMessage&) const = default;
};

constexpr std::size_t maxItemTextBytes = 64;
constexpr std::size_t maxItemParts = 9;  // a magazine and eight attachment slots

// An item record as the save keeps it (`itemData` and its magazine and firearm kinds), or an empty slot.
struct NetItem {
  enum class Shape : std::uint8_t { Empty, Item, Magazine, Firearm };
  Shape shape = Shape::Empty;
  std::string id, title, type;
  std::int32_t ammo = 0;       // a magazine's rounds
  std::vector<NetItem> parts;  // a firearm's magazine slot, then its attachment slots; never firearms
  bool operator==(const NetItem&) const = default;
};

constexpr std::size_t maxHotbarItems = 8, maxBackpackItems = 128, maxClothingItems = 16, maxStorageItems = 64;

// The inventory of the client's own player.
struct NetInventory {
  std::vector<NetItem> hotbar, backpack, clothing;
  NetItem equipped;
  bool operator==(const NetInventory&) const = default;
};

enum class SlotContainer : std::uint8_t { Hotbar = 1, Backpack, Clothing, Storage };

struct SlotRef {
  SlotContainer container = SlotContainer::Hotbar;
  std::uint8_t index = 0;
  bool operator==(const SlotRef&) const = default;
};

enum class EventKind : std::uint8_t {
  Shot = 1,
  Hit,
  Pickup,
  Drop,
  Use,
  Equip,
  Craft,
  Place,
  StructureDamaged,
  Door,
  BedClaimed,
  StorageOpened,
  StorageChanged,
  VehicleEntered,
  VehicleLeft,
  VehicleDamaged,
  Explosion,
  Died,
  Reset,
  Revived,
  Joined,
  Left,
  Inventory
};

// One game event, asked by a client or told by the server. Each kind carries only some of the fields
// (`eventFields`); the others stay at their defaults. In an ask the server ignores `actor`: the sender acts.
struct EventMessage {
  EventKind kind = EventKind::Shot;
  std::uint32_t actor = 0;   // the player or attacker
  std::uint32_t target = 0;  // the object acted on or made; 0 for none
  Vec3 point;                // hit point, placement, explosion centre
  float angle = 0;           // a placement's yaw, [0, 360)
  std::int32_t amount = 0;   // damage, health left, seat, open or shut: its range is the kind's
  SlotRef slot;
  std::string text;  // a recipe's title, a player's name
  std::vector<NetItem> items;
  NetInventory inventory;
  bool operator==(const EventMessage&) const = default;
};

enum EventField : std::uint16_t {
  EventActor = 1 << 0,
  EventTarget = 1 << 1,
  EventPoint = 1 << 2,
  EventAngle = 1 << 3,
  EventAmount = 1 << 4,
  EventSlot = 1 << 5,
  EventText = 1 << 6,
  EventItems = 1 << 7,
  EventInventory = 1 << 8,
};
// The fields an event of `kind` carries, as `EventField` bits.
std::uint16_t eventFields(EventKind kind);

using NetMessage = std::variant<HelloMessage, ChallengeMessage, ProofMessage, WelcomeMessage, RefusedMessage,
                                InputMessage, AckMessage, ChatMessage, ByeMessage, SnapshotMessage, EventMessage>;

std::string encodeMessage(const NetMessage& message);
// The message, or none with `why` saying what was wrong (for the log; never the bytes themselves).
std::optional<NetMessage> decodeMessage(std::span<const std::uint8_t> bytes, std::string& why);

// Whether `name` can be a player's name: 1 to 24 characters of UTF-8, no control characters, not blank.
bool isValidPlayerName(std::string_view name);
// Whether `text` can be a line of chat: 1 to 200 bytes of UTF-8 without control characters.
bool isValidChatText(std::string_view text);
