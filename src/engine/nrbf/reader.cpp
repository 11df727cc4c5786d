#include "engine/nrbf/reader.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory_resource>
#include <unordered_map>
#include <utility>

#include "engine/nrbf/byte_source.h"
#include "engine/nrbf/format_error.h"
#include "engine/nrbf/id_table.h"
#include "engine/nrbf/record_type.h"

namespace engine::nrbf {

namespace {

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

// Deeper nesting of records written in place than any real graph needs; bounds the recursion.
constexpr int maxNesting = 64;

class Reader {
 public:
  explicit Reader(std::shared_ptr<const std::string> source)
      : size_(source->size()),
        in_(*source, "nrbf: "),
        // Room for the object table below and some three bytes of values and arrays per byte read (a
        // world record takes 2.4). Sized to hold a whole world: were it short, the arena's next block
        // would be half as large again as this one, mostly unused.
        graph_(size_ / 20 * sizeof(Object) + 3 * size_ + 4096),
        // Object records average some twenty bytes (a world record's, 24).
        objects_(size_ + 1, size_ / 20),
        metadata_(size_ + 1, 0),
        elementBudget_(2 * size_ + 65536) {
    graph_.source = std::move(source);
    // The table grows when a stream packs them tighter.
    graph_.objects.reserve(size_ / 20);
  }

  // Hands the objects to `sink` instead: their values come from the heap and go back to it once the
  // sink has seen them, and the graph keeps only the libraries and layouts.
  Reader(std::string_view bytes, ObjectSink& sink)
      : size_(bytes.size()),
        in_(bytes, "nrbf: "),
        objects_(size_ + 1, size_ / 20),
        metadata_(size_ + 1, 0),
        elementBudget_(2 * size_ + 65536),
        sink_(&sink),
        memory_(std::pmr::new_delete_resource()) {}

  Graph run() {
    std::int32_t rootId = readAll();
    graph_.root = *objects_.find(rootId);
    return std::move(graph_);
  }

  // Reads every record and checks that each reference and the root name an object; returns the root's id.
  std::int32_t readAll() {
    std::int32_t rootId = readHeader(in_);
    for (;;) {
      RecordType type = in_.record();
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        library();
        continue;
      }
      if (!isObjectRecord(type)) fail("unexpected record " + std::to_string(static_cast<int>(type)));
      object(type, 0);
    }
    if (remaining() != 0) fail("data after the message end");
    resolveReferences();
    if (!objects_.find(rootId)) fail("the root object is missing");
    return rootId;
  }

  Graph leadingRoot() {
    std::int32_t rootId = readHeader(in_);
    RecordType type = in_.record();
    while (type == RecordType::BinaryLibrary) {
      library();
      type = in_.record();
    }
    if (!isObjectRecord(type)) fail("unexpected record " + std::to_string(static_cast<int>(type)));
    ObjectIndex first = object(type, 0);
    if (graph_.object(first).id != rootId) fail("the stream does not start with its root");
    for (Value* v : pending_) *v = Null{};  // what they name comes later
    graph_.root = first.index;
    return std::move(graph_);
  }

 private:
  [[noreturn]] void fail(const std::string& why) const { in_.fail(why); }

