/*
 * Keeps the time and drawing figures of the latest frames and condenses them into averages and a
 * 95th percentile. Both text and json recompute the summary from the kept frames on each call, and
 * both answer an empty report before they reach it.
 */
#include "app/ashgrove/frame_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

void FrameReport::add(double seconds, const engine::RenderStats& stats) {
  frames_.push_back({seconds, stats});
  // Once the 101st frame is added the oldest goes, so the figures cover a sliding window and not
  // the whole run.
  if (frames_.size() > kept) frames_.pop_front();
}

FrameReport::Summary FrameReport::summary() const {
  Summary s;
  // Without this return the division by the frame count and the index of the last element would
  // both go wrong.
  if (frames_.empty()) return s;
  std::vector<double> times;
  for (const Frame& f : frames_) {
    times.push_back(f.seconds);
    // The mean fields hold plain sums until the division at the end.
    s.meanSeconds += f.seconds;
    s.drawCalls += f.stats.drawCalls;
    s.instances += f.stats.instances;
    s.grassTiles += f.stats.grassTiles;
    s.shadowDrawCalls += f.stats.shadowDrawCalls;
  }
  std::sort(times.begin(), times.end());
  s.frames = static_cast<double>(frames_.size());
  // With 100 frames this is index 95, the 96th shortest time; with 10 frames, 9.5 is cut to 9, the
  // longest.
  s.p95Seconds = times[std::min(times.size() - 1, static_cast<std::size_t>(s.frames * 0.95))];
  for (double* v : {&s.meanSeconds, &s.drawCalls, &s.instances, &s.grassTiles, &s.shadowDrawCalls}) *v /= s.frames;
  return s;
}

std::string FrameReport::text(int width, int height, int qualityLevel) const {
  if (frames_.empty()) return "Report: no frames were run";
  Summary s = summary();
  char line[320];
  // The rate is the inverse of the mean frame time, not a mean of each frame's rate.
  std::snprintf(line, sizeof line,
                "Report: %zu frames at %dx%d, quality level %d: %.1f ms a frame (%.1f ms at the 95th percentile), %.0f fps; "
                "%.0f draw calls, %.0f instances, %.0f grass tiles, %.0f shadow draw calls",
                frames_.size(), width, height, qualityLevel, s.meanSeconds * 1000, s.p95Seconds * 1000, 1 / s.meanSeconds,
                s.drawCalls, s.instances, s.grassTiles, s.shadowDrawCalls);
  return line;
}

nlohmann::json FrameReport::json() const {
  if (frames_.empty()) return nullptr;
  Summary s = summary();
  return {{"frames", frames_.size()},
          {"frame_ms", s.meanSeconds * 1000},
          {"frame_ms_p95", s.p95Seconds * 1000},
          {"draw_calls", s.drawCalls},
          {"instances", s.instances},
          {"grass_tiles", s.grassTiles},
          {"shadow_draw_calls", s.shadowDrawCalls}};
}
