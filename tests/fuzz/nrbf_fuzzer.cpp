// libFuzzer target: any bytes through the stream reader and the world-record mapping. Malformed input
// must end in FormatError, never a crash, a hang or an outsized allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/nrbf/binary_formatter.h"
#include "game/persistence/save_graph.h"
#include "game/persistence/surrogates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::nrbf::BinaryFormatter formatter = [] {
    engine::nrbf::BinaryFormatter f;
    f.surrogateSelector.addSurrogate<Vec3>(std::make_shared<Vec3_SS>());
    f.surrogateSelector.addSurrogate<Quat>(std::make_shared<Quat_SS>());
    return f;
  }();
  try {
    engine::nrbf::Graph graph = formatter.deserialize(std::string_view(reinterpret_cast<const char*>(data), size));
    formatter.serialize(graph);
    saveDataFromGraph(graph, formatter.surrogateSelector);
  } catch (const engine::nrbf::FormatError&) {
  }
  return 0;
}
