#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/nrbf/byte_sink.h"
#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Encodes the graph as a BinaryFormatter would: objects in breadth-first order from the root, strings and
// value types in place at their first reference, every other object once and referenced by id, class
// metadata written once per layout and reused by id. Throws std::invalid_argument on an inconsistent graph.
std::string writeGraph(const Graph& graph);

// The stream header BinaryFormatter writes, naming the root's id.
void writeHeader(ByteSink& out, std::int32_t rootId);
// What a member type adds after the binary types: a primitive's type; a class's name, and for a class of
// a library the library's id in the stream.
void writeAdditionalInfo(ByteSink& out, const MemberType& type, std::int32_t libraryId);
// The member types of a class record's metadata: every binary type, then each one's additional info.
// `libraryId` maps a MemberType::library index to that library's id in the stream.
template <class LibraryId>
void writeMemberTypes(ByteSink& out, std::span<const MemberType> types, const LibraryId& libraryId) {
  for (const MemberType& t : types) out.u8(static_cast<std::uint8_t>(t.binaryType));
  for (const MemberType& t : types) writeAdditionalInfo(out, t, t.binaryType == BinaryType::Class ? libraryId(t.library) : 0);
}

}  // namespace engine::nrbf
