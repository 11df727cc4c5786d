#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/nrbf/graph.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/surrogate.h"
#include "engine/nrbf/writer.h"

namespace engine::nrbf {

// The codec together with the surrogates that the mapping of typed records to graphs consults.
class BinaryFormatter {
 public:
  SurrogateSelector surrogateSelector;

  std::string serialize(const Graph& graph) const { return writeGraph(graph); }
  Graph deserialize(std::string_view bytes) const { return readGraph(bytes); }
  Graph deserialize(std::string&& bytes) const { return readGraph(std::move(bytes)); }
};

}  // namespace engine::nrbf
