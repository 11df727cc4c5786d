/*
 * Turns an object graph into the bytes of one NRBF stream. A work queue starts with the root and
 * is drained from the front; writing an object's members or elements either puts a referenced
 * object in place or queues it for later, so the queue grows while it is drained. What has been
 * written so far, be it objects, layouts or libraries, is tracked by index into the graph, while
 * the stream itself carries ids. A library record has to come out before the record that names its
 * id. writeHeader and writeAdditionalInfo need none of that state.
 */
#include "engine/nrbf/writer.h"

#include <cstring>
#include <stdexcept>

#include "engine/nrbf/byte_sink.h"
#include "engine/nrbf/record_type.h"

namespace engine::nrbf {

namespace {

// Good for one run: the tables describe the stream being written and are not reset, and run hands
// the bytes away.
class Writer : ByteSink {
 public:
  explicit Writer(const Graph& graph)
      : graph_(graph),
        state_(graph.objects.size(), State::Unseen),
        layoutWritten_(graph.layouts.size(), false),
        layoutMetadataId_(graph.layouts.size(), 0),
        libraryWritten_(graph.libraries.size(), false) {}

  std::string run() {
    if (graph_.root >= graph_.objects.size()) throw std::invalid_argument("nrbf: the root is not an object");
    // Objects take some 25 bytes each in a world record; sized a little above, the buffer seldom grows.
    reserveBytes(graph_.objects.size() * 32 + 64);
    writeHeader(*this, graph_.objects[graph_.root].id);
    // Queued without a state check, as nothing has been written yet; later references to the root
    // find it queued or written and name its id.
    enqueue(graph_.root);
    while (queueHead_ < queue_.size()) object(queue_[queueHead_++]);
    record(RecordType::MessageEnd);
    return takeBytes();
  }

 private:
  // An object goes from Unseen to Queued to Written, or straight to Written when it is put in
  // place at its first reference.
  enum class State : std::uint8_t { Unseen, Queued, Written };

  void enqueue(std::uint32_t index) {
    state_[index] = State::Queued;
    queue_.push_back(index);
  }

  void object(std::uint32_t index) {
    // Marked before the contents are written, so that a value type leading back to itself through
    // in-place members gets a reference there instead of recursing without end.
    state_[index] = State::Written;
    const Object& o = graph_.objects[index];
    if (auto* c = o.as<ClassObject>()) classRecord(o.id, *c);
    else if (auto* s = o.as<StringObject>()) stringRecord(o.id, s->value);
    else arrayRecord(o.id, *o.as<ArrayObject>());
  }

