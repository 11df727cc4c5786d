/*
 * Folds the content layers, in the order the engine lists them, into one running 64-bit hash, so
 * the order of the layers counts too.
 */
#include "game/net/content_hash.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/files.h"
#include "engine/core/content.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t fnvOffset = 14695981039346656037ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;

void mix(std::uint64_t& hash, std::string_view bytes) {
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= fnvPrime;
  }
}

}  // namespace

std::uint64_t contentHash() {
  std::uint64_t hash = fnvOffset;
  for (const std::string& layer : engine::Content::layers()) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(layer, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, so two machines with the same files agree only after
    // sorting.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      mix(hash, file.lexically_relative(layer).generic_string());
      // The zero byte parts path from content: path ab with bytes c differs from path a with bytes
      // bc.
      mix(hash, std::string_view("\0", 1));
      mix(hash, engine::readFile(file.string()));
    }
  }
  return hash;
}
