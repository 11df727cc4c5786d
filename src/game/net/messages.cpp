/*
 * Turns each `NetMessage` into bytes and back. `encodeMessage` visits the variant with `Encoder`,
 * which writes a kind byte and then the fields; `decodeMessage` reads the kind, and `decodeBody`
 * takes the fields back in the same order. Encoding does not check ranges; decoding checks as it
 * reads and leaves through `in.fail`, whose exception becomes a reason and an empty result. Both
 * sides of an event follow one table, `eventRule`. A change to any other layout has to be made in
 * the writer and its reader together.
 */
#include "game/net/messages.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/nrbf/byte_sink.h"
#include "engine/nrbf/byte_source.h"

namespace {

using engine::nrbf::ByteSink;
using engine::nrbf::ByteSource;

// The number of characters of `s`, or none when it is not UTF-8 or holds a control character.
std::optional<std::size_t> printableCharacters(std::string_view s) {
  std::size_t count = 0;
  // `count` goes up once a character, while `i` moves on by the character's whole length in bytes.
  for (std::size_t i = 0; i < s.size(); ++count) {
    auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow; a stray continuation byte
    // such as 0x80 matches no pattern and gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return std::nullopt;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
    // For C3 A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    // The smallest character that needs each length. C0 80 would decode to 0, below 0x80, and is
    // refused, so a character has one accepted spelling; surrogates are refused too.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
    i += extra + 1;
  }
  return count;
}

bool finiteWithin(float x, float low, float high) { return std::isfinite(x) && x >= low && x <= high; }

bool inWorldBox(Vec3 p) {
  return finiteWithin(p.x, -netWorldHalfWidth, netWorldHalfWidth) &&
         finiteWithin(p.z, -netWorldHalfWidth, netWorldHalfWidth) && finiteWithin(p.y, netWorldLowest, netWorldHighest);
}

// The world's half width gives 409600, well inside the 8388607 that a signed 24-bit number holds.
constexpr std::int32_t centimetres(float metres) { return static_cast<std::int32_t>(metres * 100); }

// Seven bits a byte, low bits first, as string lengths are written: small ids and counts take one byte.
void putVarint(ByteSink& out, std::uint32_t x) {
  // The high bit says that more bytes follow: 300 goes out as AC 02.
  while (x >= 0x80) {
    out.u8(static_cast<std::uint8_t>(x | 0x80));
    x >>= 7;
  }
  out.u8(static_cast<std::uint8_t>(x));
}

std::uint32_t takeVarint(ByteSource& in) {
  std::uint32_t x = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t b = in.u8();
    // The fifth byte has room for the top four bits of 32. The limit also rules out its
    // continuation bit, so the loop ends after five bytes at most.
    if (shift == 28 && b > 0x0F) in.fail("number out of range");
    x |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return x;
  }
}

// For entities, where 0 is no valid id. Event actors and targets may be 0 and are read with
// `takeVarint` instead.
std::uint32_t takeId(ByteSource& in) {
  std::uint32_t id = takeVarint(in);
  if (id == 0) in.fail("network id 0");
  return id;
}

std::size_t takeCount(ByteSource& in, std::size_t most, std::string_view what) {
  std::uint32_t count = takeVarint(in);
  // Checked before a caller sizes a vector by it, so a few bytes cannot ask for a huge allocation.
  if (count > most) in.fail(std::string(what) + " count out of range");
  return count;
}

// Keeps the low 24 bits only, so the value must lie between -8388608 and 8388607 to come back
// unchanged.
void putInt24(ByteSink& out, std::int32_t x) {
  auto u = static_cast<std::uint32_t>(x);
  out.u8(static_cast<std::uint8_t>(u));
  out.u8(static_cast<std::uint8_t>(u >> 8));
  out.u8(static_cast<std::uint8_t>(u >> 16));
}

