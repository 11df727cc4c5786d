/*
 * Builds each new view from the baseline its snapshot names, with baseline tick 0 standing for an
 * empty view. Snapshot ticks must start above 0, as 0 is never newer.
 */
#include "game/net/snapshot_receiver.h"

#include <algorithm>

bool SnapshotReceiver::receive(const SnapshotMessage& snapshot) {
  if (snapshot.tick <= newestTick()) return false;
  static const ReplicaView nothing;
  const ReplicaView* baseline = &nothing;
  if (snapshot.baselineTick != 0) {
    auto it = std::find_if(history_.begin(), history_.end(),
                           [&](const Received& r) { return r.tick == snapshot.baselineTick; });
    if (it == history_.end()) return false;
    baseline = &it->view;
  }
  history_.push_back({snapshot.tick, applySnapshot(*baseline, snapshot)});
  // Trimming comes last because `baseline` may point at the oldest entry.
  if (history_.size() > historyLength_) history_.pop_front();
  return true;
}

const ReplicaView& SnapshotReceiver::view() const {
  static const ReplicaView nothing;
  return history_.empty() ? nothing : history_.back().view;
}
