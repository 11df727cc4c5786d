/*
 * Keeps a queue of timed poses for each target and answers where that target was at a past moment.
 * record refuses a time that is not later than the last, so times strictly rise; poseAt relies on
 * that for its search and for a gap that is never zero.
 */
#include "game/net/pose_history.h"

#include <algorithm>

#include "game/net/interpolation.h"

void PoseHistory::record(double time, std::uint32_t id, const EntityPose& pose) {
  std::deque<Record>& records = targets_[id];
  if (!records.empty() && time <= records.back().time) return;
  records.push_back({time, pose});
  // One record at or before the oldest time a shot may ask for stays, to interpolate from.
  while (records.size() > 1 && records[1].time <= time - kept) records.pop_front();
}

double PoseHistory::rewoundTime(double now, double roundTrip) {
  // A round trip of 0.5 s is cut to 0.2, so a shot at 10.0 is judged at 9.8.
  return now - std::clamp(roundTrip + InterpolationBuffer::delay, 0.0, kept);
}

std::optional<EntityPose> PoseHistory::poseAt(std::uint32_t id, double time) const {
  auto found = targets_.find(id);
  if (found == targets_.end() || found->second.empty()) return std::nullopt;
  const std::deque<Record>& records = found->second;
  auto after = std::find_if(records.begin(), records.end(), [time](const Record& r) { return r.time > time; });
  if (after == records.begin()) return after->pose;
  if (after == records.end()) return records.back().pose;
  const Record& before = *(after - 1);
  // With records at 1.00 and 1.02, a time of 1.005 gives k = 0.25.
  auto k = static_cast<float>((time - before.time) / (after->time - before.time));
  return interpolate(before.pose, after->pose, k);
}
