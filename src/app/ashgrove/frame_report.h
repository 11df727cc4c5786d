#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/render_system.h"

// The time and drawing of the last frames of a run, for --frame-stats and --report.
class FrameReport {
 public:
  static constexpr std::size_t kept = 100;

  void add(double seconds, const engine::RenderStats& stats);
  // "Report: 100 frames at 1280x720, quality level 1: 21.4 ms a frame (25.0 ms at the 95th percentile), 46 fps; 38 draw
  // calls, 2950 instances, 160 grass tiles, 22 shadow draw calls"
  std::string text(int width, int height, int qualityLevel) const;
  // The same figures as one object; null when no frame was measured.
  nlohmann::json json() const;

 private:
  struct Frame {
    double seconds;
    engine::RenderStats stats;
  };
  struct Summary {
    double frames = 0, meanSeconds = 0, p95Seconds = 0, drawCalls = 0, instances = 0, grassTiles = 0, shadowDrawCalls = 0;
  };
  Summary summary() const;
  std::deque<Frame> frames_;
};
