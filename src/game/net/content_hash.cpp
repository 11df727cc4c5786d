#include "game/net/content_hash.h"

#include <stdexcept>
#include <string_view>

#include "engine/app/files.h"
#include "engine/assets/catalogue.h"
#include "engine/core/content.h"
#include "engine/core/registry.h"

namespace {

// FNV-1a, 64 bits: a fingerprint to compare, not a defence against a forger.
class Fingerprint {
 public:
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001b3ULL;
    // the length ends each part, so "ab" + "c" differs from "a" + "bc"
    for (std::uint64_t n = bytes.size(), i = 0; i < 8; ++i, n >>= 8) hash_ = (hash_ ^ (n & 0xff)) * 0x100000001b3ULL;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t contentHash() {
  Fingerprint print;
  for (const std::string& path : engine::AssetCatalogue::assetPathsIn("")) {
    print.add(path);
    std::string file = engine::Content::fileOf(path);
    try {
      print.add(engine::readFile(file));
    } catch (const std::runtime_error& e) {
      throw engine::DataError(file + ": " + e.what());
    }
  }
  return print.value();
}
