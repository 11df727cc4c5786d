/*
 * Walks a grid of points inside the box, turns some of them into zombies and keeps those in a list
 * of slots that later passes top up. The corners are measured in awake, before start needs them;
 * start spawns at once or leaves update to try again each frame until the navigation mesh is
 * baked. From then on update runs one refill pass per interval. Both passes make zombies through
 * spawnZombie, which places, arms with loot, dresses and registers each one. Slots hold
 * references, so a slot reads as empty again once its zombie's object is destroyed.
 */
#include "game/zombies/zombie_spawn_zone_scritp.h"

#include <cmath>

#include "common/mathf.h"
#include "common/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/items/pickups/drop_loot.h"
#include "game/world/regions/region_manager.h"
#include "game/world/zone_box.h"
#include "game/zombies/walkable.h"
#include "game/zombies/zombie_brain.h"
#include "game/zombies/zombie_outfit.h"

void ZombieSpawnZoneScritp::awake() {
  ZoneBox box = zoneBox(object());
  corner1 = box.corner1;
  corner2 = box.corner2;
  yPos = box.top;
}

void ZombieSpawnZoneScritp::start() {
  newSpawnChance = zombieSpawnChance;
  if (auto* box = get<engine::MeshRenderer>()) box->setEnabled(false);
  respawnTimeInterval = refillMinutes;
  spawnWhenTheMeshIsReady();
}

// A world whose mesh is still baking fills its zones once the bake is done, rather than waiting for
// it in one frame; the bake ends in the same frame in every run.
void ZombieSpawnZoneScritp::spawnWhenTheMeshIsReady() {
  waitingForMesh_ = engine::NavMesh::bakeProgress() < 1;
  if (!waitingForMesh_) spawnZombies();
}

void ZombieSpawnZoneScritp::update() {
  if (waitingForMesh_) {
    spawnWhenTheMeshIsReady();
    return;
  }
  // Time spent waiting for the mesh does not count, as that branch returns above. An interval of 5
  // minutes ends at 300 seconds.
  respawnTimer += engine::Time::deltaTime();
  if (respawnTimer < respawnTimeInterval * 60) return;
  respawnTimer = 0;
  respawnZombies();
}

// Points lie 4 / zombieDensity apart and strictly inside the corners: at density 1, with x from 0
// to 20, the columns are 4, 8, 12 and 16. A density of zero or below yields no points, and the
// negated test turns NaN away too.
void ZombieSpawnZoneScritp::eachCandidate(const std::function<bool(float x, float z)>& visit) const {
  if (!(zombieDensity > 0)) return;
  float step = 4 / zombieDensity;
  for (int i = 1; corner1.x + static_cast<float>(i) * step < corner2.x; ++i)
    for (int k = 1; corner1.z + static_cast<float>(k) * step < corner2.z; ++k)
      if (!visit(corner1.x + static_cast<float>(i) * step, corner1.z + static_cast<float>(k) * step)) return;
}

namespace {

// Trigger volumes are no obstacle: the notice volumes of the zone's own zombies would otherwise
// mark most of its grid as taken.
bool solidAlong(Vec3 from, Vec3 direction) {
  // All hits are needed, not just the nearest: a trigger may stand in front of a wall.
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(from, direction, 2, -1))
    if (!hit.collider->isTrigger()) return true;
  return false;
}

}  // namespace

// Each ray starts a metre before the point and runs for two, so at x = 10 it covers 9 to 11.
bool ZombieSpawnZoneScritp::checkPosition(Vec3 p) {
  return !solidAlong({p.x - 1, p.y, p.z}, Vec3::right()) && !solidAlong({p.x, p.y, p.z - 1}, Vec3::forward());
}

