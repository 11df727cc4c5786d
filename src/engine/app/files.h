#pragma once
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `contents` so that a reader finds either the old file or the new
// one, never a torn one: the bytes go to a temporary file in `tempFolder` (same file
// system, created if missing), are flushed to disk, then renamed over `path`. Throws
// std::runtime_error with the reason on failure; the old file is then untouched.
void writeFileAtomically(const std::string& path, std::string_view contents, const std::string& tempFolder);

// The whole file, or throws std::runtime_error.
std::string readFile(const std::string& path);

}  // namespace engine
