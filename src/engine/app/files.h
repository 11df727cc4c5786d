#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `contents` so that a reader finds either the old file or the new
// one, never a torn one. A symbolic link is written through to the file it names; a link to nothing,
// or a path that holds anything but a regular file, is refused and left as it is. The bytes go to a
// temporary file in the hidden folder `temporaryFolderName` beside the file (so the rename never
// crosses a filesystem), are flushed to disk, then renamed over it. Throws std::runtime_error with the
// reason on failure; the old file is then untouched.
void writeFileAtomically(const std::string& path, std::string_view contents);

// Where writeFileAtomically keeps its temporary files, inside the folder of the file it replaces.
inline constexpr const char* temporaryFolderName = ".ashgrove-tmp";

// Removes the temporary files that killed writes left in `folder`'s temporary folder. A file that a
// write still holds (in this process or another) stays.
void removeStaleTemporaryFiles(const std::string& folder);

// The whole file, or throws std::runtime_error with the reason. Only a regular file is read: a folder,
// a fifo or a device is refused without waiting on it, and a file larger than `maxBytes` unread.
// `checkStart`, when given, is shown the file's first `startBytes` bytes (all of a shorter file) before
// the rest is read, and refuses the file by throwing.
std::string readFile(const std::string& path, std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max(),
                     const std::function<void(std::string_view start)>& checkStart = {}, std::size_t startBytes = 0);

}  // namespace engine
