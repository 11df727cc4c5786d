#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "game/net/quantisation.h"
#include "game/net/replica_view.h"

// Other players, zombies and vehicles as a client draws them: 100 ms in the past, between the two
// snapshots around that moment, so a late or lost snapshot does not make them jump.
class InterpolationBuffer {
 public:
  static constexpr double delay = 0.1;          // seconds
  static constexpr double resyncBeyond = 0.25;  // a clock this far from the snapshots' starts again

  // The view of a snapshot stamped `serverTime` (seconds); one not newer than the newest is ignored.
  void add(double serverTime, const ReplicaView& view);
  // The client's frame time; the clock follows the server's between snapshots.
  void advance(double seconds) { clock_ += seconds; }

  // `id`'s pose at the time drawn: interpolated between the snapshots around it, the oldest or newest
  // one's when the time lies outside them, none when no snapshot held it.
  std::optional<EntityPose> pose(std::uint32_t id) const;
  double drawnTime() const { return clock_ - delay; }

 private:
  struct Stamped {
    double time;
    ReplicaView view;
  };
  std::deque<Stamped> snapshots_;
  double clock_ = 0;
};