  static bool isObjectRecord(RecordType type) {
    switch (type) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  // Reads one object record whose type byte is already consumed; returns it.
  ObjectIndex object(RecordType type, int nesting) {
    if (nesting > maxNesting) fail("records nested too deeply");
    switch (type) {
      case RecordType::BinaryObjectString: {
        std::int32_t id = i32();
        return add(id, StringObject{text()});
      }
      case RecordType::ClassWithId: {
        std::int32_t id = i32();
        auto layout = metadata_.find(i32());
        if (!layout) fail("class record reuses unknown metadata");
        return classMembers(id, *layout, nesting);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: return classRecord(type, nesting);
      case RecordType::BinaryArray: return binaryArray(nesting);
      case RecordType::ArraySinglePrimitive: {
        std::int32_t id = i32();
        std::int32_t length = in_.count();
        PrimitiveType t = primitiveType();
        return array(id, ArrayShape::Single, bounds({length}), bounds(), MemberType::ofPrimitive(t), nesting);
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        std::int32_t id = i32();
        std::int32_t length = in_.count();
        BinaryType element = type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        return array(id, ArrayShape::Single, bounds({length}), bounds(), MemberType::of(element), nesting);
      }
      default: fail("not an object record");
    }
  }

  ObjectIndex classRecord(RecordType type, int nesting) {
    bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    bool system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
    std::int32_t id = i32();
    ClassLayout layout;
    layout.typed = typed;
    layout.name = string();
    std::int32_t members = in_.count();
    if (!affordable(members)) fail("class record runs past the end");
    layout.memberNames.reserve(members);
    for (std::int32_t i = 0; i < members; ++i) layout.memberNames.push_back(string());
    if (typed) {
      std::vector<BinaryType> kinds;
      kinds.reserve(members);
      for (std::int32_t i = 0; i < members; ++i) kinds.push_back(binaryType());
      layout.memberTypes.reserve(members);
      for (BinaryType kind : kinds) layout.memberTypes.push_back(additionalInfo(kind));
    }
    if (!system) layout.library = libraryIndex(i32());
    std::vector<MemberKind> kinds(members);
    for (std::size_t i = 0; i < layout.memberTypes.size(); ++i) {
      kinds[i] = {layout.memberTypes[i].binaryType, layout.memberTypes[i].primitive};
    }
    memberKinds_.push_back(std::move(kinds));
    std::uint32_t index = graph_.addLayout(std::move(layout));
    if (!metadata_.insert(id, index)) fail("duplicate object id " + std::to_string(id));
    return classMembers(id, index, nesting);
  }

  ObjectIndex classMembers(std::int32_t id, std::uint32_t layoutIndex, int nesting) {
    std::size_t members = graph_.layouts[layoutIndex].memberNames.size();
    if (!affordable(members)) fail("class record runs past the end");
    ClassObject c{layoutIndex, nesting > 0, values()};
    c.members.reserve(members);
    owed_ += members;
    // Nested records may add layouts, but the kinds of a layout's members stay where they are.
    const MemberKind* kinds = memberKinds_[layoutIndex].data();
    for (std::size_t i = 0; i < members; ++i) {
      --owed_;  // paid by the member's first byte, read next
      std::size_t nulls = value(kinds[i].binaryType, kinds[i].primitive, nesting, c.members);
      if (nulls > 1) fail("null run inside a class record");
      if (nulls == 1) c.members.emplace_back(Null{});
    }
    return add(id, std::move(c));
  }

  ObjectIndex binaryArray(int nesting) {
    std::int32_t id = i32();
    auto shape = static_cast<ArrayShape>(u8());
    if (static_cast<std::uint8_t>(shape) > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
      fail("unknown array shape");
    }
    std::int32_t rank = in_.count();
    if (rank < 1 || rank > 32) fail("unsupported array rank");
    bool rectangular = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
    if (!rectangular && rank != 1) fail("jagged and single arrays have rank 1");
    Bounds lengths = bounds(), lowerBounds = bounds();
    for (std::int32_t i = 0; i < rank; ++i) lengths.push_back(in_.count());
    if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
        shape == ArrayShape::RectangularOffset) {
      for (std::int32_t i = 0; i < rank; ++i) lowerBounds.push_back(i32());
    }
    MemberType element = additionalInfo(binaryType());
    return array(id, shape, std::move(lengths), std::move(lowerBounds), std::move(element), nesting);
  }

  ObjectIndex array(std::int32_t id, ArrayShape shape, Bounds lengths, Bounds lowerBounds, MemberType element,
                     int nesting) {
    std::uint64_t total = 1;
    for (std::int32_t length : lengths) {
      total *= static_cast<std::uint64_t>(length);
      if (total > elementBudget_) fail("array larger than the stream can hold");
    }
    if (element.binaryType == BinaryType::Primitive && total > remaining()) fail("array runs past the end");
    elementBudget_ -= total;
    ArrayObject a{shape, std::move(lengths), std::move(lowerBounds), std::move(element), values()};
    // Runs of nulls fill many elements from a few bytes, so only what the bytes left could pay for one
    // byte an element is reserved; the rest grows as it is read.
    std::size_t reserved = std::min<std::uint64_t>(total, owed_ < remaining() ? remaining() - owed_ : 0);
    a.elements.reserve(reserved);
    owed_ += reserved;
    std::size_t firstPending = pending_.size();
    while (a.elements.size() < total) {
      std::size_t before = a.elements.size();
      const Value* storage = a.elements.data();
      if (before < reserved) --owed_;  // paid by the value's first byte
      std::size_t nulls = value(a.elementType.binaryType, a.elementType.primitive, nesting, a.elements);
      if (nulls > total - a.elements.size()) fail("null run past the end of the array");
      a.elements.resize(a.elements.size() + nulls);
      // The rest of a run fills reserved elements that no byte pays for.
      if (before + 1 < reserved) owed_ -= std::min(a.elements.size(), reserved) - (before + 1);
      if (a.elements.data() != storage) moved(firstPending, storage, before, a.elements.data());
    }
    return add(id, std::move(a));
  }

  // Appends one member or element, except for a run of nulls, whose length comes back instead (0 when
  // something was appended; a single ObjectNull appends a Null). Values are built in place in the list:
  // a variant assembled on the stack and then copied whole stalls on every member.
  std::size_t value(BinaryType kind, PrimitiveType primitiveKind, int nesting, Values& out) {
    if (kind == BinaryType::Primitive) {
      primitive(primitiveKind, out);
      return 0;
    }
    for (;;) {
      RecordType record = in_.record();
      switch (record) {
        case RecordType::BinaryLibrary: library(); continue;
        case RecordType::ObjectNull: out.emplace_back(Null{}); return 0;
        case RecordType::ObjectNullMultiple256: {
          std::size_t nulls = u8();
          if (nulls == 0) fail("empty null run");
          return nulls;
        }
        case RecordType::ObjectNullMultiple: {
          std::int32_t n = in_.count();
          if (n == 0) fail("empty null run");
          return static_cast<std::size_t>(n);
        }
        case RecordType::MemberReference: {
          std::int32_t id = i32();
          out.emplace_back(ObjectIndex{static_cast<std::uint32_t>(id)});
          if (sink_) pendingIds_.push_back(id);
          else pending_.push_back(&out.back());
          return 0;
        }
        case RecordType::MemberPrimitiveTyped: primitive(primitiveType(), out); return 0;
        default: {
          if (!isObjectRecord(record)) fail("unexpected record " + std::to_string(static_cast<int>(record)));
          // Written in place, so already read: its index is known.
          ObjectIndex ref = object(record, nesting + 1);
          out.emplace_back(ref);
          return 0;
        }
      }
    }
  }

  // An array grown past its reservation moved its first `count` elements: the references among them
  // that wait for their object are taken along.
  void moved(std::size_t firstPending, const Value* from, std::size_t count, Value* to) {
    auto begin = reinterpret_cast<std::uintptr_t>(from), end = reinterpret_cast<std::uintptr_t>(from + count);
    for (std::size_t i = firstPending; i < pending_.size(); ++i) {
      auto at = reinterpret_cast<std::uintptr_t>(pending_[i]);
      if (at >= begin && at < end) pending_[i] = to + (at - begin) / sizeof(Value);
    }
  }

  // Member references hold the raw id until every object is known.
  void resolveReferences() {
    for (std::int32_t id : pendingIds_) {
      if (!objects_.find(id)) fail("reference to missing object " + std::to_string(id));
    }
    for (Value* v : pending_) {
      ObjectIndex& ref = std::get<ObjectIndex>(*v);
      auto index = objects_.find(static_cast<std::int32_t>(ref.index));
      if (!index) fail("reference to missing object " + std::to_string(static_cast<std::int32_t>(ref.index)));
      ref.index = *index;
    }
  }

  template <class Body>
  ObjectIndex add(std::int32_t id, Body&& body) {
    if (!objects_.insert(id, objectCount_++)) fail("duplicate object id " + std::to_string(id));
    if (!sink_) return graph_.add(id, std::forward<Body>(body));
    sink_->object(graph_, id, body);
    return ObjectIndex{static_cast<std::uint32_t>(id)};
  }

  Values values() const { return Values(memory_); }
  Bounds bounds(std::initializer_list<std::int32_t> list = {}) const { return Bounds(list, memory_); }

  void library() {
    std::int32_t id = i32();
    std::string name = string();
    if (libraries_.count(id)) fail("duplicate library id");
    libraries_.emplace(id, graph_.addLibrary(id, std::move(name)));
  }

  std::int32_t libraryIndex(std::int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) fail("unknown library " + std::to_string(id));
    return it->second;
  }

