#pragma once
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

}  // namespace engine::nrbf
