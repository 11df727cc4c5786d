#pragma once
#include <array>
#include <vector>

#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/world/regions/world_region.h"

// Cuts the world into a grid of regions, sorts the authored world objects into them, keeps per region
// a pool of zombie zones with their zombies and of loot zones with their items, and at an interval
// wakes the regions near any player and puts the others to sleep.
class RegionManager : public engine::Behaviour {
 public:
  using ObjectList = std::vector<engine::Ref<engine::Object>>;

  std::array<ObjectList, 6> allWorldElementsParents;
  ObjectList allWorldObjects;
  ObjectList roads, trees, buildings, lootzones, zombieSpawns, vehicleSpawns;
  float playerRadius = 50;
  // The players in the world (one in single player, one per client on the server): handed over as each
  // spawns, taken back as each dies or leaves. A player that is destroyed drops out by itself.
  std::vector<engine::Ref<engine::Object>> players;
  float regionCheckInterval = 1;
  Vec2 gridSize{1, 1};
  Vec2 gridMin;
  Vec2 gridMax{100, 100};
  float yPos = 0;
  std::vector<WorldRegion> allRegions;
  std::vector<ObjectList> allRegionsObjects;
  std::vector<ObjectList> allZombiePools;
  std::vector<ObjectList> allItemPools;
  float regionCheckTimer = 0;
  Vec2 tileSize;
  static engine::Ref<RegionManager> instance;

  template <class R>
  static void reflect(R& r) {
    r.field("roads", &RegionManager::roads)
        .field("trees", &RegionManager::trees)
        .field("buildings", &RegionManager::buildings)
        .field("lootzones", &RegionManager::lootzones)
        .field("zombieSpawns", &RegionManager::zombieSpawns)
        .field("vehicleSpawns", &RegionManager::vehicleSpawns)
        .field("playerRadius", &RegionManager::playerRadius)
        .field("regionCheckInterval", &RegionManager::regionCheckInterval)
        .field("gridSize", &RegionManager::gridSize)
        .field("gridMin", &RegionManager::gridMin)
        .field("gridMax", &RegionManager::gridMax)
        .field("yPos", &RegionManager::yPos);
  }

  void awake() override;
  void update() override;

  void addZombieToPool(int poolIndex, engine::Object* zombieObject);
  void removeZombieFromPool(int poolIndex, engine::Object* zombieObject);
  void addItemToPool(int poolIndex, engine::Object* itemObject);
  void removeItemFromPool(int poolIndex, engine::Object* itemObject);

  void addPlayer(engine::Object& player);
  void removePlayer(const engine::Object& player);
  void checkPlayerRegion();
  void setRegionActive(int regionIndex, bool state);
  // Index of the first region strictly containing the point, or -1.
  int regionAt(Vec3 position) const;
  // Whether a player at `player` keeps `region` awake, and the regions it keeps awake.
  bool wakes(const WorldRegion& region, Vec3 player) const;
  std::vector<int> regionsAround(Vec3 player) const;
  int regionCount() const;

 private:
  void buildRegions();
  void sortWorldObjects();
  void showStructures(std::size_t region, bool shown);
  template <class Zone>
  void claimZones(const char* tag, std::vector<ObjectList>& pools);
};
