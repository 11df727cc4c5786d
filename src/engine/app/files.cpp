/*
 * Replaces files whole and reads them with a size limit. A write resolves its target, sweeps
 * leftovers from the temporary folder beside it, fills and flushes a locked temporary file there,
 * then renames it over the target, so a reader finds the old contents or the new, never a part.
 * The lock is what tells a live write from a dead one, and sweep and createTemporary both depend
 * on it. Reading checks the kind and size of the file before loading it, and again on the open
 * descriptor.
 */
#include "engine/app/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t temporaryStemLength = 8;

// Reads errno, so it has to be called before anything else can change it.
std::runtime_error failure(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Closes on every path out, so no error leaks a descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a fifo";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` lands in, and its mode when it exists already (0 when it does not).
struct WriteTarget {
  std::string path;
  mode_t mode = 0;
};

WriteTarget writeTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {path};
    throw failure("cannot look at", path);
  }
  WriteTarget target{path, st.st_mode};
  // The link is resolved first, because a rename onto the link's own path would replace the link
  // and leave the file behind it unchanged.
  if (S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
      if (errno == ENOENT) throw std::runtime_error(path + " is a link to a file that does not exist; it was left as it is");
      throw failure("cannot follow the link", path);
    }
    target.path = real;
    std::free(real);
    if (::stat(target.path.c_str(), &st) != 0) throw failure("cannot look at", target.path);
    target.mode = st.st_mode;
  }
  if (!S_ISREG(st.st_mode))
    throw std::runtime_error(path + " is " + kindOf(st.st_mode) + ", not a file; it was left as it is");
  return target;
}

// Eight characters and ".tmp", twelve in all; sweep passes over names of any other shape.
bool isTemporaryName(std::string_view name) {
  return name.size() == temporaryStemLength + temporarySuffix.size() && name.ends_with(temporarySuffix);
}

std::string temporaryName() {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr std::string_view letters = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name(temporaryStemLength, '0');
  for (char& c : name) c = letters[random() % letters.size()];
  return name + std::string(temporarySuffix);
}

// True when `name` in `folder` is still the file open as `fd` (a sweep may have removed it).
bool stillNamed(int folder, const std::string& name, int fd) {
  struct stat named {}, open {};
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// A write holds an exclusive lock on its temporary file from its creation to its rename, so a file
// that can be locked belongs to a write that was killed.
void sweep(int folder) {
  // closedir closes the descriptor it was given, so it gets a copy and the caller's stays open.
  // The copy shares its read position with the original, so `folder` has to be freshly opened for
  // the listing to start at the beginning.
  int listing = ::dup(folder);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) ::close(listing);
    return;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (!isTemporaryName(name)) continue;
    // Non-blocking, so a fifo with a matching name cannot hold up the sweep.
    FileDescriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Between the open and the lock, another process may have renamed or removed the file; the
    // name is removed just when it still means the file locked here.
    if (stillNamed(folder, name, fd.get())) ::unlinkat(folder, name.c_str(), 0);
  }
  ::closedir(dir);
}

FileDescriptor openTemporaryFolder(const std::string& folder) {
  std::string path = folder + "/" + temporaryFolderName;
  // A folder that exists already is fine. If the name is a link or a plain file, the open below
  // refuses it.
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) throw failure("cannot create", path);
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) throw failure("cannot use the temporary folder", path);
  return fd;
}

// A new temporary file in `folder`, created and locked; its name goes to `name`.
FileDescriptor createTemporary(int folder, const std::string& folderPath, std::string& name) {
  constexpr int attempts = 100;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    name = temporaryName();
    // O_EXCL makes a taken name fail with EEXIST, and the loop then draws another.
    FileDescriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      throw failure("cannot create", folderPath + "/" + name);
    }
    // A filesystem without locks still takes the write; its sweeps cannot lock a file, so they leave it.
    if (::flock(fd.get(), LOCK_EX) != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS)
      throw failure("cannot lock", folderPath + "/" + name);
    // A sweep can lock and remove the new file before this lock is taken. The descriptor then has
    // no name left to rename, so another attempt starts.
    if (stillNamed(folder, name, fd.get())) return fd;
  }
  throw std::runtime_error("cannot create a temporary file in " + folderPath + ": every name tried was taken");
}

