#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "game/net/replica_view.h"

// The client's side of replication: the views it built from the snapshots of the last two seconds, so
// that whichever one the server took as a baseline is still here.
class SnapshotReceiver {
 public:
  explicit SnapshotReceiver(std::size_t historyLength = 40) : historyLength_(historyLength) {}

  // Builds the view of `snapshot` on its baseline. False, and nothing changes, when the snapshot is not
  // newer than the newest one or its baseline is not held.
  bool receive(const SnapshotMessage& snapshot);

  // The newest view and its tick, the tick to acknowledge (0 before the first).
  const ReplicaView& view() const;
  std::uint32_t newestTick() const { return history_.empty() ? 0 : history_.back().tick; }

 private:
  struct Received {
    std::uint32_t tick;
    ReplicaView view;
  };
  std::size_t historyLength_;
  std::deque<Received> history_;
};
