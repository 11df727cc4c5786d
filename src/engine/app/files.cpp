#include "engine/app/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {
namespace {

std::runtime_error failure(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view contents, const std::string& tempFolder) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::create_directories(tempFolder);
  std::string temp = tempFolder + "/" + std::filesystem::path(path).filename().string() + "." +
                     std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw failure("cannot create", temp);
  const char* p = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      auto e = failure("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      throw e;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    auto e = failure("cannot flush", temp);
    ::unlink(temp.c_str());
    throw e;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    auto e = failure("cannot replace", path);
    ::unlink(temp.c_str());
    throw e;
  }
  syncFolder(std::filesystem::path(path).parent_path().string());
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  // Sized from the file first, so a large file (a world save) is copied once; then whatever it grew by.
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  std::string contents(error ? 0 : static_cast<std::size_t>(size), '\0');
  in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  contents.resize(static_cast<std::size_t>(in.gcount()));
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) contents.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return contents;
}

}  // namespace engine
