// The save file's bytes are pinned: the rich world is written exactly as the committed file, so a change
// to how records are mapped or encoded cannot slip into the format unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/persistence/save_codec.h"
#include "game/persistence/serialization_manager.h"
#include "interop/rich_world.h"

namespace {

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveFileBytes, RichWorldIsWrittenExactlyAsTheCommittedFile) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  std::string written = encodeSave(*richWorld(), formatter.surrogateSelector);
  std::string golden = readBytes(std::string(INTEROP_DATA) + "/rich_world.save");
  ASSERT_FALSE(golden.empty());
  if (written == golden) return;
  std::size_t at = 0;
  while (at < written.size() && at < golden.size() && written[at] == golden[at]) ++at;
  auto actual = std::filesystem::temp_directory_path() / "rich_world.actual.save";
  std::ofstream(actual, std::ios::binary) << written;
  FAIL() << "the bytes differ from offset " << at << " (" << written.size() << " bytes written, " << golden.size()
         << " committed); the written file is at " << actual;
}

}  // namespace
