/*
 * Keeps a short run of timed snapshots and draws an entity at `drawnTime()`, behind the clock that
 * `add` sets and `advance` moves. `pose` relies on `add` keeping the snapshots in rising time
 * order.
 */
#include "game/net/interpolation.h"

#include <cmath>

namespace {

// Enough for the delay with a few snapshots lost on either side of it.
constexpr std::size_t snapshotsKept = 20;

const EntityState* find(const ReplicaView& view, std::uint32_t id) {
  auto it = view.find(id);
  return it == view.end() ? nullptr : &it->second;
}

}  // namespace

void InterpolationBuffer::add(double serverTime, const ReplicaView& view) {
  if (!snapshots_.empty() && serverTime <= snapshots_.back().time) return;
  // Small differences in arrival leave the clock alone; correcting it at each snapshot would make
  // the motion uneven.
  if (snapshots_.empty() || std::abs(clock_ - serverTime) > resyncBeyond) clock_ = serverTime;
  snapshots_.push_back({serverTime, view});
  if (snapshots_.size() > snapshotsKept) snapshots_.pop_front();
}

std::optional<EntityPose> InterpolationBuffer::pose(std::uint32_t id) const {
  const double t = drawnTime();
  const EntityState* before = nullptr;
  const EntityState* after = nullptr;
  double beforeTime = 0, afterTime = 0;
  // Snapshots without the entity are passed over, so the two found need not be neighbours.
  for (const Stamped& s : snapshots_) {
    const EntityState* state = find(s.view, id);
    if (!state) continue;
    if (s.time <= t) {
      before = state;
      beforeTime = s.time;
    } else {
      after = state;
      afterTime = s.time;
      break;
    }
  }
  if (!before && !after) return std::nullopt;
  if (!before || !after) return poseOf(before ? *before : *after);
  // Drawn at 10.02 between 10.00 and 10.05, `k` is 0.4. `after` is strictly later than `before`,
  // so the divisor is not zero.
  auto k = static_cast<float>((t - beforeTime) / (afterTime - beforeTime));
  return interpolate(poseOf(*before), poseOf(*after), k);
}
