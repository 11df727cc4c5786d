/*
 * Switches groups of objects on and off as players move over a flat x/z grid. On awake the grid is
 * built, then the world objects and the tagged zones are sorted into it. After that update() runs
 * a timed check that compares each region's nearness to the players with its visible flag and
 * switches those that changed. One region index, column + columns * row, addresses the regions,
 * their object lists and both sets of pools, and zone scripts receive it as poolIndex for use with
 * the add and remove calls.
 */
#include "game/world/regions/region_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/structure_script.h"
#include "game/common/scene_instance.h"
#include "game/world/loot/loot_zone_script.h"
#include "game/zombies/zombie_spawn_zone_scritp.h"

engine::Ref<RegionManager> RegionManager::instance;

namespace {

using ObjectList = RegionManager::ObjectList;

// A negative index is ignored, while one past the end grows the list: index 5 with 3 pools makes
// 6.
void addToPool(std::vector<ObjectList>& pools, int poolIndex, engine::Object* o) {
  if (poolIndex < 0) return;
  auto i = static_cast<std::size_t>(poolIndex);
  if (i >= pools.size()) pools.resize(i + 1);
  pools[i].push_back(o);
}

// Takes out the first match only and keeps the order of the rest; an object that is not in the
// pool is passed over without a message.
void removeFromPool(std::vector<ObjectList>& pools, int poolIndex, engine::Object* o) {
  if (poolIndex < 0 || static_cast<std::size_t>(poolIndex) >= pools.size()) {
    engine::Log::info("no list by this poolIndex exists");
    return;
  }
  ObjectList& pool = pools[static_cast<std::size_t>(poolIndex)];
  auto it = std::find_if(pool.begin(), pool.end(), [o](const engine::Ref<engine::Object>& e) { return e == o; });
  if (it != pool.end()) pool.erase(it);
}

void switchAll(const ObjectList& list, bool state) {
  for (const auto& entry : list) {
    // Each entry has its own try, so an exception from one object is logged and the rest of the
    // list is still switched.
    try {
      if (entry) entry->setActive(state);
    } catch (const std::exception& e) {
      engine::Log::exception(e);
    }
  }
}

}  // namespace

void RegionManager::awake() {
  claimInstance(instance, this);
  buildRegions();
}

int RegionManager::regionCount() const {
  return static_cast<int>(gridSize.x) * static_cast<int>(gridSize.y);
}

void RegionManager::buildRegions() {
  // Cut to 0 before the cast, since a negative count would become a huge size.
  auto count = static_cast<std::size_t>(std::max(regionCount(), 0));
  allZombiePools.assign(count, {});
  allItemPools.assign(count, {});
  tileSize = {(gridMax.x - gridMin.x) / gridSize.x, (gridMax.y - gridMin.y) / gridSize.y};
  allWorldElementsParents = {roads, trees, buildings, lootzones, zombieSpawns, vehicleSpawns};
  allWorldObjects.clear();
  // Only the direct children of the listed parents are collected; the parents themselves are never
  // switched through this list.
  for (const ObjectList& parents : allWorldElementsParents)
    for (const auto& parent : parents)
      if (parent)
        for (engine::Object* child : parent->children()) allWorldObjects.push_back(child);

  allRegions.clear();
  allRegions.reserve(count);
  allRegionsObjects.assign(count, {});
  int columns = static_cast<int>(gridSize.x);
  // Built column by column, stored at column + columns * row.
  std::vector<std::optional<WorldRegion>> slots(count);
  for (int x = 0; static_cast<float>(x) < gridSize.x; ++x)
    for (int y = 0; static_cast<float>(y) < gridSize.y; ++y) {
      // The extra half tile gives the centre. With gridMin 0, gridMax 100 and gridSize 4 on both
      // axes a tile is 25, so column 1, row 2 is centred at x 37.5, z 62.5 and stored at 1 + 4 * 2
      // = 9.
      Vec2 c{gridMin.x + (static_cast<float>(x) + 0.5f) * tileSize.x, gridMin.y + (static_cast<float>(y) + 0.5f) * tileSize.y};
      WorldRegion region({static_cast<float>(x), static_cast<float>(y)}, {c.x, yPos, c.y},
                         {c - tileSize * 0.5f, c + tileSize * 0.5f});
      // The mean of the two sides is never less than half the diagonal, so this radius reaches the
      // corners: 25 against about 17.7 for a 25 by 25 tile.
      region.radius = (tileSize.x + tileSize.y) * 0.5f;
      auto index = static_cast<std::size_t>(x + columns * y);
      if (index < count) slots[index] = region;
    }
  for (auto& slot : slots)
    if (slot) allRegions.push_back(*slot);
  sortWorldObjects();
}

// Needs the regions and their empty lists in place, so it runs last in the build. An object
// outside the grid or exactly on a border line enters no list and is not switched with any region.
void RegionManager::sortWorldObjects() {
  for (const auto& o : allWorldObjects) {
    int region = o ? regionAt(o->position()) : -1;
    if (region >= 0) allRegionsObjects[static_cast<std::size_t>(region)].push_back(o);
  }
  claimZones<ZombieSpawnZoneScritp>("zombiezone", allZombiePools);
  claimZones<LootZoneScript>("lootzone", allItemPools);
}

