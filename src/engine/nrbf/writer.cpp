#include "engine/nrbf/writer.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "engine/nrbf/record_type.h"

namespace engine::nrbf {

namespace {

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

class Writer {
 public:
  explicit Writer(const Graph& graph)
      : graph_(graph),
        state_(graph.objects.size(), State::Unseen),
        layoutWritten_(graph.layouts.size(), false),
        layoutMetadataId_(graph.layouts.size(), 0),
        libraryWritten_(graph.libraries.size(), false) {}

  std::string run() {
    if (graph_.root >= graph_.objects.size()) throw std::invalid_argument("nrbf: the root is not an object");
    out_.reserve(graph_.objects.size() * 24 + 64);
    record(RecordType::SerializedStreamHeader);
    i32(graph_.objects[graph_.root].id);
    i32(-1);
    i32(1);
    i32(0);
    enqueue(graph_.root);
    while (queueHead_ < queue_.size()) object(queue_[queueHead_++]);
    record(RecordType::MessageEnd);
    return std::move(out_);
  }

 private:
  enum class State : std::uint8_t { Unseen, Queued, Written };

  void enqueue(std::uint32_t index) {
    state_[index] = State::Queued;
    queue_.push_back(index);
  }

  void object(std::uint32_t index) {
    state_[index] = State::Written;
    const Object& o = graph_.objects[index];
    if (auto* c = std::get_if<ClassObject>(&o.body)) classRecord(o.id, *c);
    else if (auto* s = std::get_if<StringObject>(&o.body)) stringRecord(o.id, s->value);
    else arrayRecord(o.id, std::get<ArrayObject>(o.body));
  }

  void classRecord(std::int32_t id, const ClassObject& c) {
    const ClassLayout& layout = graph_.layouts.at(c.layout);
    if (c.members.size() != layout.memberNames.size() ||
        (layout.typed && layout.memberTypes.size() != layout.memberNames.size())) {
      throw std::invalid_argument("nrbf: members do not match the layout of " + layout.name);
    }
    if (layoutWritten_[c.layout]) {
      record(RecordType::ClassWithId);
      i32(id);
      i32(layoutMetadataId_[c.layout]);
    } else {
      librariesOf(layout);
      bool system = layout.library == noLibrary;
      record(layout.typed ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
                          : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
      i32(id);
      string(layout.name);
      i32(static_cast<std::int32_t>(layout.memberNames.size()));
      for (const std::string& name : layout.memberNames) string(name);
      if (layout.typed) {
        for (const MemberType& t : layout.memberTypes) u8(static_cast<std::uint8_t>(t.binaryType));
        for (const MemberType& t : layout.memberTypes) additionalInfo(t);
      }
      if (!system) i32(libraryId(layout.library));
      layoutWritten_[c.layout] = true;
      layoutMetadataId_[c.layout] = id;
    }
    for (std::size_t i = 0; i < c.members.size(); ++i) value(layout.memberType(i), c.members[i]);
  }

  void stringRecord(std::int32_t id, std::string_view s) {
    record(RecordType::BinaryObjectString);
    i32(id);
    string(s);
  }

  void arrayRecord(std::int32_t id, const ArrayObject& a) {
    std::int64_t count = 1;
    for (std::int32_t length : a.lengths) count *= length;
    if (a.lengths.empty() || count != static_cast<std::int64_t>(a.elements.size())) {
      throw std::invalid_argument("nrbf: array lengths do not match its elements");
    }
    const MemberType& t = a.elementType;
    bool single = a.shape == ArrayShape::Single && a.lengths.size() == 1;
    if (single && t.binaryType == BinaryType::Primitive) {
      record(RecordType::ArraySinglePrimitive);
      i32(id);
      i32(a.lengths[0]);
      u8(static_cast<std::uint8_t>(t.primitive));
      for (const Value& v : a.elements) primitive(t.primitive, v);
      return;
    }
    if (single && (t.binaryType == BinaryType::Object || t.binaryType == BinaryType::String)) {
      record(t.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
      i32(id);
      i32(a.lengths[0]);
    } else {
      if (t.binaryType == BinaryType::Class) library(t.library);
      record(RecordType::BinaryArray);
      i32(id);
      u8(static_cast<std::uint8_t>(a.shape));
      i32(static_cast<std::int32_t>(a.lengths.size()));
      for (std::int32_t length : a.lengths) i32(length);
      bool offset = a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
                    a.shape == ArrayShape::RectangularOffset;
      if (offset) {
        if (a.lowerBounds.size() != a.lengths.size()) throw std::invalid_argument("nrbf: array lower bounds missing");
        for (std::int32_t bound : a.lowerBounds) i32(bound);
      }
      u8(static_cast<std::uint8_t>(t.binaryType));
      additionalInfo(t);
      if (t.binaryType == BinaryType::Primitive) {
        for (const Value& v : a.elements) primitive(t.primitive, v);
        return;
      }
    }
    elements(t, a.elements);
  }

  // Runs of nulls shrink to one record, as BinaryFormatter writes them.
  void elements(const MemberType& type, const Values& values) {
    for (std::size_t i = 0; i < values.size();) {
      if (!std::holds_alternative<Null>(values[i])) {
        value(type, values[i++]);
        continue;
      }
      std::size_t run = 1;
      while (i + run < values.size() && std::holds_alternative<Null>(values[i + run])) ++run;
      if (run == 1) {
        record(RecordType::ObjectNull);
      } else if (run < 256) {
        record(RecordType::ObjectNullMultiple256);
        u8(static_cast<std::uint8_t>(run));
      } else {
        record(RecordType::ObjectNullMultiple);
        i32(static_cast<std::int32_t>(run));
      }
      i += run;
    }
  }

  void value(const MemberType& type, const Value& v) {
    if (type.binaryType == BinaryType::Primitive) {
      primitive(type.primitive, v);
      return;
    }
    if (std::holds_alternative<Null>(v)) {
      record(RecordType::ObjectNull);
      return;
    }
    if (auto* ref = std::get_if<Ref>(&v)) {
      reference(*ref);
      return;
    }
    record(RecordType::MemberPrimitiveTyped);
    PrimitiveType t = primitiveTypeOf(v);
    u8(static_cast<std::uint8_t>(t));
    primitive(t, v);
  }

  void reference(Ref ref) {
    if (ref.index >= graph_.objects.size()) throw std::invalid_argument("nrbf: reference outside the graph");
    const Object& target = graph_.objects[ref.index];
    if (state_[ref.index] == State::Unseen) {
      auto* c = std::get_if<ClassObject>(&target.body);
      if (std::holds_alternative<StringObject>(target.body) || (c && c->valueType)) {
        object(ref.index);
        return;
      }
      enqueue(ref.index);
    }
    record(RecordType::MemberReference);
    i32(target.id);
  }

  void librariesOf(const ClassLayout& layout) {
    library(layout.library);
    if (!layout.typed) return;
    for (const MemberType& t : layout.memberTypes) {
      if (t.binaryType == BinaryType::Class) library(t.library);
    }
  }

  void library(std::int32_t index) {
    if (index == noLibrary || libraryWritten_.at(index)) return;
    libraryWritten_[index] = true;
    record(RecordType::BinaryLibrary);
    i32(graph_.libraries[index].id);
    string(graph_.libraries[index].name);
  }

  std::int32_t libraryId(std::int32_t index) const { return graph_.libraries.at(index).id; }

  void additionalInfo(const MemberType& t) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: u8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: string(t.className); break;
      case BinaryType::Class:
        string(t.className);
        i32(libraryId(t.library));
        break;
      default: break;
    }
  }

