/*
 * Turns the live scene into snapshots for each client. In a round, `due` says it is time, `gather`
 * reads the scene into `candidates_`, and `snapshotFor` picks what matters to one player and lets
 * that client's sender encode it. `snapshotFor` uses whatever the last `gather` left, so `gather`
 * has to run first. `tracked_` ties an object to its network id, archetype and full health across
 * rounds; `senders_` holds what each client has been sent and has acknowledged.
 */
#include "game/net/server_replication.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "game/building/structure_script.h"
#include "game/items/build_item.h"
#include "game/items/pickups/item_script.h"
#include "game/net/animation_state.h"
#include "game/net/quantisation.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement_handler.h"
#include "game/vehicles/vehicle_script.h"
#include "game/world/regions/region_manager.h"
#include "game/zombies/zombie_brain.h"

namespace {

// Euler angles come in [0, 360); tipping is told either way from level.
float signedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Without `tips`, pitch and roll stay 0 and just the yaw is taken from the object; `gather` then
// sets a player's pitch from the look instead.
EntityState stateOf(const engine::Object& object, Vec3 velocity, bool tips) {
  EntityState state;
  Vec3 euler = object.eulerAngles();
  EntityPose pose{object.position(), euler.y, 0, 0};
  if (tips) {
    // An angle of 350 degrees becomes -10.
    pose.pitch = signedDegrees(euler.x);
    pose.roll = signedDegrees(euler.z);
  }
  setPose(state, pose);
  state.velocity = quantiseVelocity(velocity);
  return state;
}

Vec3 bodyVelocity(const engine::Rigidbody* body) { return body ? body->velocity() : Vec3{}; }

Vec3 inWorldBox(Vec3 p) {
  // `std::clamp` would pass a NaN through, so a coordinate that is not finite becomes 0;
  // infinities do too, rather than going to the edge.
  auto within = [](float x, float low, float high) { return std::isfinite(x) ? std::clamp(x, low, high) : 0.0f; };
  return {within(p.x, -netWorldHalfWidth, netWorldHalfWidth), within(p.y, netWorldLowest, netWorldHighest),
          within(p.z, -netWorldHalfWidth, netWorldHalfWidth)};
}

// Full health: what the object started with.
float maximumHealth(const Archetypes& archetypes, EntityKind kind, const engine::Object& object) {
  float most = 0;
  if (kind == EntityKind::Player) most = playerController::maxStat;
  if (kind == EntityKind::Vehicle)
    if (const auto* vehicle = object.get<VehicleScript>()) most = static_cast<float>(vehicle->maxHealth);
  if (kind == EntityKind::Structure)
    if (const BuildItem* item = archetypes.buildItemOf(object)) most = static_cast<float>(item->health);
  // Read from the template, not the live zombie, which may already have lost health when it is
  // first gathered.
  if (kind == EntityKind::Zombie)
    if (auto number = archetypes.of(kind, object))
      if (const engine::Object* original = archetypes.templateOf(kind, *number))
        if (const auto* brain = original->get<ZombieBrain>()) most = static_cast<float>(brain->health);
  // A pickup has no maximum of its own and ends up with 1, which matches the health of 1 `gather`
  // gives it. It also keeps a maximum of 0 from becoming the base of a share.
  return most > 0 ? most : 1;
}

Vec3 finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vec3{}; }

}  // namespace

// The id is used up on the first request, whether or not the object can later be sent.
ServerReplication::Tracked& ServerReplication::entry(const engine::Object& object) {
  auto [at, made] = tracked_.try_emplace(object.instanceId());
  if (made) {
    at->second.object = const_cast<engine::Object*>(&object);
    at->second.id = nextId_++;
  }
  return at->second;
}

ServerReplication::Tracked& ServerReplication::track(const engine::Object& object, EntityKind kind) {
  Tracked& t = entry(object);
  // The flag tells "looked up, none found" from "not looked up yet", so an object without an
  // archetype is not searched for again each round. Records made by `idOf` or `adopt` arrive here
  // with it unset.
  if (!t.archetypeRead) {
    if (!archetypes_) archetypes_.emplace();
    t.archetype = archetypes_->of(kind, object);
    t.archetypeRead = true;
    t.maximumHealth = maximumHealth(*archetypes_, kind, object);
  }
  return t;
}

std::uint32_t ServerReplication::idOf(const engine::Object& object) { return entry(object).id; }

void ServerReplication::adopt(const engine::Object& object, std::uint32_t id) {
  // The former holder's record goes first, so that two objects never share the id. An id `object`
  // already had is overwritten and not given out again, since `nextId_` does not go back.
  std::erase_if(tracked_, [id](const auto& entry) { return entry.second.id == id; });
  Tracked& t = tracked_[object.instanceId()];
  t.object = const_cast<engine::Object*>(&object);
  t.id = id;
}

bool ServerReplication::due(float seconds) {
  sinceSnapshot_ += seconds;
  // A little slack, so that a sum of ticks a hair short of the interval still counts.
  constexpr float interval = 1.0f / snapshotsPerSecond;
  if (sinceSnapshot_ < interval - 1e-4f) return false;
  // The remainder carries over to keep the average rate: 0.06 s leaves 0.01 towards the next
  // round. The `max` covers a sum the slack let through just short of the interval.
  sinceSnapshot_ = std::max(0.0f, sinceSnapshot_ - interval);
  if (sinceSnapshot_ > interval) sinceSnapshot_ = 0;  // a stall is not made up for with a burst
  return true;
}