// A tagged object without a Zone script is still pooled; a zone outside all regions is skipped and
// its script keeps the poolIndex it had.
template <class Zone>
void RegionManager::claimZones(const char* tag, std::vector<ObjectList>& pools) {
  for (engine::Object* zone : runtime().findAllWithTag(tag)) {
    int region = regionAt(zone->position());
    if (region < 0) continue;
    pools[static_cast<std::size_t>(region)].push_back(zone);
    if (auto* script = zone->get<Zone>()) script->poolIndex = region;
  }
}

int RegionManager::regionAt(Vec3 position) const {
  // The grid's cell and its neighbours, so a point that rounding puts in the next cell is still found;
  // regions do not overlap, so the first that holds it is the only one.
  int columns = static_cast<int>(gridSize.x), rows = static_cast<int>(gridSize.y);
  if (allRegions.size() == static_cast<std::size_t>(std::max(columns * rows, 0)) && tileSize.x > 0 && tileSize.y > 0) {
    float fx = std::floor((position.x - gridMin.x) / tileSize.x), fy = std::floor((position.z - gridMin.y) / tileSize.y);
    // The negated form also turns away NaN, and it stands before the casts because converting an
    // out-of-range float to int is undefined. One cell beyond each edge is let through for points
    // that rounding pushed out.
    if (!(fx >= -1 && fx <= static_cast<float>(columns) && fy >= -1 && fy <= static_cast<float>(rows))) return -1;
    int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
    for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, rows - 1); ++y)
      for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, columns - 1); ++x)
        if (allRegions[static_cast<std::size_t>(x + columns * y)].contains(position)) return x + columns * y;
    return -1;
  }
  // Plain scan for when the number of regions does not match the grid or a tile side is not
  // positive.
  for (std::size_t i = 0; i < allRegions.size(); ++i)
    if (allRegions[i].contains(position)) return static_cast<int>(i);
  return -1;
}

// The distance is three-dimensional, so height relative to yPos counts. With radius 25 and
// playerRadius 50, a player 74 away keeps the region awake and one exactly 75 away does not.
bool RegionManager::wakes(const WorldRegion& region, Vec3 player) const {
  return Vec3::distance(player, region.position) < region.radius + playerRadius;
}

std::vector<int> RegionManager::regionsAround(Vec3 player) const {
  std::vector<int> around;
  for (std::size_t i = 0; i < allRegions.size(); ++i)
    if (wakes(allRegions[i], player)) around.push_back(static_cast<int>(i));
  return around;
}

void RegionManager::addPlayer(engine::Object& player) {
  if (std::find(players.begin(), players.end(), &player) == players.end()) players.push_back(&player);
}

void RegionManager::removePlayer(const engine::Object& player) {
  std::erase_if(players, [&](const engine::Ref<engine::Object>& p) { return p.get() == &player; });
}

void RegionManager::update() {
  // Destroyed players are dropped first. With nobody left the regions keep their last state and
  // the timer stands still.
  std::erase_if(players, [](const engine::Ref<engine::Object>& p) { return !p; });
  if (players.empty()) return;
  regionCheckTimer += engine::Time::deltaTime();
  if (regionCheckTimer < regionCheckInterval) return;
  regionCheckTimer = 0;
  checkPlayerRegion();
}

void RegionManager::checkPlayerRegion() {
  if (allRegions.empty()) {
    engine::Log::error("all regions array is null");
    return;
  }
  for (std::size_t i = 0; i < allRegions.size(); ++i) {
    const WorldRegion& region = allRegions[i];
    bool near = std::any_of(players.begin(), players.end(), [&](const engine::Ref<engine::Object>& player) {
      return player && wakes(region, player->position());
    });
    // Only a change is acted on. Regions start out visible, so the first check is what puts the
    // distant ones to sleep.
    if (near != region.visible) setRegionActive(static_cast<int>(i), near);
  }
}

void RegionManager::setRegionActive(int regionIndex, bool state) {
  auto i = static_cast<std::size_t>(regionIndex);
  if (regionIndex < 0 || i >= allRegions.size()) return;
  switchAll(allRegionsObjects[i], state);
  allRegions[i].visible = state;
  if (i < allItemPools.size()) switchAll(allItemPools[i], state);
  if (i < allZombiePools.size()) switchAll(allZombiePools[i], state);
  showStructures(i, state);
}

// What players built is in no region's list, but it sleeps with its region out of sight: only the
// renderers go, so beds, doors, storage and their shapes keep working wherever they stand.
void RegionManager::showStructures(std::size_t region, bool shown) {
  // Structures are searched for afresh at each switch, so newly built ones are included without
  // any registration.
  for (structureScript* s : runtime().findAll<structureScript>())
    if (allRegions[region].contains(s->object().position()))
      for (engine::MeshRenderer* r : s->object().getAllInChildren<engine::MeshRenderer>()) r->setEnabled(shown);
}

void RegionManager::addZombieToPool(int poolIndex, engine::Object* zombieObject) {
  addToPool(allZombiePools, poolIndex, zombieObject);
}

void RegionManager::removeZombieFromPool(int poolIndex, engine::Object* zombieObject) {
  removeFromPool(allZombiePools, poolIndex, zombieObject);
}

void RegionManager::addItemToPool(int poolIndex, engine::Object* itemObject) { addToPool(allItemPools, poolIndex, itemObject); }

void RegionManager::removeItemFromPool(int poolIndex, engine::Object* itemObject) {
  removeFromPool(allItemPools, poolIndex, itemObject);
}
