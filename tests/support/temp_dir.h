#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A scratch folder removed after the test.
class TempDir {
 public:
  // Unique per process and per folder: ctest runs the tests of one suite in parallel processes.
  TempDir() {
    static int made = 0;
    path = (std::filesystem::temp_directory_path() /
            ("ashgrove-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++)))
               .string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

}  // namespace testing_support
