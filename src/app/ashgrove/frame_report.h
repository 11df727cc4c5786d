#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "engine/render/render_system.h"

// The time and drawing of the last frames of a run, for --report.
class FrameReport {
 public:
  static constexpr std::size_t kept = 100;

  void add(double seconds, const engine::RenderStats& stats);
  // "Report: 100 frames at 1280x720, quality level 1: 21.4 ms a frame (25.0 ms at the 95th percentile), 46 fps; 38 draw
  // calls, 2950 instances, 160 grass tiles, 22 shadow draw calls"
  std::string text(int width, int height, int qualityLevel) const;

 private:
  struct Frame {
    double seconds;
    engine::RenderStats stats;
  };
  std::deque<Frame> frames_;
};