void ServerReplication::warmUp() {
  if (!archetypes_) archetypes_.emplace();
  engine::Runtime& scene = engine::Runtime::current();
  // The results are dropped; these are the same lookups, with the same arguments, that `gather`
  // makes.
  scene.findAll<playerController>(true);
  scene.findAll<ZombieBrain>();
  scene.findAll<ItemScript>();
  scene.findAll<structureScript>();
  scene.findAll<VehicleScript>();
}

void ServerReplication::add(const engine::Object& object, EntityKind kind, EntityState state, float health) {
  Tracked& t = track(object, kind);
  if (!t.archetype) return;  // a client could not make it
  state.kind = kind;
  state.archetype = *t.archetype;
  state.health = healthByte(health, t.maximumHealth);
  const RegionManager* regions = RegionManager::instance.get();
  // Without a region manager each candidate gets region -1, and `snapshotFor` passes an empty list
  // of regions.
  candidates_.push_back({{t.id, state}, regions ? regions->regionAt(object.position()) : -1});
}

void ServerReplication::gather() {
  candidates_.clear();
  // Runs before the scene is read, so records of objects that are gone do not pile up over a long
  // run.
  std::erase_if(tracked_, [](const auto& entry) { return !entry.second.object; });
  engine::Runtime& scene = engine::Runtime::current();
  // A dead player's body is put away until it is reset or revived; the others still see it lie there.
  for (playerController* player : scene.findAll<playerController>(true)) {
    // Inactive with health left is skipped; inactive at no health is still sent.
    if (!player->object().activeInHierarchy() && player->health > 0) continue;
    const playerMovementHandler* movement = player->movementHandler.get();
    const engine::CharacterController* body = movement ? movement->rb.get() : nullptr;
    EntityState state = stateOf(player->object(), body ? body->velocity() : Vec3{}, false);
    // Sent in tenths of a degree: 45.5 becomes 455, and the clamp holds the result within 900
    // either way, which fits 16 bits.
    if (movement) state.pitch = static_cast<std::int16_t>(std::lround(std::clamp(movement->currentMouseLook.y, -90.0f, 90.0f) * 10));
    if (player->legsAnim) readAnimation(*player->legsAnim, state);
    add(player->object(), EntityKind::Player, state, static_cast<float>(player->health));
  }
  for (ZombieBrain* zombie : scene.findAll<ZombieBrain>()) {
    EntityState state = stateOf(zombie->object(), zombie->agent ? zombie->agent->velocity() : Vec3{}, false);
    if (zombie->animator) readAnimation(*zombie->animator, state);
    // `isDead` overrides the number, so a dead zombie with health left still goes out at 0.
    add(zombie->object(), EntityKind::Zombie, state, zombie->isDead ? 0.0f : static_cast<float>(zombie->health));
  }
  for (ItemScript* pickup : scene.findAll<ItemScript>())
    add(pickup->object(), EntityKind::Pickup, stateOf(pickup->object(), bodyVelocity(pickup->rb.get()), true), 1);
  for (structureScript* structure : scene.findAll<structureScript>())
    if (structure->data)  // not a placement still being judged
      add(structure->object(), EntityKind::Structure, stateOf(structure->object(), {}, true),
          static_cast<float>(structure->health));
  for (VehicleScript* vehicle : scene.findAll<VehicleScript>())
    add(vehicle->object(), EntityKind::Vehicle, stateOf(vehicle->object(), bodyVelocity(vehicle->physicsBody()), true),
        vehicle->broken ? 0.0f : static_cast<float>(vehicle->health));
}

SnapshotMessage ServerReplication::snapshotFor(std::uint32_t client, const playerController& player, std::uint32_t tick,
                                               std::uint32_t lastInput) {
  Vec3 at = player.object().position();
  const RegionManager* regions = RegionManager::instance.get();
  std::vector<int> around = regions ? regions->regionsAround(at) : std::vector<int>{};
  std::vector<ReplicaEntity> interest = selectInterest(at, idOf(player.object()), around, candidates_);
  // The first snapshot for a client creates its sender. After `forget` a new one starts with no
  // history, so its first snapshot has no baseline.
  SnapshotMessage snapshot = senders_[client].build(tick, interest, snapshotByteBudget(snapshotsPerSecond));
  snapshot.lastInputApplied = lastInput;
  // These fields are set after `build` and are sent whole, not as a delta.
  snapshot.position = inWorldBox(at);
  // What the movement code carries from one frame to the next: the fall and the jump.
  const playerMovementHandler* movement = player.movementHandler.get();
  // One component that is not finite zeroes the whole vector.
  snapshot.velocity = finite(movement ? movement->horizontalVelocity() : Vec3{});
  return snapshot;
}

void ServerReplication::acknowledge(std::uint32_t client, std::uint32_t tick) {
  // Looks up with `find`, not `[]`, so an acknowledgement arriving after `forget` does not create
  // a sender again.
  if (auto it = senders_.find(client); it != senders_.end()) it->second.acknowledge(tick);
}
