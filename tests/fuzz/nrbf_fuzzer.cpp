// libFuzzer target: any bytes through the stream reader and the world-record mapping, and through the
// reader that goes straight to the records; and the reader that hands its objects on one at a time, which
// must accept exactly what the graph reader accepts. Malformed input
// must end in FormatError, never a crash, a hang or an outsized allocation: all that one input allocates
// together may not pass a bound proportional to its size, so that no file can cost much more memory
// than its length justifies.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/binary_formatter.h"
#include "engine/nrbf/reader.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/surrogates.h"

namespace {

// Bytes allocated while an input is decoded, re-encoded and mapped; counted by the allocator's hook.
std::size_t allocated = 0;
bool counting = false;

void countAllocation(const volatile void*, std::size_t size) {
  if (counting) allocated += size;
}
void ignoreFree(const volatile void*) {}

// Every byte of input may cost this many bytes of allocation, beyond a fixed allowance: a few bytes may
// declare a run of 65,536 nulls, which the graph, its records, and the records read straight (twice when
// that reader hands the file to the graph) each hold at 16 bytes a value.
constexpr std::size_t allocationPerByte = 256;
constexpr std::size_t fixedAllowance = 8 << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::nrbf::BinaryFormatter formatter = [] {
    engine::nrbf::BinaryFormatter f;
    f.surrogateSelector.addSurrogate<Vec3>(std::make_shared<Vec3_SS>());
    f.surrogateSelector.addSurrogate<Quat>(std::make_shared<Quat_SS>());
    return f;
  }();
  allocated = 0;
  counting = true;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> repairs;
  try {
    engine::nrbf::Graph graph = formatter.deserialize(bytes);
    formatter.serialize(graph);
    saveDataFromGraph(graph, formatter.surrogateSelector, &repairs);
  } catch (const engine::nrbf::FormatError&) {
  }
  // Straight into the records, or through the graph when the file is unusual.
  try {
    decodeSave(bytes, formatter.surrogateSelector, &repairs);
  } catch (const engine::nrbf::FormatError&) {
  }
  counting = false;
  if (allocated > allocationPerByte * size + fixedAllowance) {
    std::fprintf(stderr, "nrbf fuzzer: %zu bytes of input allocated %zu bytes in all\n", size, allocated);
    std::abort();
  }
  auto accepted = [](auto read) {
    try {
      read();
      return true;
    } catch (const engine::nrbf::FormatError&) {
      return false;
    }
  };
  bool asGraph = accepted([&] { engine::nrbf::readGraph(bytes); });
  engine::nrbf::ObjectSink drop;
  if (asGraph != accepted([&] { engine::nrbf::readObjects(bytes, drop); })) {
    std::fprintf(stderr, "nrbf fuzzer: the graph reader %s the stream, the object reader not\n",
                 asGraph ? "accepts" : "refuses");
    std::abort();
  }
  return 0;
}
