/*
 * Builds one client's snapshots as deltas within a byte budget, and remembers with each the view
 * the client will hold once it has applied it. The next `build` compares against the view of the
 * newest tick acknowledged. What did not fit is recorded as the client still has it, so it shows
 * up as a difference again and is retried.
 */
#include "game/net/snapshot_sender.h"

#include <algorithm>

namespace {

constexpr std::size_t downKilobitsPerSecond = 128;

}  // namespace

std::size_t snapshotByteBudget(int snapshotsPerSecond) {
  // 128 kbit/s is 16,000 bytes a second, so 20 snapshots a second get 800 bytes each, less the
  // datagram overhead.
  return downKilobitsPerSecond * 1000 / 8 / static_cast<std::size_t>(std::max(1, snapshotsPerSecond)) -
         datagramOverheadBytes;
}

const SnapshotSender::Sent* SnapshotSender::find(std::uint32_t tick) const {
  auto it = std::find_if(history_.begin(), history_.end(), [tick](const Sent& s) { return s.tick == tick; });
  return it == history_.end() ? nullptr : &*it;
}

SnapshotMessage SnapshotSender::build(std::uint32_t tick, std::span<const ReplicaEntity> interest,
                                      std::size_t byteBudget) {
  static const ReplicaView nothing;
  // If the acknowledged view has dropped out of the history, the snapshot falls back to no
  // baseline.
  const Sent* acked = find(acked_);
  const ReplicaView& baseline = acked ? acked->view : nothing;
  SnapshotMessage snapshot;
  snapshot.tick = tick;
  snapshot.baselineTick = acked ? acked_ : 0;
  ReplicaView view;

  // Removals first: they are small, and a client drawing what is gone looks wrong.
  std::size_t used = snapshotHeaderBytes + 2 * varintSize(maxSnapshotEntities);
  std::vector<std::uint32_t> wanted;
  for (const ReplicaEntity& e : interest) wanted.push_back(e.id);
  std::sort(wanted.begin(), wanted.end());
  for (const auto& [id, state] : baseline) {
    if (std::binary_search(wanted.begin(), wanted.end(), id)) continue;
    if (snapshot.removed.size() < maxSnapshotEntities && used + varintSize(id) <= byteBudget) {
      snapshot.removed.push_back(id);
      used += varintSize(id);
    } else {
      // A removal that did not fit stays in the view, or the client would keep the entity for
      // good.
      view.emplace(id, state);
    }
  }
  for (const ReplicaEntity& e : interest) {
    auto known = baseline.find(e.id);
    const EntityState* before = known == baseline.end() ? nullptr : &known->second;
    std::uint8_t fields = changedFields(before, e.state);
    EntityDelta delta = deltaOf(e.id, fields, e.state);
    if (fields == 0) {
      view.emplace(e.id, e.state);
    } else if (snapshot.changed.size() < maxSnapshotEntities && used + encodedSize(delta) <= byteBudget) {
      used += encodedSize(delta);
      snapshot.changed.push_back(delta);
      view.emplace(e.id, e.state);
    } else if (before) {
      // Keeps the old state for an entity the client knows; an unknown one is left out and counts
      // as unseen next time. The loop goes on, so a smaller delta further down can still fit.
      view.emplace(e.id, *before);
    }
  }

  history_.push_back({tick, std::move(view)});
  if (history_.size() > historyLength_) history_.pop_front();
  return snapshot;
}

std::uint32_t SnapshotSender::baselineTick() const { return find(acked_) ? acked_ : 0; }

void SnapshotSender::acknowledge(std::uint32_t tick) {
  // Late or unknown ticks are ignored, so the baseline never moves back.
  if (tick > acked_ && find(tick)) acked_ = tick;
}
