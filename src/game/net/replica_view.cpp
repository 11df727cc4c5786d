/*
 * Field groups are the unit here, one mask bit each. `changedFields` finds which bits differ,
 * `deltaOf` keeps those groups, and `applyDelta` copies them over a state. `applySnapshot` does
 * that for a whole view, on a copy, so the baseline stays usable for later snapshots.
 */
#include "game/net/replica_view.h"

std::uint8_t changedFields(const EntityState* before, const EntityState& after) {
  EntityState unseen;
  const EntityState& b = before ? *before : unseen;
  // An unseen entity carries its kind even when kind and archetype equal the defaults, because
  // `applySnapshot` skips an unknown id that comes without it.
  std::uint8_t fields = before ? 0 : FieldKind;
  if (b.kind != after.kind || b.archetype != after.archetype) fields |= FieldKind;
  if (b.position != after.position) fields |= FieldPosition;
  if (b.yaw != after.yaw || b.pitch != after.pitch) fields |= FieldLook;
  if (b.roll != after.roll) fields |= FieldRoll;
  if (b.velocity != after.velocity) fields |= FieldVelocity;
  if (b.health != after.health) fields |= FieldHealth;
  if (b.animationState != after.animationState || b.animationParameters != after.animationParameters)
    fields |= FieldAnimation;
  return fields;
}

EntityDelta deltaOf(std::uint32_t id, std::uint8_t fields, const EntityState& state) {
  EntityDelta delta{id, fields, {}};
  applyDelta(delta.state, {id, fields, state});
  return delta;
}

void applyDelta(EntityState& state, const EntityDelta& delta) {
  const EntityState& from = delta.state;
  if (delta.fields & FieldKind) {
    state.kind = from.kind;
    state.archetype = from.archetype;
  }
  if (delta.fields & FieldPosition) state.position = from.position;
  if (delta.fields & FieldLook) {
    state.yaw = from.yaw;
    state.pitch = from.pitch;
  }
  if (delta.fields & FieldRoll) state.roll = from.roll;
  if (delta.fields & FieldVelocity) state.velocity = from.velocity;
  if (delta.fields & FieldHealth) state.health = from.health;
  if (delta.fields & FieldAnimation) {
    state.animationState = from.animationState;
    state.animationParameters = from.animationParameters;
  }
}

ReplicaView applySnapshot(const ReplicaView& baseline, const SnapshotMessage& snapshot) {
  ReplicaView view = baseline;
  for (const EntityDelta& delta : snapshot.changed) {
    auto known = view.find(delta.id);
    if (known != view.end()) {
      applyDelta(known->second, delta);
    } else if (delta.fields & FieldKind) {
      // `view[delta.id]` starts from the default state `changedFields` compared with, so groups
      // left out of the delta are already right.
      applyDelta(view[delta.id], delta);
    }
  }
  // Removals come after changes, so an id in both lists ends up absent; erasing an id the view
  // lacks does nothing.
  for (auto id : snapshot.removed) view.erase(id);
  return view;
}