std::int32_t takeInt24(ByteSource& in) {
  std::uint32_t u = in.u8();
  u |= static_cast<std::uint32_t>(in.u8()) << 8;
  u |= static_cast<std::uint32_t>(in.u8()) << 16;
  // Bit 23 moves up to bit 31 and the signed shift copies it down again: 0xFFFFFE becomes
  // 0xFFFFFE00, then -2.
  return static_cast<std::int32_t>(u << 8) >> 8;  // sign-extend the 24 bits
}

void putVec3(ByteSink& out, Vec3 v) {
  out.raw(v.x);
  out.raw(v.y);
  out.raw(v.z);
}

Vec3 takeVec3(ByteSource& in) {
  Vec3 v;
  v.x = in.raw<float>();
  v.y = in.raw<float>();
  v.z = in.raw<float>();
  return v;
}

Vec3 takeWorldPoint(ByteSource& in) {
  Vec3 p = takeVec3(in);
  if (!inWorldBox(p)) in.fail("position outside the world");
  return p;
}

// Empty text passes: its count of 0 is still a value, and only a missing count is refused. The
// limit is in bytes, not characters.
std::string takeItemText(ByteSource& in) {
  std::string_view s = in.text();
  if (s.size() > maxItemTextBytes || !printableCharacters(s))
    in.fail("item text must be at most 64 bytes of printable text");
  return std::string(s);
}

// Groups carry no tags or lengths, only their bits in `fields`. The order here must stay that of
// `takeEntity`, and the sizes those in `encodedSize`.
void putEntity(ByteSink& out, const EntityDelta& e) {
  putVarint(out, e.id);
  out.u8(e.fields);
  const EntityState& s = e.state;
  if (e.fields & FieldKind) {
    out.u8(static_cast<std::uint8_t>(s.kind));
    out.raw(s.archetype);
  }
  if (e.fields & FieldPosition)
    for (auto c : s.position) putInt24(out, c);
  if (e.fields & FieldLook) {
    out.raw(s.yaw);
    out.raw(s.pitch);
  }
  if (e.fields & FieldRoll) out.raw(s.roll);
  if (e.fields & FieldVelocity)
    for (auto c : s.velocity) out.raw(c);
  if (e.fields & FieldHealth) out.u8(s.health);
  if (e.fields & FieldAnimation) {
    out.u8(s.animationState);
    for (auto p : s.animationParameters) out.u8(p);
  }
}

EntityDelta takeEntity(ByteSource& in) {
  EntityDelta e;
  e.id = takeId(in);
  e.fields = in.u8();
  // A delta without a group says nothing, and an unknown bit would announce bytes of unknown
  // length, after which the rest of the message could not be read.
  if (e.fields == 0 || (e.fields & ~FieldsKnown)) in.fail("entity field mask out of range");
  EntityState& s = e.state;
  if (e.fields & FieldKind) {
    std::uint8_t kind = in.u8();
    // `Storage` stands for the last kind here; a kind added after it is refused until this bound
    // moves.
    if (kind < 1 || kind > static_cast<std::uint8_t>(EntityKind::Storage)) in.fail("unknown entity kind");
    s.kind = static_cast<EntityKind>(kind);
    s.archetype = in.raw<std::uint16_t>();
  }
  if (e.fields & FieldPosition) {
    for (auto& c : s.position) c = takeInt24(in);
    constexpr std::int32_t half = centimetres(netWorldHalfWidth);
    // The values come from 24 bits, so `std::abs` cannot overflow. The height has different limits
    // from the two horizontal coordinates and is compared on its own.
    if (std::abs(s.position[0]) > half || std::abs(s.position[2]) > half ||
        s.position[1] < centimetres(netWorldLowest) || s.position[1] > centimetres(netWorldHighest))
      in.fail("position outside the world");
  }
  if (e.fields & FieldLook) {
    s.yaw = in.raw<std::uint16_t>();
    s.pitch = in.raw<std::int16_t>();
    // A yaw of 3600 would be a second spelling of 0 and is refused, while both ends of the pitch
    // range are allowed.
    if (s.yaw >= 3600 || s.pitch < -900 || s.pitch > 900) in.fail("look angles out of range");
  }
  if (e.fields & FieldRoll) {
    s.roll = in.raw<std::int16_t>();
    if (s.roll < -1800 || s.roll > 1800) in.fail("roll out of range");
  }
  if (e.fields & FieldVelocity)
    for (auto& c : s.velocity) c = in.raw<std::int16_t>();
  if (e.fields & FieldHealth) s.health = in.u8();
  if (e.fields & FieldAnimation) {
    s.animationState = in.u8();
    for (auto& p : s.animationParameters) p = in.u8();
  }
  return e;
}