void ZombieSpawnZoneScritp::spawnZombies() {
  Vec3 s = object().localScale();
  std::size_t slots = 0;
  if (zombieDensity > 0)
    slots = static_cast<std::size_t>(std::floor(std::abs(s.x) / zombieDensity) * std::floor(std::abs(s.z) / zombieDensity));
  spawnedZombiesSlots.assign(slots, nullptr);
  MaxSpawnZombiesCount = 0;
  eachCandidate([this](float x, float z) {
    // The shift breaks up the grid. At density 1 points are 4 apart, so neighbours in a row stay
    // at least 4 - 3 = 1 apart.
    float offsetX = Random::range(-1.5f, 1.5f), offsetZ = Random::range(-1.5f, 1.5f);
    Vec3 p{x + offsetX, yPos, z + offsetZ};
    // Chance is rolled only where nothing solid stands. Blocked points and lost rolls use up a
    // slot as well, and the resulting MaxSpawnZombiesCount is what refillChance takes its share
    // of.
    if (checkPosition(p) && percentChance(newSpawnChance)) {
      // A point with no mesh below keeps its slot for the next point.
      if (spawnZombie(p, MaxSpawnZombiesCount)) {
        ++spawnedZombiesCount;
        ++MaxSpawnZombiesCount;
      }
    } else {
      ++MaxSpawnZombiesCount;
    }
    return true;
  });
}

// With a chance of 50 and 16 points the target is 8. Up to 8 living zombies the chance stays 50;
// at 9 it is (8/9)^5 * 50, about 27.7; at 10 it would be 16.4, which is under half of 50 and so
// becomes 0.
float ZombieSpawnZoneScritp::refillChance(bool& undefined) const {
  undefined = false;
  int target = mathf::roundHalfEven(zombieSpawnChance * static_cast<float>(MaxSpawnZombiesCount) * 0.01f);
  if (target > spawnedZombiesCount) return zombieSpawnChance;
  if (spawnedZombiesCount == 0) {
    undefined = true;  // 0 of 0: no share to compare with, so nothing spawns
    return 0;
  }
  float chance = std::pow(static_cast<float>(target) / static_cast<float>(spawnedZombiesCount), 5.0f) * zombieSpawnChance;
  return chance < zombieSpawnChance * 0.5f ? 0 : chance;
}

void ZombieSpawnZoneScritp::respawnZombies() {
  currentZombieCount = 0;
  spawnedZombiesCount = 0;
  for (const auto& slot : spawnedZombiesSlots)
    if (slot) ++spawnedZombiesCount;
  eachCandidate([this](float x, float z) {
    auto slots = static_cast<int>(spawnedZombiesSlots.size());
    if (currentZombieCount >= slots) return false;
    Vec3 p{x, yPos, z};
    // currentZombieCount is the slot on offer. It moves on past a filled slot, a blocked point or
    // a lost roll, but stays when the point has no mesh below.
    if (!spawnedZombiesSlots[static_cast<std::size_t>(currentZombieCount)] && checkPosition(p)) {
      bool undefined = false;
      // Worked out anew for each empty slot, since every zombie made in this pass raises the count
      // it depends on.
      newSpawnChance = refillChance(undefined);
      if (!undefined && percentChance(newSpawnChance)) {
        if (spawnZombie(p, currentZombieCount)) {
          ++spawnedZombiesCount;
          ++currentZombieCount;
        }
      } else {
        ++currentZombieCount;
      }
    } else {
      ++currentZombieCount;
    }
    return currentZombieCount < slots;
  });
}

const engine::Object* ZombieSpawnZoneScritp::chooseKind() const {
  if (!zombieZone || zombieZone->zombieKinds.empty()) return zombieTemplate.get();
  const auto& kinds = zombieZone->zombieKinds;
  std::size_t at = kinds.size() > 1 ? static_cast<std::size_t>(Random::range(0, static_cast<int>(kinds.size()))) : 0;
  return kinds[at].get();
}

