// Fuzz target: any bytes as one data file, read the way the game reads its content: a data asset by
// its "type" (an item, a crafting recipe, a zone table), a template ({"object": ...}) or a scene
// ({"objects": [...]}, its roots built as the scene manager builds them). A file the game cannot use
// must end in DataError naming it, never in a crash, a hang or any other error.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ashgrove/register.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/object_loader.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/runtime.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content beside which the fuzzed file lies, so that what it names can be found.
fs::path content;

void readAsContent(const std::string& text) {
  engine::Json j = engine::parseData(text, "Fuzzed/Fuzzed.json");
  std::ofstream(content / "Fuzzed" / "Fuzzed.json", std::ios::binary | std::ios::trunc) << text;
  engine::AssetCatalogue& catalogue = engine::AssetCatalogue::get();
  if (j.is_object() && j.contains("objects")) {
    if (!j["objects"].is_array()) return;
    for (const engine::Json& root : j["objects"]) engine::ObjectLoader::buildTemplate(root, "Fuzzed/Fuzzed.json");
  } else if (j.is_object() && j.contains("object")) {
    catalogue.templateAt("Fuzzed/Fuzzed");
  } else {
    catalogue.asset("Fuzzed/Fuzzed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEchoToStderr(false);
  registerTypes();
  content = fs::temp_directory_path() / ("ashgrove-content-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(content);
  fs::copy(ASHGROVE_CONTENT, content, fs::copy_options::recursive);
  fs::create_directories(content / "Fuzzed");
  std::atexit([] { fs::remove_all(content); });
  engine::Content::setRoot(content.string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Runtime runtime;  // a fresh catalogue for every file
  try {
    readAsContent(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const engine::DataError&) {
  }
  return 0;
}