void putItem(ByteSink& out, const NetItem& item) {
  out.u8(static_cast<std::uint8_t>(item.shape));
  // An empty slot costs one byte, its shape. `takeItem` stops at the same point, so nothing may be
  // written after it.
  if (item.shape == NetItem::Shape::Empty) return;
  out.string(item.id);
  out.string(item.title);
  out.string(item.type);
  if (item.shape == NetItem::Shape::Magazine) out.raw(item.ammo);
  if (item.shape != NetItem::Shape::Firearm) return;
  // Written even when it is 0, since the reader expects a count after a firearm's texts. Counts
  // above `maxItemParts` are refused there.
  putVarint(out, static_cast<std::uint32_t>(item.parts.size()));
  for (const NetItem& part : item.parts) putItem(out, part);
}

// A part of a firearm is itself no firearm, so records nest one level at most.
NetItem takeItem(ByteSource& in, bool isPart = false) {
  NetItem item;
  std::uint8_t shape = in.u8();
  if (shape > static_cast<std::uint8_t>(NetItem::Shape::Firearm)) in.fail("unknown item shape");
  item.shape = static_cast<NetItem::Shape>(shape);
  if (item.shape == NetItem::Shape::Empty) return item;
  item.id = takeItemText(in);
  item.title = takeItemText(in);
  item.type = takeItemText(in);
  if (item.shape == NetItem::Shape::Magazine) {
    item.ammo = in.raw<std::int32_t>();
    if (item.ammo < 0) in.fail("negative ammunition");
  }
  if (item.shape != NetItem::Shape::Firearm) return item;
  // Refused before a part list is read, so `takeItem` calls itself one level deep and no further,
  // whatever the bytes say.
  if (isPart) in.fail("a firearm inside a firearm");
  item.parts.resize(takeCount(in, maxItemParts, "firearm part"));
  for (NetItem& part : item.parts) part = takeItem(in, true);
  return item;
}

void putItems(ByteSink& out, const std::vector<NetItem>& items) {
  putVarint(out, static_cast<std::uint32_t>(items.size()));
  for (const NetItem& item : items) putItem(out, item);
}

std::vector<NetItem> takeItems(ByteSource& in, std::size_t most, std::string_view what) {
  std::vector<NetItem> items(takeCount(in, most, what));
  for (NetItem& item : items) item = takeItem(in);
  return items;
}

// What each event kind carries, and the range of its amount.
struct EventRule {
  std::uint16_t fields;
  // Looked at only for kinds with `EventAmount`; the others leave both at 0.
  std::int32_t lowestAmount = 0, highestAmount = 0;
};

constexpr std::int32_t mostHealth = 100000;

