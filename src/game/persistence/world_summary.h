#pragma once
#include <optional>
#include <string>

// What the world list shows of a world, read without decoding the whole file: its root record comes
// first in every file the game writes, and a file cut short lacks the stream's closing byte.
struct WorldSummary {
  bool creativeMode = false;
};

// The summary of the save file at `path`; null when the head of the file cannot give it (the file is
// damaged, or of a shape only reading all of it can tell).
std::optional<WorldSummary> readWorldSummary(const std::string& path);