  MemberType additionalInfo(BinaryType kind) {
    switch (kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        PrimitiveType t = primitiveType();
        return {kind, t, {}, noLibrary};
      }
      case BinaryType::SystemClass: return MemberType::ofSystemClass(string());
      case BinaryType::Class: {
        std::string name = string();
        return MemberType::ofClass(std::move(name), libraryIndex(i32()));
      }
      default: return MemberType::of(kind);
    }
  }

  BinaryType binaryType() {
    std::uint8_t b = u8();
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) fail("unknown member type");
    return static_cast<BinaryType>(b);
  }

  // A type that carries a value (Null and String are not primitives of their own here).
  PrimitiveType primitiveType() {
    std::uint8_t b = u8();
    if (b < 1 || b == 4 || b > static_cast<std::uint8_t>(PrimitiveType::UInt64)) fail("unknown primitive type");
    return static_cast<PrimitiveType>(b);
  }

  // Inlined into value(): most members of a world record are primitives.
  [[gnu::always_inline]] void primitive(PrimitiveType type, Values& out) {
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t b = u8();
        if (b > 1) fail("boolean out of range");
        out.emplace_back(b == 1);
        return;
      }
      case PrimitiveType::Byte: out.emplace_back(u8()); return;
      case PrimitiveType::Char: out.emplace_back(utf8Char()); return;
      case PrimitiveType::Decimal: out.emplace_back(decimal()); return;
      case PrimitiveType::Double: out.emplace_back(raw<double>()); return;
      case PrimitiveType::Int16: out.emplace_back(raw<std::int16_t>()); return;
      case PrimitiveType::Int32: out.emplace_back(raw<std::int32_t>()); return;
      case PrimitiveType::Int64: out.emplace_back(raw<std::int64_t>()); return;
      case PrimitiveType::SByte: out.emplace_back(raw<std::int8_t>()); return;
      case PrimitiveType::Single: out.emplace_back(raw<float>()); return;
      case PrimitiveType::TimeSpan: out.emplace_back(TimeSpan{raw<std::int64_t>()}); return;
      case PrimitiveType::DateTime: out.emplace_back(DateTime{raw<std::uint64_t>()}); return;
      case PrimitiveType::UInt16: out.emplace_back(raw<std::uint16_t>()); return;
      case PrimitiveType::UInt32: out.emplace_back(raw<std::uint32_t>()); return;
      case PrimitiveType::UInt64: out.emplace_back(raw<std::uint64_t>()); return;
      default: fail("not a primitive type");
    }
  }

  Decimal decimal() {
    std::string_view digits = text();
    if (digits.find('\0') != std::string_view::npos) fail("bad decimal");
    return Decimal{graph_.text(digits)};
  }

  char32_t utf8Char() {
    std::uint8_t lead = u8();
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) fail("bad UTF-8 character");
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
      std::uint8_t b = u8();
      if ((b & 0xC0) != 0x80) fail("bad UTF-8 character");
      c = (c << 6) | (b & 0x3F);
    }
    return c;
  }

  std::string string() { return std::string(text()); }

  // A view into the graph's source.
  std::string_view text() { return in_.text(); }


  template <class T>
  T raw() {
    return in_.raw<T>();
  }
  std::uint8_t u8() { return in_.u8(); }
  std::int32_t i32() { return in_.i32(); }
  std::size_t remaining() const { return in_.remaining(); }
  // Whether the bytes left can still hold `count` more values of at least a byte each, beside the ones
  // already reserved for the records and arrays being read. Bounding each reservation by this keeps
  // records nested in records from reserving the same bytes again at every level.
  bool affordable(std::size_t count) const { return owed_ <= remaining() && count <= remaining() - owed_; }

  std::size_t size_;
  ByteSource in_;
  Graph graph_;
  IdTable objects_;
  IdTable metadata_;
  std::unordered_map<std::int32_t, std::int32_t> libraries_;
  // What the member loop needs of each layout's member types, by layout (Object for untyped members).
  struct MemberKind {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
  };
  std::vector<std::vector<MemberKind>> memberKinds_;
  // Values holding a member reference's raw id. Member lists are reserved at their full size before
  // they are read, element lists that outgrow theirs update these (moved), and both keep their storage
  // when moved into the graph, so these stay valid.
  std::vector<Value*> pending_;
  std::uint64_t elementBudget_;
  std::size_t owed_ = 0;  // values reserved in open records and arrays that no byte has paid for yet
  std::uint32_t objectCount_ = 0;
  ObjectSink* sink_ = nullptr;
  // Where values and bounds live: the graph's arena, or the heap when a sink takes the objects.
  std::pmr::memory_resource* memory_ = graph_.arena.get();
  std::vector<std::int32_t> pendingIds_;  // with a sink: the ids references name, checked at the end
};

}  // namespace

std::int32_t readHeader(ByteSource& in) {
  if (in.remaining() == 0 || in.record() != RecordType::SerializedStreamHeader) in.fail("the stream does not start with a header");
  std::int32_t rootId = in.i32();
  in.i32();  // header id
  std::int32_t major = in.i32(), minor = in.i32();
  if (major != 1 || minor != 0) in.fail("unsupported format version");
  return rootId;
}

void checkHeader(std::string_view start) {
  ByteSource in(start.substr(0, headerBytes), "nrbf: ");
  readHeader(in);
}

Graph readGraph(std::string_view bytes) {
  checkHeader(bytes);
  return readGraph(std::string(bytes));
}

Graph readGraph(std::string&& bytes) {
  checkHeader(bytes);  // before the reader sets aside room for what the bytes could hold
  return Reader(std::make_shared<const std::string>(std::move(bytes))).run();
}

std::int32_t readObjects(std::string_view bytes, ObjectSink& sink) {
  checkHeader(bytes);
  return Reader(bytes, sink).readAll();
}

Graph readLeadingRoot(std::string_view bytes) {
  return Reader(std::make_shared<const std::string>(bytes)).leadingRoot();
}

}  // namespace engine::nrbf
