#include "app/ashgrove/frame_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

void FrameReport::add(double seconds, const engine::RenderStats& stats) {
  frames_.push_back({seconds, stats});
  if (frames_.size() > kept) frames_.pop_front();
}

std::string FrameReport::text(int width, int height, int qualityLevel) const {
  if (frames_.empty()) return "Report: no frames were run";
  std::vector<double> times;
  double sum = 0, draws = 0, instances = 0, tiles = 0, shadows = 0;
  for (const Frame& f : frames_) {
    times.push_back(f.seconds);
    sum += f.seconds;
    draws += f.stats.drawCalls;
    instances += f.stats.instances;
    tiles += f.stats.grassTiles;
    shadows += f.stats.shadowDrawCalls;
  }
  std::sort(times.begin(), times.end());
  auto n = static_cast<double>(frames_.size());
  double mean = sum / n, p95 = times[std::min(times.size() - 1, static_cast<std::size_t>(n * 0.95))];
  char line[320];
  std::snprintf(line, sizeof line,
                "Report: %zu frames at %dx%d, quality level %d: %.1f ms a frame (%.1f ms at the 95th percentile), %.0f fps; "
                "%.0f draw calls, %.0f instances, %.0f grass tiles, %.0f shadow draw calls",
                frames_.size(), width, height, qualityLevel, mean * 1000, p95 * 1000, 1 / mean, draws / n, instances / n, tiles / n,
                shadows / n);
  return line;
}