// Encoder and decoder both take an event's layout from here, so they agree on which fields are
// present. A new kind needs a case, and the upper bound in `decodeEvent` must reach it.
EventRule eventRule(EventKind kind) {
  switch (kind) {
    case EventKind::Shot: return {EventActor | EventTarget | EventPoint};
    case EventKind::Hit: return {EventActor | EventTarget | EventPoint | EventAmount, 0, mostHealth};
    case EventKind::Pickup:
    case EventKind::BedClaimed:
    case EventKind::VehicleLeft: return {EventActor | EventTarget};
    case EventKind::Drop: return {EventActor | EventTarget | EventSlot};
    case EventKind::Use:
    case EventKind::Equip: return {EventActor | EventSlot};
    case EventKind::Craft:
    case EventKind::Joined:
    case EventKind::Left: return {EventActor | EventText};
    case EventKind::Place: return {EventActor | EventTarget | EventPoint | EventAngle | EventSlot};
    case EventKind::StructureDamaged:
    case EventKind::VehicleDamaged: return {EventActor | EventTarget | EventAmount, 0, mostHealth};
    case EventKind::Door: return {EventActor | EventTarget | EventAmount, 0, 1};
    case EventKind::StorageOpened: return {EventActor | EventTarget | EventItems};
    case EventKind::StorageChanged: return {EventActor | EventTarget | EventSlot | EventItems};
    case EventKind::VehicleEntered: return {EventActor | EventTarget | EventAmount, 0, 7};
    case EventKind::Explosion: return {EventPoint | EventAmount, 0, 10000};  // radius, cm
    case EventKind::Died:
    case EventKind::Reset:
    case EventKind::Revived: return {EventActor};
    case EventKind::Inventory: return {EventInventory};
  }
  // Reached by a value outside the enumeration, which carries no fields.
  return {0};
}

template <std::size_t N>
void put(ByteSink& out, const std::array<std::uint8_t, N>& a) {
  for (auto b : a) out.u8(b);
}

// No length goes on the wire: `N` is part of the message's layout, so both sides must name the
// same size.
template <std::size_t N>
std::array<std::uint8_t, N> take(ByteSource& in) {
  std::array<std::uint8_t, N> a{};
  for (auto& b : a) b = in.u8();
  return a;
}

// The visitor for `std::visit`, with an overload for each alternative of `NetMessage`; an
// alternative without one does not compile. Each overload writes its kind byte first, because
// `decodeMessage` chooses the reader by it.
struct Encoder {
  ByteSink& out;
  void operator()(const HelloMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Hello));
    out.raw(m.version);
    out.raw(m.contentHash);
    out.string(m.name);
  }
  void operator()(const ChallengeMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Challenge));
    put(out, m.salt);
    put(out, m.nonce);
  }
  void operator()(const ProofMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Proof));
    put(out, m.proof);
  }
  void operator()(const WelcomeMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Welcome));
    out.raw(m.playerId);
    out.string(m.world);
    out.raw(m.tick);
    out.raw(m.timeOfDay);
    out.u8(m.snapshotsPerSecond);
  }
  void operator()(const RefusedMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Refused));
    out.u8(static_cast<std::uint8_t>(m.reason));
  }
  void operator()(const InputMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Input));
    // One byte holds the count, and the decoder accepts 1 to `maxInputFrames`; a caller has to
    // keep the list within that.
    out.u8(static_cast<std::uint8_t>(m.frames.size()));
    for (const InputFrame& f : m.frames) {
      out.raw(f.sequence);
      out.raw(f.frameTime);
      out.raw(f.moveX);
      out.raw(f.moveY);
      out.raw(f.yaw);
      out.raw(f.pitch);
      out.raw(f.buttons);
    }
  }
  void operator()(const AckMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Ack));
    out.raw(m.tick);
  }
  void operator()(const ChatMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Chat));
    out.string(m.text);
    // Written even when empty, as a client sends it, because the decoder reads a sender in each
    // chat message.
    out.string(m.from);
  }
  void operator()(const ByeMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Bye));
    out.u8(m.reason);
  }
  void operator()(const SnapshotMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Snapshot));
    // With the kind byte, the three ticks and numbers and the two vectors make 1 + 12 + 24 = 37
    // bytes, which is `snapshotHeaderBytes`. The two varint counts come on top of that.
    out.raw(m.tick);
    out.raw(m.baselineTick);
    out.raw(m.lastInputApplied);
    putVec3(out, m.position);
    putVec3(out, m.velocity);
    putVarint(out, static_cast<std::uint32_t>(m.changed.size()));
    for (const EntityDelta& e : m.changed) putEntity(out, e);
    putVarint(out, static_cast<std::uint32_t>(m.removed.size()));
    for (auto id : m.removed) putVarint(out, id);
  }
  void operator()(const EventMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Event));
    out.u8(static_cast<std::uint8_t>(m.kind));
    // A field set in `m` but not listed for its kind is left out silently and arrives as its
    // default.
    std::uint16_t fields = eventFields(m.kind);
    if (fields & EventActor) putVarint(out, m.actor);
    if (fields & EventTarget) putVarint(out, m.target);
    if (fields & EventPoint) putVec3(out, m.point);
    if (fields & EventAngle) out.raw(m.angle);
    if (fields & EventAmount) out.raw(m.amount);
    if (fields & EventSlot) {
      out.u8(static_cast<std::uint8_t>(m.slot.container));
      out.u8(m.slot.index);
    }
    if (fields & EventText) out.string(m.text);
    if (fields & EventItems) putItems(out, m.items);
    if (fields & EventInventory) {
      putItems(out, m.inventory.hotbar);
      putItems(out, m.inventory.backpack);
      putItems(out, m.inventory.clothing);
      putItem(out, m.inventory.equipped);
    }
  }
};

