#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// In-memory model of an MS-NRBF object graph: what the reader produces and the writer consumes.
namespace engine::nrbf {

enum class PrimitiveType : std::uint8_t {
  Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
  SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
  Null = 17, String = 18,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
  ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

enum class ArrayShape : std::uint8_t {
  Single = 0, Jagged = 1, Rectangular = 2, SingleOffset = 3, JaggedOffset = 4, RectangularOffset = 5,
};

constexpr std::int32_t noLibrary = -1;

struct Null {
  bool operator==(const Null&) const = default;
};
// Index into Graph::objects.
struct ObjectIndex {
  std::uint32_t index;
  bool operator==(const ObjectIndex&) const = default;
};
// .NET decimals travel as their invariant-culture text, NUL-terminated here so that a value stays 16
// bytes (a read graph keeps the text in its arena; a built one in whatever it was built from).
struct Decimal {
  const char* text;
  bool operator==(const Decimal& other) const { return std::strcmp(text, other.text) == 0; }
};
struct TimeSpan {
  std::int64_t ticks;
  bool operator==(const TimeSpan&) const = default;
};
// Ticks in the low 62 bits, DateTimeKind in the top two, as on the wire.
struct DateTime {
  std::uint64_t raw;
  bool operator==(const DateTime&) const = default;
};

// A member or element: null, a reference to an object of the graph, or a primitive.
using Value = std::variant<Null, ObjectIndex, bool, std::uint8_t, char32_t, Decimal, double, std::int16_t, std::int32_t,
                           std::int64_t, std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t,
                           std::uint64_t>;

// The primitive type a value holds; Null for Null and ObjectIndex.
inline PrimitiveType primitiveTypeOf(const Value& value) {
  // Wire codes in the order of Value's alternatives.
  constexpr PrimitiveType byIndex[] = {
      PrimitiveType::Null,     PrimitiveType::Null,     PrimitiveType::Boolean, PrimitiveType::Byte,
      PrimitiveType::Char,     PrimitiveType::Decimal,  PrimitiveType::Double,  PrimitiveType::Int16,
      PrimitiveType::Int32,    PrimitiveType::Int64,    PrimitiveType::SByte,   PrimitiveType::Single,
      PrimitiveType::TimeSpan, PrimitiveType::DateTime, PrimitiveType::UInt16,  PrimitiveType::UInt32,
      PrimitiveType::UInt64,
  };
  static_assert(std::size(byIndex) == std::variant_size_v<Value>);
  static_assert(sizeof(Value) == 16, "graphs hold hundreds of thousands of values");
  return byIndex[value.index()];
}
inline bool isPrimitive(const Value& value) { return primitiveTypeOf(value) != PrimitiveType::Null; }
std::string_view primitiveTypeName(PrimitiveType type);

// Equality of member names. Unlike string_view's, it becomes a few compares once inlined with a name of
// known length (string_view's compares the common length, which the compiler does not know).
inline bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Declared type of a member or of array elements.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::int32_t library = noLibrary;               // Class: index into Graph::libraries

  static MemberType ofPrimitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, noLibrary}; }
  static MemberType ofPrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, noLibrary}; }
  static MemberType ofClass(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), library};
  }
  static MemberType ofSystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), noLibrary};
  }
  static MemberType of(BinaryType type) { return {type, PrimitiveType::Null, {}, noLibrary}; }
  bool operator==(const MemberType&) const = default;
};

struct Library {
  std::int32_t id;
  std::string name;
};

// Metadata of a class record, shared by every object written with it.
struct ClassLayout {
  std::string name;
  std::int32_t library = noLibrary;  // index into Graph::libraries; noLibrary for system classes
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when the stream carried no member types
  bool typed = true;

  // Index of the member, or -1.
  int find(std::string_view memberName) const;
};

// Members and elements; a graph allocates them from its arena.
using Values = std::pmr::vector<Value>;

