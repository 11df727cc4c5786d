// The reader that goes straight from the bytes to the records must agree with the reader that goes
// through the generic graph, on sound files and on every kind of damage: the same world, or both refuse.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/nrbf/format_error.h"
#include "engine/nrbf/reader.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/serialization_manager.h"
#include "interop/rich_world.h"
#include "interop/same_world.h"

namespace {

std::shared_ptr<SaveData> throughTheGraph(const std::string& bytes) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  try {
    return saveDataFromGraph(engine::nrbf::readGraph(bytes), formatter.surrogateSelector);
  } catch (const engine::nrbf::FormatError&) {
    return nullptr;
  }
}

std::shared_ptr<SaveData> straight(const std::string& bytes) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  try {
    return decodeSave(bytes, formatter.surrogateSelector);
  } catch (const engine::nrbf::FormatError&) {
    return nullptr;
  }
}

void expectAgreement(const std::string& bytes, const std::string& what) {
  auto expected = throughTheGraph(bytes), actual = straight(bytes);
  ASSERT_EQ(expected == nullptr, actual == nullptr) << what;
  if (expected) {
    SCOPED_TRACE(what);
    expectSameWorld(*expected, *actual);
  }
}

TEST(DecodePaths, AgreeOnTheRichWorldAndOnItsTruncationsAndByteFlips) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  std::string bytes = encodeSave(*richWorld(), formatter.surrogateSelector);
  expectAgreement(bytes, "whole");
  expectSameWorld(*richWorld(), *straight(bytes));
  for (std::size_t n = 0; n < bytes.size(); n += 97) expectAgreement(bytes.substr(0, n), "prefix " + std::to_string(n));
  for (std::size_t i = 0; i < bytes.size(); i += 61) {
    for (unsigned char flip : {0x01, 0x80, 0xff}) {
      std::string damaged = bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ flip);
      expectAgreement(damaged, "byte " + std::to_string(i) + " ^ " + std::to_string(flip));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
