#include "app/ashgrove/loading_frames.h"

#include <cstdio>

bool LoadingFrames::add(double seconds, bool loading) {
  if (!loading && !loading_) return false;
  if (!loading_) *this = {};  // a world entered again starts a new count
  loading_ = loading;  // the frame that hid the loading screen is the last one counted
  ++frames_;
  seconds_ += seconds;
  if (seconds > slowSeconds) ++slow_;
  if (seconds > longest_) {
    longest_ = seconds;
    longestFrame_ = frames_;
  }
  return !loading;
}

std::string LoadingFrames::text() const {
  char line[200];
  std::snprintf(line, sizeof line, "Loading took %d frames in %.2f s, the longest %.0f ms (frame %d), %d over %.0f ms",
                frames_, seconds_, longest_ * 1000, longestFrame_, slow_, slowSeconds * 1000);
  return line;
}

nlohmann::json LoadingFrames::json() const {
  if (frames_ == 0) return nullptr;
  return {{"frames", frames_}, {"seconds", seconds_}, {"longest_ms", longest_ * 1000}, {"longest_frame", longestFrame_},
          {"slow_frames", slow_}};
}
