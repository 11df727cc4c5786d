#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "game/net/archetypes.h"
#include "game/net/interest.h"
#include "game/net/snapshot_sender.h"

namespace engine {
class Object;
}
class playerController;

// The server's side of replication: a network id for every replicated object as it first shows up
// (players, zombies, pickups, structures, vehicles; never 0, never given twice in a run), the state of
// each read from the scene, and each client's snapshot of what is near its player, sent 20 times a
// second as a delta against what that client acknowledged.
class ServerReplication {
 public:
  static constexpr int snapshotsPerSecond = 20;

  // The object's network id, given now if it has none.
  std::uint32_t idOf(const engine::Object& object);
  // `object` stands for what had `id` before (a player made again after a reset).
  void adopt(const engine::Object& object, std::uint32_t id);

  // True on the ticks a round of snapshots is due, `seconds` after the last call.
  bool due(float seconds);
  // Reads the content's numbering and starts the scene's lookups of each kind, which cost most the first
  // time, without giving anything an id yet.
  void warmUp();
  // Reads every replicated object of the scene once, for this round's snapshots.
  void gather();
  // The snapshot of `tick` for `client`, whose player is `player` and whose newest input applied is
  // `lastInput`.
  SnapshotMessage snapshotFor(std::uint32_t client, const playerController& player, std::uint32_t tick,
                              std::uint32_t lastInput);
  void acknowledge(std::uint32_t client, std::uint32_t tick);
  void forget(std::uint32_t client) { senders_.erase(client); }

 private:
  struct Tracked {
    engine::Ref<engine::Object> object;
    std::uint32_t id = 0;
    std::optional<std::uint16_t> archetype;  // none: made from nothing the content numbers
    bool archetypeRead = false;
    float maximumHealth = 1;  // what its health byte is a share of
  };
  // The object's record, its id given the first time it is asked for.
  Tracked& entry(const engine::Object& object);
  // Its record with its archetype, found the first time it is gathered.
  Tracked& track(const engine::Object& object, EntityKind kind);
  // Adds `object` with `state`, its health `health` of its maximum, to this round's candidates.
  void add(const engine::Object& object, EntityKind kind, EntityState state, float health);

  std::optional<Archetypes> archetypes_;  // read once the content is there
  std::unordered_map<int, Tracked> tracked_;  // by the object's instance id, never reused in a run
  std::uint32_t nextId_ = 1;
  std::map<std::uint32_t, SnapshotSender> senders_;
  std::vector<InterestCandidate> candidates_;
  float sinceSnapshot_ = 0;
};