SnapshotMessage decodeSnapshot(ByteSource& in) {
  SnapshotMessage m;
  m.tick = in.raw<std::uint32_t>();
  m.baselineTick = in.raw<std::uint32_t>();
  m.lastInputApplied = in.raw<std::uint32_t>();
  // Baseline 0 means no baseline, so 0 cannot be a snapshot's own tick. For tick 5, baselines 0 to
  // 4 pass and 5 is refused.
  if (m.tick == 0 || m.baselineTick >= m.tick) in.fail("snapshot ticks out of order");
  m.position = takeWorldPoint(in);
  m.velocity = takeVec3(in);
  // Only infinities and NaN are refused; unlike the position, the velocity has no limit on its
  // size.
  if (!std::isfinite(m.velocity.x) || !std::isfinite(m.velocity.y) || !std::isfinite(m.velocity.z))
    in.fail("velocity not a number");
  m.changed.resize(takeCount(in, maxSnapshotEntities, "entity"));
  for (EntityDelta& e : m.changed) e = takeEntity(in);
  m.removed.resize(takeCount(in, maxSnapshotEntities, "removal"));
  // Removals use the ids that deltas use, so 0 is refused here as well.
  for (auto& id : m.removed) id = takeId(in);
  return m;
}

EventMessage decodeEvent(ByteSource& in) {
  EventMessage m;
  std::uint8_t kind = in.u8();
  if (kind < 1 || kind > static_cast<std::uint8_t>(EventKind::Inventory)) in.fail("unknown event kind");
  m.kind = static_cast<EventKind>(kind);
  // Looked up once the kind is known to be in range; the reads below must keep the order of the
  // writes in `Encoder`.
  EventRule rule = eventRule(m.kind);
  if (rule.fields & EventActor) m.actor = takeVarint(in);
  if (rule.fields & EventTarget) m.target = takeVarint(in);
  if (rule.fields & EventPoint) m.point = takeWorldPoint(in);
  if (rule.fields & EventAngle) {
    m.angle = in.raw<float>();
    // `finiteWithin` includes both ends, so 360 needs its own test to keep the range half open.
    if (!finiteWithin(m.angle, 0, 360) || m.angle == 360) in.fail("angle out of range");
  }
  if (rule.fields & EventAmount) {
    m.amount = in.raw<std::int32_t>();
    // The range belongs to the kind: an amount of 2 is refused for a door, which takes 0 or 1, but
    // accepted for a vehicle's seat, which goes up to 7.
    if (m.amount < rule.lowestAmount || m.amount > rule.highestAmount) in.fail("amount out of range");
  }
  if (rule.fields & EventSlot) {
    std::uint8_t container = in.u8();
    if (container < 1 || container > static_cast<std::uint8_t>(SlotContainer::Storage)) in.fail("unknown container");
    m.slot = {static_cast<SlotContainer>(container), in.u8()};
  }
  if (rule.fields & EventText) {
    m.text = in.text();
    // These two carry a player's name and follow its rule of 24 characters. The other kind with
    // text, `Craft`, must have 1 to 64 bytes.
    bool named = m.kind == EventKind::Joined || m.kind == EventKind::Left;
    if (named ? !isValidPlayerName(m.text)
              : m.text.empty() || m.text.size() > maxItemTextBytes || !printableCharacters(m.text))
      in.fail("event text out of range");
  }
  if (rule.fields & EventItems) m.items = takeItems(in, maxStorageItems, "item");
  if (rule.fields & EventInventory) {
    m.inventory.hotbar = takeItems(in, maxHotbarItems, "hotbar item");
    m.inventory.backpack = takeItems(in, maxBackpackItems, "backpack item");
    m.inventory.clothing = takeItems(in, maxClothingItems, "clothing item");
    // The hand is a single item without a count; when it holds nothing, an Empty shape still takes
    // its byte.
    m.inventory.equipped = takeItem(in);
  }
  return m;
}

