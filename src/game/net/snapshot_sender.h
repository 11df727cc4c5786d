#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "game/net/replica_view.h"

// IPv4 and UDP headers, ENet's protocol header and its command for a sequenced packet.
constexpr std::size_t datagramOverheadBytes = 20 + 8 + 4 + 8;

// The bytes a snapshot may take so that `snapshotsPerSecond` of them stay under 128 kbit/s with the
// datagram's own headers.
std::size_t snapshotByteBudget(int snapshotsPerSecond);

// The server's side of one client's replication: the views it sent for the last second, the newest one
// the client acknowledged, and each new snapshot as a delta against that one (or against nothing).
class SnapshotSender {
 public:
  explicit SnapshotSender(std::size_t historyLength = 20) : historyLength_(historyLength) {}

  // The snapshot of `tick` (newer than the last) for `interest`, nearest first: the entities whose
  // changes fit in `byteBudget` bytes, in that order, and every entity the client holds that left it. What
  // did not fit stays as the client has it and goes in a later snapshot. The own player's position,
  // velocity and input are the caller's to fill in.
  SnapshotMessage build(std::uint32_t tick, std::span<const ReplicaEntity> interest, std::size_t byteBudget);

  // The client has `tick`; a tick never sent, forgotten or older than the newest acknowledged is ignored.
  void acknowledge(std::uint32_t tick);
  // The tick the next snapshot is a delta against; 0 when the acknowledged one is forgotten or none was.
  std::uint32_t baselineTick() const;

 private:
  struct Sent {
    std::uint32_t tick;
    ReplicaView view;
  };
  const Sent* find(std::uint32_t tick) const;

  std::size_t historyLength_;
  std::deque<Sent> history_;
  std::uint32_t acked_ = 0;
};
