// libFuzzer entry for the glTF model reader: any bytes must give a model or a DataError, never a crash,
// a read out of bounds or an allocation beyond what the input justifies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/registry.h"
#include "engine/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    engine::Model::read(bytes, "fuzz", bytes.starts_with("glTF"), "");
  } catch (const engine::DataError&) {
  }
  return 0;
}
