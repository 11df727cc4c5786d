#pragma once
#include <cstdint>
#include <map>

#include "game/net/messages.h"

// What one client holds of the world after a snapshot: every entity it has been told of, by network id.
using ReplicaView = std::map<std::uint32_t, EntityState>;

struct ReplicaEntity {
  std::uint32_t id = 0;
  EntityState state;
};

// The groups of `after` that differ from `before`. An entity the client has not seen (`before` null) is
// compared with a default state, as the client makes it, and always carries its kind.
std::uint8_t changedFields(const EntityState* before, const EntityState& after);
// `state`'s groups named in `fields`, the rest left at their defaults, as the decoder gives them.
EntityDelta deltaOf(std::uint32_t id, std::uint8_t fields, const EntityState& state);
// `delta`'s groups written over `state`.
void applyDelta(EntityState& state, const EntityDelta& delta);

// `baseline` with `snapshot`'s changes and removals. An entity the baseline lacks and the snapshot sends
// without its kind is left out: a client cannot make what it does not know.
ReplicaView applySnapshot(const ReplicaView& baseline, const SnapshotMessage& snapshot);