// A write may take fewer bytes than asked: if 4 of 10 go, `p` moves on by 4 and 6 are left for the
// next round.
void writeAll(int fd, std::string_view contents, const std::string& path) {
  const char* p = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw failure("cannot write", path);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Flushes the folder entry, so that the rename itself lasts through a power loss. A failure is
// passed over, since the new file is in place by then.
void syncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view contents) {
  WriteTarget target = writeTarget(path);
  std::string folder = folderOf(target.path);
  FileDescriptor temporaryFolder = openTemporaryFolder(folder);
  std::string temporaryFolderPath = folder + "/" + temporaryFolderName;
  sweep(temporaryFolder.get());
  std::string name;
  FileDescriptor fd = createTemporary(temporaryFolder.get(), temporaryFolderPath, name);
  std::string temporary = temporaryFolderPath + "/" + name;
  try {
    writeAll(fd.get(), contents, temporary);
    // The file keeps the permissions it had.
    if (target.mode != 0 && ::fchmod(fd.get(), target.mode & 07777) != 0) throw failure("cannot set the mode of", temporary);
    // Has to come before the rename; otherwise a power loss could leave the target's name on
    // contents that never reached the disk.
    if (::fsync(fd.get()) != 0) throw failure("cannot flush", temporary);
    // Renamed while still locked, so no sweep can take it first.
    if (::renameat(temporaryFolder.get(), name.c_str(), AT_FDCWD, target.path.c_str()) != 0)
      throw failure("cannot replace", target.path);
  } catch (...) {
    ::unlinkat(temporaryFolder.get(), name.c_str(), 0);
    // The temporary file is gone and the target untouched when the caller sees the error.
    throw;
  }
  syncFolder(folder);
}

// Does not create the temporary folder; where there is none, nothing happens.
void removeStaleTemporaryFiles(const std::string& folder) {
  std::string path = folder + "/" + temporaryFolderName;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.valid()) sweep(fd.get());
}

std::string readFile(const std::string& path, std::uintmax_t maxBytes,
                     const std::function<void(std::string_view start)>& checkStart, std::size_t startBytes) {
  // Looked at before it is opened, so a fifo or a device is never waited on.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    struct stat link {};
    // stat follows links and lstat does not, so a name that only lstat finds is a link to nothing.
    if (errno == ENOENT && ::lstat(path.c_str(), &link) == 0)
      throw std::runtime_error(path + " is a link to a file that does not exist");
    throw failure("cannot open", path);
  }
  if (!S_ISREG(st.st_mode)) throw std::runtime_error(path + " is " + kindOf(st.st_mode) + ", not a file");
  auto tooLarge = [&](std::uintmax_t size) {
    return std::runtime_error(path + " is " + std::to_string(size) + " bytes long, more than the " +
                              std::to_string(maxBytes) + " it may have");
  };
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) throw tooLarge(static_cast<std::uintmax_t>(st.st_size));
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) throw failure("cannot open", path);
  // Whatever was swapped in between the look and the open.
  if (::fstat(fd.get(), &st) != 0) throw failure("cannot read", path);
  if (!S_ISREG(st.st_mode)) throw std::runtime_error(path + " is " + kindOf(st.st_mode) + ", not a file");
  // Lets the caller refuse a file by throwing, before the whole of it is loaded. pread leaves the
  // file position at 0, so the main loop still reads from the start. A file shorter than
  // `startBytes` gives a shorter `start`.
  if (checkStart) {
    std::string start(startBytes, '\0');
    std::size_t have = 0;
    while (have < startBytes) {
      ssize_t n = ::pread(fd.get(), start.data() + have, startBytes - have, static_cast<off_t>(have));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw failure("cannot read", path);
      if (n == 0) break;
      have += static_cast<std::size_t>(n);
    }
    start.resize(have);
    checkStart(start);
  }

  // Sized from the file first, so a large file (a world save) is copied once; then whatever it grew by.
  std::string contents(static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), maxBytes)), '\0');
  std::size_t have = 0;
  std::array<char, 65536> chunk{};
  for (;;) {
    // Once the sized buffer is full, reading goes through `chunk`, since a read of zero bytes
    // would return 0 and look like the end. A 10-byte file fills `contents` in the first read, and
    // the next, into `chunk`, returns 0 and ends the loop.
    bool full = have == contents.size();
    ssize_t n = full ? ::read(fd.get(), chunk.data(), chunk.size())
                     : ::read(fd.get(), contents.data() + have, contents.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw failure("cannot read", path);
    if (n == 0) break;
    if (full) contents.append(chunk.data(), static_cast<std::size_t>(n));
    have += static_cast<std::size_t>(n);
    // Catches a file that grew past the limit after its size was taken; exactly `maxBytes` is
    // still accepted.
    if (have > maxBytes) throw tooLarge(have);
  }
  // Cuts the unused zeros off when the file turned out shorter than its stated size.
  contents.resize(have);
  return contents;
}

}  // namespace engine
