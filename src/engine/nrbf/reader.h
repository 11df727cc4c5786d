#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Decodes one MS-NRBF stream (header to message end) into a graph. References may come before or after
// the object they name. Throws FormatError on anything malformed; never allocates much more than the
// input's size justifies.
Graph readGraph(std::string_view bytes);
// The same, keeping the bytes as the graph's source instead of copying them.
Graph readGraph(std::string&& bytes);
// Only the root, when the stream starts with it (as BinaryFormatter writes): the header, the libraries
// before it and its record with what that holds in place. References out of it read as null, and the
// bytes after it are not looked at, so a prefix of the stream will do. Throws FormatError otherwise.
Graph readLeadingRoot(std::string_view bytes);

// Throws FormatError unless `start`, a stream's first bytes, begins with the header readGraph accepts, so
// that a file of anything else is refused before it is read whole. Shorter than a header, only its first
// byte is looked at (the reader says where such a stream ends).
void checkHeader(std::string_view start);
inline constexpr std::size_t headerBytes = 17;

}  // namespace engine::nrbf
