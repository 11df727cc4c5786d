#include "game/net/messages.h"

#include <cmath>
#include <string_view>

#include "engine/nrbf/byte_sink.h"
#include "engine/nrbf/byte_source.h"

namespace {

using engine::nrbf::ByteSink;
using engine::nrbf::ByteSource;

// The number of characters of `s`, or none when it is not UTF-8 or holds a control character.
std::optional<std::size_t> printableCharacters(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    auto lead = static_cast<unsigned char>(s[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return std::nullopt;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
    i += extra + 1;
  }
  return count;
}

bool finiteWithin(float x, float low, float high) { return std::isfinite(x) && x >= low && x <= high; }

template <std::size_t N>
void put(ByteSink& out, const std::array<std::uint8_t, N>& a) {
  for (auto b : a) out.u8(b);
}

template <std::size_t N>
std::array<std::uint8_t, N> take(ByteSource& in) {
  std::array<std::uint8_t, N> a{};
  for (auto& b : a) b = in.u8();
  return a;
}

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
  }
  void operator()(const ByeMessage& m) {
    out.u8(static_cast<std::uint8_t>(MessageKind::Bye));
    out.u8(m.reason);
  }
};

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
        if (!finiteWithin(f.frameTime, 0, maxInputFrameSeconds)) in.fail("input frame time out of range");
        if (!finiteWithin(f.moveX, -1, 1) || !finiteWithin(f.moveY, -1, 1)) in.fail("movement out of range");
        if (!finiteWithin(f.yaw, 0, 360) || !finiteWithin(f.pitch, -90, 90)) in.fail("look angles out of range");
        if (f.buttons & ~ButtonsKnown) in.fail("unknown buttons");
        m.frames.push_back(f);
      }
      return m;
    }
    case MessageKind::Ack: return AckMessage{in.raw<std::uint32_t>()};
    case MessageKind::Chat: {
      ChatMessage m{std::string(in.text())};
      if (m.text.empty() || m.text.size() > maxChatBytes || !printableCharacters(m.text))
        in.fail("chat text must be 1 to 200 bytes of printable text");
      return m;
    }
    case MessageKind::Bye: return ByeMessage{in.u8()};
  }
  in.fail("unknown message kind");
}

}  // namespace

bool isValidPlayerName(std::string_view name) {
  auto characters = printableCharacters(name);
  if (!characters || *characters == 0 || *characters > maxPlayerNameCharacters) return false;
  return name.find_first_not_of(' ') != std::string_view::npos;
}

std::string encodeMessage(const NetMessage& message) {
  ByteSink out(64);
  std::visit(Encoder{out}, message);
  return out.takeBytes();
}

std::optional<NetMessage> decodeMessage(std::span<const std::uint8_t> bytes, std::string& why) {
  ByteSource in({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, "");
  try {
    auto kind = static_cast<MessageKind>(in.u8());
    NetMessage message = decodeBody(kind, in);
    if (in.remaining() != 0) in.fail("bytes after the message");
    return message;
  } catch (const engine::nrbf::FormatError& e) {
    why = e.what();
    return std::nullopt;
  }
}