NetMessage decodeBody(MessageKind kind, ByteSource& in) {
  switch (kind) {
    case MessageKind::Hello: {
      HelloMessage m;
      m.version = in.raw<std::uint16_t>();
      m.contentHash = in.raw<std::uint64_t>();
      m.name = in.text();
      if (!isValidPlayerName(m.name)) in.fail("a player name must be 1 to 24 printable characters");
      return m;
    }
    case MessageKind::Challenge: {
      ChallengeMessage m;
      m.salt = take<16>(in);
      m.nonce = take<32>(in);
      return m;
    }
    case MessageKind::Proof: return ProofMessage{take<32>(in)};
    case MessageKind::Welcome: {
      WelcomeMessage m;
      m.playerId = in.raw<std::uint32_t>();
      m.world = in.text();
      // An empty world name passes, because an empty string counts as printable.
      if (!printableCharacters(m.world)) in.fail("the world name is not printable text");
      m.tick = in.raw<std::uint32_t>();
      m.timeOfDay = in.raw<float>();
      if (!finiteWithin(m.timeOfDay, 0, 24)) in.fail("time of day out of range");
      m.snapshotsPerSecond = in.u8();
      if (m.snapshotsPerSecond == 0 || m.snapshotsPerSecond > 60) in.fail("snapshot rate out of range");
      return m;
    }
    case MessageKind::Refused: {
      std::uint8_t reason = in.u8();
      if (reason < 1 || reason > static_cast<std::uint8_t>(RefusalReason::Flooding)) in.fail("unknown reason");
      return RefusedMessage{static_cast<RefusalReason>(reason)};
    }
    case MessageKind::Input: {
      InputMessage m;
      std::size_t count = in.u8();
      // One to four frames. A message without frames is refused, so a decoded `InputMessage` has
      // at least one.
      if (count == 0 || count > maxInputFrames) in.fail("input frame count out of range");
      for (std::size_t i = 0; i < count; ++i) {
        InputFrame f;
        f.sequence = in.raw<std::uint32_t>();
        f.frameTime = in.raw<float>();
        f.moveX = in.raw<float>();
        f.moveY = in.raw<float>();
        f.yaw = in.raw<float>();
        f.pitch = in.raw<float>();
        f.buttons = in.raw<std::uint16_t>();
        // Bounds what one message can claim: four frames of 0.1 s come to 0.4 s. A frame time of 0
        // is allowed.
        if (!finiteWithin(f.frameTime, 0, maxInputFrameSeconds)) in.fail("input frame time out of range");
        if (!finiteWithin(f.moveX, -1, 1) || !finiteWithin(f.moveY, -1, 1)) in.fail("movement out of range");
        // Yaw takes 360 itself here, unlike an event's angle.
        if (!finiteWithin(f.yaw, 0, 360) || !finiteWithin(f.pitch, -90, 90)) in.fail("look angles out of range");
        // Bits from 1 << 9 upwards have no button, so one of them set refuses the whole message.
        if (f.buttons & ~ButtonsKnown) in.fail("unknown buttons");
        m.frames.push_back(f);
      }
      return m;
    }
    case MessageKind::Ack: return AckMessage{in.raw<std::uint32_t>()};
    case MessageKind::Chat: {
      // Sets the text alone; `from` stays empty until it is read below.
      ChatMessage m{std::string(in.text())};
      if (!isValidChatText(m.text))
        in.fail("chat text must be 1 to 200 bytes of printable text");
      m.from = in.text();
      // An empty sender is what a client sends; otherwise the name must meet the same rule as in
      // `Hello`.
      if (!m.from.empty() && !isValidPlayerName(m.from)) in.fail("a chat's sender must be a player name");
      return m;
    }
    case MessageKind::Bye: return ByeMessage{in.u8()};
    case MessageKind::Snapshot: return decodeSnapshot(in);
    case MessageKind::Event: return decodeEvent(in);
  }
  // A kind byte of 0 or above `Event` matches no case and ends here.
  in.fail("unknown message kind");
}

}  // namespace

