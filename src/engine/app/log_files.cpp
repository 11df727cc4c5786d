/*
 * Removes the highest number first, then moves each log up by one: with kept 3, name.2.log goes,
 * name.1.log becomes name.2.log, name.log becomes name.1.log.
 */
#include "engine/app/log_files.h"

#include <filesystem>

namespace engine {

void rotateLogFiles(const std::string& folder, const std::string& name, int kept) {
  namespace fs = std::filesystem;
  auto file = [&](int n) { return fs::path(folder) / (n == 0 ? name + ".log" : name + "." + std::to_string(n) + ".log"); };
  std::error_code ec;
  fs::remove(file(kept - 1), ec);
  for (int n = kept - 2; n >= 0; --n)
    if (fs::exists(file(n), ec)) fs::rename(file(n), file(n + 1), ec);
}

}  // namespace engine
