#pragma once
#include <optional>
#include <string>

namespace engine {

// What a crash leaves behind: a fatal signal or an uncaught exception writes "crash-<date>.txt" into the
// log folder with the reason, a symbolised stack, the version and the last log lines, and then the process
// ends as it would have. The next start asks for the report it has not told the player of yet.
class CrashReport {
 public:
  static constexpr int keptLogLines = 50;

  // From now on (once per process); keeps the last log lines from here on.
  static void install(const std::string& folder);
  // Writes a report for `reason` now and returns its path (empty when it cannot be written).
  static std::string write(const std::string& reason);
  // The newest report no start has told of yet; it counts as told from now on.
  static std::optional<std::string> untold(const std::string& folder);
  // What untold found in this run, for the menu to tell the player.
  static std::optional<std::string> foundAtStart();
};

}  // namespace engine
