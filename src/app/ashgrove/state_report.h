#pragma once
#include <string>

// After the last frame of a run: the state of the game as one JSON object, for tests and tools.
// Returns false (and logs why) when the file cannot be written.
bool writeStateReport(const std::string& path, int frames, double seconds);
