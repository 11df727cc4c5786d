#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

// `$TMPDIR/<name>-<process id>`: a bench's worlds, caches and saves, of this process alone, so two runs
// at once (two work trees) never lock each other out. Removed as the process ends, unless
// ASHGROVE_BENCH_KEEP is set (to look at what a run left, such as the persistence bench's save).
inline std::string scratchFolder(const std::string& name) {
  struct Made {
    std::vector<std::filesystem::path> folders;
    ~Made() {
      if (std::getenv("ASHGROVE_BENCH_KEEP")) return;
      std::error_code ignored;
      for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
  };
  static Made made;
  auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  made.folders.push_back(folder);
  return folder.string();
}

}  // namespace bench_support
