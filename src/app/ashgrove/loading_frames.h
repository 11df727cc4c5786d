#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The frames of the last world loading, from the frame that entered the world to the one that hid its
// loading screen: how many, how long, and the longest of them.
class LoadingFrames {
 public:
  // A loading frame longer than this shows as a stall.
  static constexpr double slowSeconds = 0.1;

  // Counts one frame; true for the frame in which a loading ended.
  bool add(double seconds, bool loading);
  // "Loading took 152 frames in 2.41 s, the longest 96 ms (frame 1), 0 over 100 ms"
  std::string text() const;
  // The same figures as one object; null when no world was loaded.
  nlohmann::json json() const;

 private:
  bool loading_ = false;
  int frames_ = 0, longestFrame_ = 0, slow_ = 0;
  double seconds_ = 0, longest_ = 0;
};
