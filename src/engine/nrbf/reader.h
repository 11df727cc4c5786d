#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nrbf/byte_source.h"
#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Decodes one MS-NRBF stream (header to message end) into a graph. References may come before or after
// the object they name. Throws FormatError on anything malformed; never allocates much more than the
// input's size justifies.
Graph readGraph(std::string_view bytes);
// The same, keeping the bytes as the graph's source instead of copying them.
Graph readGraph(std::string&& bytes);
// Takes a stream's objects one at a time, in the order a read graph lists them, each let go once its
// call returns. The graph holds the libraries and layouts read so far, and no objects: a reference's
// ObjectIndex holds the id of the object it names, which may come later. The base class drops them.
class ObjectSink {
 public:
  virtual ~ObjectSink() = default;
  virtual void object(const Graph&, std::int32_t, const ClassObject&) {}
  virtual void object(const Graph&, std::int32_t, const StringObject&) {}
  virtual void object(const Graph&, std::int32_t, const ArrayObject&) {}
};
// Reads the stream with readGraph's checks, handing its objects to `sink` instead of keeping them, in a
// few bytes an object beyond the largest one; returns the root's id. Throws FormatError as readGraph
// does, possibly after `sink` has taken some objects.
std::int32_t readObjects(std::string_view bytes, ObjectSink& sink);
// Only the root, when the stream starts with it (as BinaryFormatter writes): the header, the libraries
// before it and its record with what that holds in place. References out of it read as null, and the
// bytes after it are not looked at, so a prefix of the stream will do. Throws FormatError otherwise.
Graph readLeadingRoot(std::string_view bytes);

// The stream header every reader starts with; returns the root's id. Throws FormatError (with `in`'s
// context) unless it is the header of a stream these readers accept.
std::int32_t readHeader(ByteSource& in);
// Throws FormatError unless `start`, a stream's first headerBytes (or the whole of a shorter stream),
// is that header, so that a file of anything else is refused before it is read whole.
void checkHeader(std::string_view start);
inline constexpr std::size_t headerBytes = 17;

}  // namespace engine::nrbf
