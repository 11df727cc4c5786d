/*
 * Checks the wire format from both sides: good messages must decode to what was encoded, and bad
 * packets must be refused with a reason. The helpers build messages whose values sit at or near
 * the ends of their ranges, and the refusal test spoils one thing at a time, either in the message
 * before encoding or in the encoded bytes at fixed offsets. Those offsets follow the layout by
 * hand, so a change to the layout must change them too. The last two tests cover the rule for
 * names and the computed size of a snapshot.
 */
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
  // The value is copied in the machine's own byte order, and the offset is not checked against the
  // size. memcpy is used because a float in a packet need not be aligned: the frame time starts at
  // byte 6.
  auto bytes = encoded(m);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

EntityDelta zombie(std::uint32_t id) {
  // FieldsKnown marks every field as carried, so the whole state below has to cross.
  EntityDelta e{id, FieldsKnown, {}};
  e.state = {EntityKind::Zombie, 3, {-409600, 102400, 12345}, 3599, -900, 1800, {-32768, 0, 32767}, 255, 4,
             {1, 0, 200, 7}};
  return e;
}

NetItem item(std::string title, NetItem::Shape shape = NetItem::Shape::Item) {
  return NetItem{shape, "0f8fad5b-d9cb-469f-a165-70867728950e", std::move(title), "ConsumableItem", 0, {}};
}

NetItem rifle() {
  NetItem magazine = item("Rifle magazine", NetItem::Shape::Magazine);
  magazine.ammo = 30;
  NetItem gun = item("Rifle", NetItem::Shape::Firearm);
  // The empty item in the middle checks that a vacant part keeps its place and the scope stays
  // third.
  gun.parts = {magazine, NetItem{}, item("Scope")};
  return gun;
}

SnapshotMessage snapshot() {
  // The ids differ in encoded length: at seven bits a byte, 1 and 5 take one byte, 70000 takes
  // three and 1u << 31 takes five.
  SnapshotMessage m{40, 38, 977, {12.5f, 3, -800}, {0, -9.8f, 1}, {zombie(1), zombie(70000)}, {5, 1u << 31}};
  m.changed[1].fields = FieldPosition | FieldHealth;
  // The second entity carries only position and health. The rest is reset to defaults because
  // fields left out of the mask do not cross, and a leftover value would make the comparison after
  // decoding fail.
  m.changed[1].state = {};
  m.changed[1].state.position = {1, -2, 3};
  m.changed[1].state.health = 9;
  return m;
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
      ChatMessage{"on my way", "Zoë"},
      ByeMessage{2},
      snapshot(),
      SnapshotMessage{1, 0, 0, {}, {}, {}, {}},
  };
  for (const NetMessage& m : messages) {
    std::string why;
    // The encoded bytes are a temporary that is gone after this line, so the decoded message must
    // not point into them.
    auto back = decodeMessage(encoded(m), why);
    ASSERT_TRUE(back) << "kind " << m.index() << ": " << why;
    // index() is the message's place in the variant, not its MessageKind, which matters when
    // reading a failure.
    EXPECT_EQ(*back, m) << "kind " << m.index();
  }
}