// Counts the bytes `putVarint` would write: 1 up to 127, 2 from 128 to 16383, and 5 at most.
std::size_t varintSize(std::uint32_t x) {
  std::size_t n = 1;
  for (; x >= 0x80; x >>= 7) ++n;
  return n;
}

std::size_t encodedSize(const EntityDelta& delta) {
  // Bytes a group takes in `putEntity`: kind is 1 + 2, position 3 * 3, look 2 + 2. A change to a
  // group there must be made here too, or the sizes no longer match what is sent.
  constexpr std::pair<EntityField, std::size_t> groups[] = {{FieldKind, 3},
                                                            {FieldPosition, 9},
                                                            {FieldLook, 4},
                                                            {FieldRoll, 2},
                                                            {FieldVelocity, 6},
                                                            {FieldHealth, 1},
                                                            {FieldAnimation, 1 + animationParameterCount}};
  // The extra byte is the field mask. An id of 300 with position and health takes 2 + 1 + 9 + 1 =
  // 13 bytes.
  std::size_t bytes = varintSize(delta.id) + 1;
  for (auto [field, size] : groups)
    if (delta.fields & field) bytes += size;
  return bytes;
}

std::uint16_t eventFields(EventKind kind) { return eventRule(kind).fields; }

bool isValidPlayerName(std::string_view name) {
  auto characters = printableCharacters(name);
  // Characters count here, not bytes: 24 two-byte letters take 48 bytes and pass.
  if (!characters || *characters == 0 || *characters > maxPlayerNameCharacters) return false;
  // A name made only of spaces is refused; spaces around or between other characters are kept as
  // they are.
  return name.find_first_not_of(' ') != std::string_view::npos;
}

bool isValidChatText(std::string_view text) {
  // The limit is in bytes, so 101 two-byte letters, 202 bytes, are too long.
  return !text.empty() && text.size() <= maxChatBytes && printableCharacters(text);
}

std::string encodeMessage(const NetMessage& message) {
  ByteSink out(64);
  std::visit(Encoder{out}, message);
  return out.takeBytes();
}

std::optional<NetMessage> decodeMessage(std::span<const std::uint8_t> bytes, std::string& why) {
  ByteSource in({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, "");
  try {
    // A byte without a kind still converts, since the enumeration's underlying type is a byte;
    // `decodeBody` then refuses it.
    auto kind = static_cast<MessageKind>(in.u8());
    NetMessage message = decodeBody(kind, in);
    // Bytes left over mean that the sender's layout differs from this one, so the message is
    // dropped although its fields were read.
    if (in.remaining() != 0) in.fail("bytes after the message");
    return message;
  } catch (const engine::nrbf::FormatError& e) {
    // Set on failure only; after a success `why` still holds what the caller put there.
    why = e.what();
    return std::nullopt;
  }
}