  void classRecord(std::int32_t id, const ClassObject& c) {
    const ClassLayout& layout = graph_.layouts.at(c.layout);
    // An untyped layout's memberTypes are not looked at; a typed one needs a type for each name,
    // since the member loop below indexes both.
    if (c.members.size() != layout.memberNames.size() ||
        (layout.typed && layout.memberTypes.size() != layout.memberNames.size())) {
      throw std::invalid_argument("nrbf: members do not match the layout of " + layout.name);
    }
    if (layoutWritten_[c.layout]) {
      record(RecordType::ClassWithId);
      i32(id);
      i32(layoutMetadataId_[c.layout]);
    } else {
      // Libraries go first: once the class record has begun, no other record may come between its
      // fields.
      librariesOf(layout);
      bool system = layout.library == noLibrary;
      record(layout.typed ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
                          : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
      i32(id);
      string(layout.name);
      i32(static_cast<std::int32_t>(layout.memberNames.size()));
      for (const std::string& name : layout.memberNames) string(name);
      if (layout.typed) writeMemberTypes(*this, layout.memberTypes, [this](std::int32_t library) { return libraryId(library); });
      if (!system) i32(libraryId(layout.library));
      // Set before the members go out, because a value type written in place below them may share
      // this layout and must then refer back to this id.
      layoutWritten_[c.layout] = true;
      layoutMetadataId_[c.layout] = id;
    }
    for (std::size_t i = 0; i < c.members.size(); ++i) {
      // Without declared types a member is written as Object, so a primitive carries its own type
      // tag.
      if (layout.typed) value(layout.memberTypes[i].binaryType, layout.memberTypes[i].primitive, c.members[i]);
      else value(BinaryType::Object, PrimitiveType::Null, c.members[i]);
    }
  }

  void stringRecord(std::int32_t id, std::string_view s) {
    record(RecordType::BinaryObjectString);
    i32(id);
    string(s);
  }

  void arrayRecord(std::int32_t id, const ArrayObject& a) {
    // The product has to equal the element count: lengths 2 and 3 need 6 elements, and a length of
    // 0 needs none. An empty list of lengths would give 1, hence the separate test.
    std::int64_t count = 1;
    for (std::int32_t length : a.lengths) count *= length;
    if (a.lengths.empty() || count != static_cast<std::int64_t>(a.elements.size())) {
      throw std::invalid_argument("nrbf: array lengths do not match its elements");
    }
    const MemberType& t = a.elementType;
    // The short array records have no field for a shape, a rank or lower bounds, so they serve
    // only one-dimensional arrays without an offset.
    bool single = a.shape == ArrayShape::Single && a.lengths.size() == 1;
    if (single && t.binaryType == BinaryType::Primitive) {
      record(RecordType::ArraySinglePrimitive);
      i32(id);
      i32(a.lengths[0]);
      u8(static_cast<std::uint8_t>(t.primitive));
      primitives(t.primitive, a.elements);
      return;
    }
    if (single && (t.binaryType == BinaryType::Object || t.binaryType == BinaryType::String)) {
      record(t.binaryType == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
      i32(id);
      i32(a.lengths[0]);
    } else {
      // Ahead of the array record, whose element type names this library's id.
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
      writeAdditionalInfo(*this, t, t.binaryType == BinaryType::Class ? libraryId(t.library) : 0);
      // Primitive elements follow as bare values with no record around each, so a Null among them
      // throws instead of joining a run.
      if (t.binaryType == BinaryType::Primitive) {
        primitives(t.primitive, a.elements);
        return;
      }
    }
    elements(t, a.elements);
  }

  // Runs of nulls shrink to one record, as BinaryFormatter writes them.
  void elements(const MemberType& type, const Values& values) {
    // A reference, three nulls and a reference come out as value, nulls(3), value. Class members
    // do not pass through here, so each null member gets its own ObjectNull.
    for (std::size_t i = 0; i < values.size();) {
      if (!std::holds_alternative<Null>(values[i])) {
        value(type.binaryType, type.primitive, values[i++]);
        continue;
      }
      std::size_t run = 1;
      while (i + run < values.size() && std::holds_alternative<Null>(values[i + run])) ++run;
      nulls(run);
      i += run;
    }
  }

  // A Primitive slot holds the bare value, as its type is already known from the metadata. Other
  // slots hold a record: a null, an object or a reference to one, or a primitive tagged with the
  // type it has itself.
  void value(BinaryType type, PrimitiveType primitiveType, const Value& v) {
    if (type == BinaryType::Primitive) {
      primitive(primitiveType, v);
      return;
    }
    if (std::holds_alternative<Null>(v)) {
      record(RecordType::ObjectNull);
      return;
    }
    if (auto* ref = std::get_if<ObjectIndex>(&v)) {
      reference(*ref);
      return;
    }
    record(RecordType::MemberPrimitiveTyped);
    PrimitiveType t = primitiveTypeOf(v);
    u8(static_cast<std::uint8_t>(t));
    primitive(t, v);
  }

  // A string or value type not yet seen is written here as a whole record, which stands in for the
  // reference. Another object is queued at its first reference, and the id written now points
  // ahead to a record that comes later.
  void reference(ObjectIndex ref) {
    if (ref.index >= graph_.objects.size()) throw std::invalid_argument("nrbf: reference outside the graph");
    const Object& target = graph_.objects[ref.index];
    if (state_[ref.index] == State::Unseen) {
      auto* c = target.as<ClassObject>();
      if (target.as<StringObject>() || (c && c->valueType)) {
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

  // noLibrary is tested first because it is not an index into the table.
  void library(std::int32_t index) {
    if (index == noLibrary || libraryWritten_.at(index)) return;
    libraryWritten_[index] = true;
    record(RecordType::BinaryLibrary);
    i32(graph_.libraries[index].id);
    string(graph_.libraries[index].name);
  }

  // Maps an index in the graph's library list to the id that library has in the stream; the two
  // numbers need not match.
  std::int32_t libraryId(std::int32_t index) const { return graph_.libraries.at(index).id; }

  // Int32 arrays (a list of ints) dominate primitive arrays; they skip the per-value dispatch.
  void primitives(PrimitiveType type, const Values& values) {
    if (type != PrimitiveType::Int32) {
      for (const Value& v : values) primitive(type, v);
      return;
    }
    // Takes the room for the whole array at once, 12 bytes for 3 values, which the loop fills
    // exactly. memcpy is used because the position need not be aligned for an int.
    char* out = space(values.size() * sizeof(std::int32_t));
    for (const Value& v : values) {
      std::int32_t x = as<std::int32_t>(type, v);
      std::memcpy(out, &x, sizeof x);
      out += sizeof x;
    }
  }

  // The value must hold the very C++ type that belongs to `type`: nothing is converted, so an
  // Int64 slot refuses a 32-bit int and throws.
  void primitive(PrimitiveType type, const Value& v) {
    switch (type) {
      case PrimitiveType::Boolean: u8(as<bool>(type, v) ? 1 : 0); break;
      case PrimitiveType::Byte: u8(as<std::uint8_t>(type, v)); break;
      // Char has no fixed width: it takes one to four bytes.
      case PrimitiveType::Char: utf8(as<char32_t>(type, v)); break;
      case PrimitiveType::Decimal: string(as<Decimal>(type, v).text); break;
      case PrimitiveType::Double: raw(as<double>(type, v)); break;
      case PrimitiveType::Int16: raw(as<std::int16_t>(type, v)); break;
      case PrimitiveType::Int32: raw(as<std::int32_t>(type, v)); break;
      case PrimitiveType::Int64: raw(as<std::int64_t>(type, v)); break;
      case PrimitiveType::SByte: raw(as<std::int8_t>(type, v)); break;
      case PrimitiveType::Single: raw(as<float>(type, v)); break;
      case PrimitiveType::TimeSpan: raw(as<TimeSpan>(type, v).ticks); break;
      case PrimitiveType::DateTime: raw(as<DateTime>(type, v).raw); break;
      case PrimitiveType::UInt16: raw(as<std::uint16_t>(type, v)); break;
      case PrimitiveType::UInt32: raw(as<std::uint32_t>(type, v)); break;
      case PrimitiveType::UInt64: raw(as<std::uint64_t>(type, v)); break;
      default: throw std::invalid_argument("nrbf: value is not a " + std::string(primitiveTypeName(type)));
    }
  }

  template <class T>
  static const T& as(PrimitiveType type, const Value& v) {
    const T* x = std::get_if<T>(&v);
    if (!x) throw std::invalid_argument("nrbf: value is not a " + std::string(primitiveTypeName(type)));
    return *x;
  }

  // The leading byte tells the length and each following byte carries six bits: 0x20AC becomes E2
  // 82 AC.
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

  // Held by reference, so the graph must outlive the Writer and stay unchanged during the run.
  const Graph& graph_;
  // Indexes into the graph's objects; queueHead_ moves on instead of entries being erased.
  std::vector<std::uint32_t> queue_;
  std::size_t queueHead_ = 0;
  std::vector<State> state_;
  std::vector<bool> layoutWritten_;
  // Id of the first object written with each layout, which later ClassWithId records name;
  // meaningful once layoutWritten_ is set.
  std::vector<std::int32_t> layoutMetadataId_;
  std::vector<bool> libraryWritten_;
};

}  // namespace

void writeHeader(ByteSink& out, std::int32_t rootId) {
  out.record(RecordType::SerializedStreamHeader);
  out.i32(rootId);
  out.i32(-1);  // header id
  out.i32(1);   // major version
  out.i32(0);   // minor version
}

// Kinds that fall to the default add no bytes. `libraryId` is used for Class alone, so callers
// pass 0 for the rest.
void writeAdditionalInfo(ByteSink& out, const MemberType& type, std::int32_t libraryId) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: out.u8(static_cast<std::uint8_t>(type.primitive)); break;
    case BinaryType::SystemClass: out.string(type.className); break;
    case BinaryType::Class:
      out.string(type.className);
      out.i32(libraryId);
      break;
    default: break;
  }
}

std::string writeGraph(const Graph& graph) { return Writer(graph).run(); }

}  // namespace engine::nrbf
