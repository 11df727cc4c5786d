#include "engine/app/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

bool lockedElsewhere(int error) { return error == EWOULDBLOCK || error == EAGAIN; }

// A filesystem without locks holds nothing: the hold is then taken without one.
bool noLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// True when `path` still names the file open as `fd`: a holder letting go removes the file it held, and a
// hold on a removed file holds nothing.
bool stillNamed(const std::string& path, int fd) {
  struct stat named {}, open {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

}  // namespace

FileLock::FileLock(const std::string& path) : path_(path) {
  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create the lock file " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && !noLocksHere(errno)) {
      int error = errno;
      ::close(fd);
      if (lockedElsewhere(error)) return;
      throw std::runtime_error("cannot lock " + path + ": " + std::strerror(error));
    }
    if (stillNamed(path, fd)) {
      fd_ = fd;
      return;
    }
    ::close(fd);  // taken from a holder that let go meanwhile: try the new file
  }
}

FileLock::~FileLock() { letGo(); }

FileLock::FileLock(FileLock&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    letGo();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void FileLock::letGo() {
  if (fd_ < 0) return;
  // Removed while still held, so no one takes a file about to go.
  ::unlink(path_.c_str());
  ::close(std::exchange(fd_, -1));
}

bool FileLock::heldElsewhere(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && lockedElsewhere(errno);
  ::close(fd);
  return held;
}

}  // namespace engine
