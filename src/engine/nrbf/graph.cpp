/*
 * Grows a graph's tables of libraries, layouts and objects. Each addition goes to the end and
 * returns its index, which other parts of the graph hold instead of the stream's id. Array bodies
 * and copied texts are placed in the graph's arena and last as long as it does.
 */
#include "engine/nrbf/graph.h"

#include <new>

namespace engine::nrbf {

std::string_view primitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  // Reached by a number cast to the enum that has no name there, such as 4.
  return "?";
}

// Scans in order, so the first of two equal names wins.
int ClassLayout::find(std::string_view memberName) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == memberName) return static_cast<int>(i);
  }
  return -1;
}

std::int32_t Graph::addLibrary(std::int32_t id, std::string name) {
  libraries.push_back({id, std::move(name)});
  return static_cast<std::int32_t>(libraries.size() - 1);
}

std::uint32_t Graph::addLayout(ClassLayout layout) {
  layouts.push_back(std::move(layout));
  return static_cast<std::uint32_t>(layouts.size() - 1);
}

// Built in place: moving a whole Object trips g++'s maybe-uninitialized analysis on the variant.
template <class Body>
static ObjectIndex addObject(std::pmr::vector<Object>& objects, std::int32_t id, Body&& body) {
  Object& o = objects.emplace_back();
  o.id = id;
  // Emplacing move-constructs the body, so a member list keeps its arena and its storage.
  // Assigning over the default body, whose list has another allocator, would copy the elements and
  // leave the reader's pointers to pending references dangling.
  o.body.emplace<std::decay_t<Body>>(std::forward<Body>(body));
  return {static_cast<std::uint32_t>(objects.size() - 1)};
}

ObjectIndex Graph::add(std::int32_t id, ClassObject&& object) { return addObject(objects, id, std::move(object)); }
ObjectIndex Graph::add(std::int32_t id, StringObject&& object) { return addObject(objects, id, std::move(object)); }
ObjectIndex Graph::add(std::int32_t id, ArrayObject&& object) {
  void* memory = arena->allocate(sizeof(ArrayObject), alignof(ArrayObject));
  return addObject(objects, id, ArrayBox(new (memory) ArrayObject(std::move(object))));
}

// "12.5" takes five bytes, the last for the terminator that Decimal's strcmp needs.
const char* Graph::text(std::string_view text) const {
  auto* copy = static_cast<char*>(arena->allocate(text.size() + 1, 1));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace engine::nrbf