struct ClassObject {
  std::uint32_t layout;  // index into Graph::layouts
  // Written in place at its first reference, as .NET writes structs. (Beside the layout index, it
  // keeps the object small.)
  bool valueType = false;
  Values members;
};

// The text lives in Graph::source when read from a stream, and in whatever the graph was built from
// otherwise (which must outlive the graph).
struct StringObject {
  std::string_view value;
};

using Bounds = std::pmr::vector<std::int32_t>;

struct ArrayObject {
  ArrayShape shape = ArrayShape::Single;
  Bounds lengths{0};
  Bounds lowerBounds;  // offset shapes only
  MemberType elementType;
  Values elements;  // row-major
};

// Arrays live in their graph's arena, which releases the memory.
struct DestroyArray {
  void operator()(ArrayObject* array) const { array->~ArrayObject(); }
};
using ArrayBox = std::unique_ptr<ArrayObject, DestroyArray>;

struct Object {
  std::int32_t id = 0;
  // Arrays are few and large: boxed, they keep every object small (a graph holds hundreds of thousands).
  std::variant<ClassObject, StringObject, ArrayBox> body;

  // The body if it is a Body (ClassObject, StringObject or ArrayObject), else null.
  template <class Body>
  const Body* as() const {
    if constexpr (std::is_same_v<Body, ArrayObject>) {
      const auto* array = std::get_if<ArrayBox>(&body);
      return array ? array->get() : nullptr;
    } else {
      return std::get_if<Body>(&body);
    }
  }
  template <class Body>
  Body* as() {
    return const_cast<Body*>(std::as_const(*this).template as<Body>());
  }
};
static_assert(sizeof(Object) <= 56, "graphs hold hundreds of thousands of objects");

struct Graph {
  Graph() = default;
  // With an arena that takes its first `expectedBytes` in one block: a graph sized ahead is one large
  // allocation, which the heap hands out again warm to the next graph.
  explicit Graph(std::size_t expectedBytes)
      : arena(std::make_shared<std::pmr::monotonic_buffer_resource>(expectedBytes)) {}
  Graph(Graph&&) = default;
  // Objects hold memory of their own graph's arena, so one graph cannot take over another's objects.
  Graph& operator=(Graph&&) = delete;

  std::shared_ptr<const std::string> source;  // the bytes a read graph's texts point into
  // Where the objects, their member lists and arrays live: one bump allocator for the whole graph.
  std::shared_ptr<std::pmr::monotonic_buffer_resource> arena = std::make_shared<std::pmr::monotonic_buffer_resource>();
  std::vector<Library> libraries;
  std::vector<ClassLayout> layouts;
  std::pmr::vector<Object> objects{arena.get()};
  std::uint32_t root = 0;

  Values values() const { return Values(arena.get()); }
  Values values(std::initializer_list<Value> list) const { return Values(list, arena.get()); }
  Bounds bounds(std::initializer_list<std::int32_t> list = {}) const { return Bounds(list, arena.get()); }
  // A copy of the text in the arena, NUL-terminated.
  const char* text(std::string_view text) const;
  const Object& object(ObjectIndex ref) const { return objects.at(ref.index); }
  const ClassLayout& layoutOf(const ClassObject& object) const { return layouts.at(object.layout); }
  std::string_view libraryName(std::int32_t library) const {
    return library == noLibrary ? std::string_view{} : std::string_view{libraries.at(library).name};
  }

  std::int32_t addLibrary(std::int32_t id, std::string name);
  std::uint32_t addLayout(ClassLayout layout);
  // Taken by reference: a read graph adds hundreds of thousands, and each copy of a body is a stall.
  ObjectIndex add(std::int32_t id, ClassObject&& object);
  ObjectIndex add(std::int32_t id, StringObject&& object);
  ObjectIndex add(std::int32_t id, ArrayObject&& object);
};

}  // namespace engine::nrbf