// False means that the slot is still free for the next point: there was no template, or no mesh
// below p. A slot outside the list makes no zombie but returns true, so the caller moves on.
bool ZombieSpawnZoneScritp::spawnZombie(Vec3 p, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= spawnedZombiesSlots.size()) return true;
  const engine::Object* kind = chooseKind();
  if (!kind) return false;
  engine::NavMeshHit hit;
  if (!walkable::nearestPoint(p, hit) || hit.position.y >= p.y)
    return false;
  // Made where it stands, so its agent joins the mesh as it wakes.
  engine::Object* zombie =
      engine::instantiate(*kind, hit.position, Quat::euler(0, Random::range(0.0f, 360.0f), 0));
  spawnedZombiesSlots[static_cast<std::size_t>(slot)] = zombie;
  if (auto* loot = zombie->get<dropLoot>()) {
    zombie->setPosition(p);
    loot->drops = {generateDropItem()};
    loot->chances = {mathf::roundHalfEven(lootChance)};
  }
  dress(*zombie);
  if (RegionManager::instance) RegionManager::instance->addZombieToPool(poolIndex, zombie);
  // The id is stored beside the zombie so that deleteZombie can find it and unsubscribe.
  if (auto* brain = zombie->get<ZombieBrain>())
    subscriptions_.emplace_back(zombie, brain->onDeath.add(lifetime(), [this](engine::Object& z) { deleteZombie(z); }));
  return true;
}

void ZombieSpawnZoneScritp::dress(engine::Object& zombie) const {
  auto* brain = zombie.get<ZombieBrain>();
  if (!brain || !brain->renderer || !zombieZone) return;
  // Entries are swapped in a copy of the list and the materials themselves are never edited, so
  // others that share them keep their look.
  std::vector<std::shared_ptr<engine::Material>> materials = brain->renderer->materials;
  auto wear = [&materials](const std::shared_ptr<ClothingItem>* cloth) {
    if (!cloth || !*cloth || !(*cloth)->texture) return;
    // Clothing type 0 goes to material 1, and so on; a type beyond the renderer's materials is
    // skipped.
    auto index = static_cast<std::size_t>((*cloth)->type) + 1;
    if (index < materials.size()) materials[index] = (*cloth)->texture;
  };
  wear(roundedRandomElement(zombieZone->tops));
  wear(roundedRandomElement(zombieZone->pants));
  if (!zombieZone->hats.empty() && Random::range(0.0f, 100.0f) < hatChance) {
    const auto* hat = roundedRandomElement(zombieZone->hats);
    auto& bones = brain->bodyParts;
    if (hat && *hat && (*hat)->hatGo && bones.size() > ZombieBrain::headIndex && bones[ZombieBrain::headIndex]) {
      engine::Object* worn = engine::instantiate(*(*hat)->hatGo);
      worn->setParent(bones[ZombieBrain::headIndex].get(), false);
      worn->setLocalPosition(Vec3::zero());
      worn->setLocalRotation(Quat::identity());
      worn->setLocalScale(worn->localScale() * hatScale);
    }
  }
  if (zombieZone->vest && zombieZone->vest->vestGo && brain->vestParent) {
    engine::Object* worn = engine::instantiate(*zombieZone->vest->vestGo);
    worn->setParent(brain->vestParent.get(), false);
    worn->setLocalPosition(Vec3::zero());
    worn->setLocalRotation(Quat::identity());
  }
  brain->renderer->materials = std::move(materials);
  if (auto* outfit = zombie.get<ZombieOutfit>()) outfit->apply();
}

std::shared_ptr<Item> ZombieSpawnZoneScritp::generateDropItem() const {
  if (!zombieZone || !zombieZone->lootDropType) return nullptr;
  const LootZone& table = *zombieZone->lootDropType;
  return table.copyFrom(table.rollRarity());
}

// Runs on a zombie's death and also drops entries whose zombie is already destroyed. The slot is
// not cleared here: it stays taken for as long as the body exists.
void ZombieSpawnZoneScritp::deleteZombie(engine::Object& zombie) {
  std::erase_if(subscriptions_, [&](auto& entry) {
    if (entry.first.get() != &zombie) return !entry.first;
    if (auto* brain = zombie.get<ZombieBrain>()) brain->onDeath.remove(entry.second);
    return true;
  });
  if (RegionManager::instance) RegionManager::instance->removeZombieFromPool(poolIndex, &zombie);
}
