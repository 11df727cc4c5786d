#pragma once
#include <string>

// What became of one save of a world: true when it was written, else why not.
struct SaveResult {
  std::string error;

  explicit operator bool() const { return error.empty(); }
};