  void primitive(PrimitiveType type, const Value& v) {
    if (primitiveTypeOf(v) != type) {
      throw std::invalid_argument("nrbf: value is not a " + std::string(primitiveTypeName(type)));
    }
    std::visit(
        [this](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, bool>) u8(x ? 1 : 0);
          else if constexpr (std::is_same_v<T, char32_t>) utf8(x);
          else if constexpr (std::is_same_v<T, Decimal>) string(x.text);
          else if constexpr (std::is_same_v<T, TimeSpan>) raw(x.ticks);
          else if constexpr (std::is_same_v<T, DateTime>) raw(x.raw);
          else if constexpr (std::is_arithmetic_v<T>) raw(x);
        },
        v);
  }

  void utf8(char32_t c) {
    if (c < 0x80) {
      u8(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
      u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
      u8(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
  }

  // Length prefixed with seven bits per byte, low bits first.
  void string(std::string_view s) {
    auto length = static_cast<std::uint32_t>(s.size());
    while (length >= 0x80) {
      u8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    u8(static_cast<std::uint8_t>(length));
    out_.append(s);
  }

  template <class T>
  void raw(T x) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &x, sizeof(T));
    out_.append(bytes, sizeof(T));
  }
  void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }
  void u8(std::uint8_t x) { out_.push_back(static_cast<char>(x)); }
  void i32(std::int32_t x) { raw(x); }

  const Graph& graph_;
  std::string out_;
  std::vector<std::uint32_t> queue_;
  std::size_t queueHead_ = 0;
  std::vector<State> state_;
  std::vector<bool> layoutWritten_;
  std::vector<std::int32_t> layoutMetadataId_;
  std::vector<bool> libraryWritten_;
};

}  // namespace

std::string writeGraph(const Graph& graph) { return Writer(graph).run(); }

}  // namespace engine::nrbf