TEST(NetMessages, EveryEventKindCarriesItsOwnFieldsAndDropsTheRest) {
  EventMessage full;
  full.actor = 3;
  full.target = 900;
  full.point = {-4000, 12, 4000};
  full.angle = 359.5f;
  // One amount serves all the kinds, so it has to be valid for the strictest: a door takes 1 but
  // is refused at 2.
  full.amount = 1;
  full.slot = {SlotContainer::Storage, 11};
  full.items = {rifle(), NetItem{}, item("Beans")};
  full.inventory = {{rifle(), NetItem{}}, {item("Beans"), item("Bandage")}, {item("Backpack")}, rifle()};
  // The loop ends at Inventory, so an event kind added after it is not covered until this bound
  // moves.
  for (int k = 1; k <= static_cast<int>(EventKind::Inventory); ++k) {
    EventMessage sent = full;
    sent.kind = static_cast<EventKind>(k);
    sent.text = sent.kind == EventKind::Joined || sent.kind == EventKind::Left ? "Zoë" : "Wooden wall";
    std::string why;
    auto back = decodeMessage(encoded(sent), why);
    ASSERT_TRUE(back) << "event " << k << ": " << why;
    const auto& got = std::get<EventMessage>(*back);
    std::uint16_t fields = eventFields(sent.kind);
    EXPECT_NE(fields, 0) << "event " << k;
    EXPECT_EQ(got.actor, fields & EventActor ? 3u : 0u) << "event " << k;
    EXPECT_EQ(got.point, fields & EventPoint ? full.point : Vec3{}) << "event " << k;
    EXPECT_EQ(got.items, fields & EventItems ? full.items : std::vector<NetItem>{}) << "event " << k;
    EXPECT_EQ(got.inventory, fields & EventInventory ? full.inventory : NetInventory{}) << "event " << k;
    // The decoded event cannot be compared with `sent`, which still holds the fields its kind
    // drops. Encoding both again compares just what travels, including the angle, amount, slot and
    // text that have no check of their own above.
    EXPECT_EQ(encoded(*back), encoded(sent)) << "event " << k;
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
  // Only the count changes; the bytes of four frames still follow it.
  tooManyFrames[1] = 5;
  auto unknownButton = encoded(input);
  unknownButton.back() = 0x80;

  // A snapshot with one entity: kind, three ticks, two vectors, count, then the entity's id and mask.
  constexpr std::size_t entityAt = 1 + 12 + 24 + 1;
  // Id 1 and a count of one entity take a single byte each, which is what lets entityAt + 1 be the
  // mask and entityAt + 2 the kind.
  auto withEntity = [](EntityDelta e) { return encoded(SnapshotMessage{2, 1, 0, {}, {}, {e}, {}}); };
  auto unknownField = withEntity(zombie(1));
  unknownField[entityAt + 1] = 0x80;
  auto unknownKind = withEntity(zombie(1));
  unknownKind[entityAt + 2] = 99;
  EntityDelta outside = zombie(1);
  // One step past the -409600 that zombie() uses and that decodes without complaint.
  outside.state.position[0] = -409601;
  EntityDelta yawOfAFullTurn = zombie(1);
  // A yaw runs up to 3599; a full turn has to be sent as 0.
  yawOfAFullTurn.state.yaw = 3600;
  auto tooManyEntities = encoded(SnapshotMessage{2, 1, 0, {}, {}, {}, {}});
  tooManyEntities[entityAt - 1] = 0x81;  // 1025 entities, in two bytes
  // The count's low seven bits are 1, with the top bit saying another byte follows; 8 in that byte
  // adds 8 * 128 = 1024, which makes 1025.
  tooManyEntities.insert(tooManyEntities.begin() + entityAt, 0x08);
  SnapshotMessage farAway{2, 1, 0, {5000, 0, 0}, {}, {}, {}};
  // A snapshot's baseline has to be an earlier tick than its own; here both are 2.
  SnapshotMessage backwards{2, 2, 0, {}, {}, {}, {}};
  auto firearmInAFirearm = [] {
    NetItem gun = rifle();
    // The second rifle takes the empty part's place, so the magazine and scope stay valid and only
    // the nesting is wrong.
    gun.parts[1] = rifle();
    return encoded(EventMessage{EventKind::StorageOpened, 1, 2, {}, 0, 0, {}, {}, {gun}, {}});
  }();
  EventMessage openedTwice{EventKind::Door, 1, 2, {}, 0, 2, {}, {}, {}, {}};
  EventMessage badName{EventKind::Joined, 1, 0, {}, 0, 0, {}, "a\tb", {}, {}};
  EventMessage fullTurn{EventKind::Place, 1, 0, {}, 360, 0, {SlotContainer::Hotbar, 0}, {}, {}, {}};
  EventMessage tooManyStored{EventKind::StorageChanged, 1, 2, {}, 0, 0, {}, {}, std::vector<NetItem>(65), {}};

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
      {"chat from a name with a newline", encoded(ChatMessage{"hi", "Ada\nServer"})},
      {"unknown refusal", {static_cast<std::uint8_t>(MessageKind::Refused), 42}},
      {"snapshot at tick 0", encoded(SnapshotMessage{})},
      {"snapshot against itself", encoded(backwards)},
      {"own position outside the world", encoded(farAway)},
      {"entity id 0", withEntity(zombie(0))},
      {"no entity fields", withEntity(EntityDelta{1, 0, {}})},
      {"unknown entity field", unknownField},
      {"unknown entity kind", unknownKind},
      {"entity outside the world", withEntity(outside)},
      {"yaw of a full turn", withEntity(yawOfAFullTurn)},
      {"1025 entities", tooManyEntities},
      {"unknown event", {static_cast<std::uint8_t>(MessageKind::Event), 99}},
      {"a firearm inside a firearm", firearmInAFirearm},
      {"a door neither open nor shut", encoded(openedTwice)},
      {"a joining name with a tab", encoded(badName)},
      {"placed at a full turn", encoded(fullTurn)},
      {"65 items in a box", encoded(tooManyStored)},
  };
  // A reason is required with every refusal, and `why` is fresh for each case so that an earlier
  // reason cannot stand in for a missing one.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(decodeMessage(c.bytes, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(NetMessages, PlayerNamesFollowOneRule) {
  EXPECT_TRUE(isValidPlayerName("Ana"));
  // The longest name allowed; the refusal test above has the same name at 25.
  EXPECT_TRUE(isValidPlayerName(std::string(24, 'z')));
  EXPECT_TRUE(isValidPlayerName("Łukasz Żółw"));
  EXPECT_FALSE(isValidPlayerName("\t"));
  EXPECT_FALSE(isValidPlayerName("a\x7f"));
  EXPECT_FALSE(isValidPlayerName("\xC2\x85"));  // a C1 control, next line
}

TEST(NetMessages, ASnapshotsSizeIsKnownBeforeItIsEncoded) {
  SnapshotMessage m = snapshot();
  // The sum must match to the byte: the fixed header, the two counts, then each entity and removed
  // id at its own length.
  std::size_t expected = snapshotHeaderBytes + varintSize(m.changed.size()) + varintSize(m.removed.size());
  for (const EntityDelta& e : m.changed) expected += encodedSize(e);
  for (auto id : m.removed) expected += varintSize(id);
  EXPECT_EQ(encoded(m).size(), expected);
}
