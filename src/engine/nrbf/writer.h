#pragma once
#include <string>

#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Encodes the graph as a BinaryFormatter would: objects in breadth-first order from the root, strings and
// value types in place at their first reference, every other object once and referenced by id, class
// metadata written once per layout and reused by id. Throws std::invalid_argument on an inconsistent graph.
std::string writeGraph(const Graph& graph);

}  // namespace engine::nrbf
