#pragma once
#include <string>

namespace engine {

// An exclusive hold on a path, between processes: whoever holds it has the lock file at `path` open and
// locked (flock). The file goes when the hold is let go; a holder that dies loses its hold at once and
// leaves the file for the next holder to take.
class FileLock {
 public:
  FileLock() = default;
  // Takes the hold unless another holder has it (then held() is false). Throws std::runtime_error when
  // the lock file cannot be made.
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;

  bool held() const { return fd_ >= 0; }
  // True while a holder (another process, or another FileLock of this one) has `path`.
  static bool heldElsewhere(const std::string& path);

 private:
  void letGo();

  std::string path_;
  int fd_ = -1;
};

}  // namespace engine
