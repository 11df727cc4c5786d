#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/event.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/zombies/zombie_spawn_zone.h"

class Item;

// An invisible box that fills a grid of candidate points with dressed zombies, each carrying one loot
// item, and refills empty points every few minutes of active time with a chance that falls steeply
// once the zone holds more than its share.
class ZombieSpawnZoneScritp : public engine::Behaviour {
 public:
  static constexpr float refillMinutes = 5;
  static constexpr float hatChance = 30;
  static constexpr float hatScale = 1.2f;

  std::shared_ptr<ZombieSpawnZone> zombieZone;
  float lootChance = 50;
  float zombieDensity = 1;
  float zombieSpawnChance = 50;
  engine::Ref<engine::Object> zombieTemplate;
  float newSpawnChance = 0;
  std::vector<engine::Ref<engine::Object>> spawnedZombiesSlots;
  int MaxSpawnZombiesCount = 0;
  int currentZombieCount = 0;
  int spawnedZombiesCount = 0;
  Vec3 corner1;
  Vec3 corner2;
  float yPos = 0;
  float respawnTimeInterval = refillMinutes;
  float respawnTimer = 0;
  int poolIndex = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("zombieZone", &ZombieSpawnZoneScritp::zombieZone)
        .field("lootChance", &ZombieSpawnZoneScritp::lootChance).atLeast(0)
        .field("zombieDensity", &ZombieSpawnZoneScritp::zombieDensity)
        .field("zombieSpawnChance", &ZombieSpawnZoneScritp::zombieSpawnChance).atLeast(0)
        .field("zombieTemplate", &ZombieSpawnZoneScritp::zombieTemplate)
        .field("respawnTimeInterval", &ZombieSpawnZoneScritp::respawnTimeInterval)
        .field("poolIndex", &ZombieSpawnZoneScritp::poolIndex);
  }

  void awake() override;
  void start() override;
  void update() override;

  void spawnZombies();
  void respawnZombies();
  void deleteZombie(engine::Object& zombie);
  // No solid shape within a metre either way along x and z at the point.
  static bool checkPosition(Vec3 p);

 private:
  // Calls `visit` for every candidate point, columns outermost, until it returns false.
  void eachCandidate(const std::function<bool(float x, float z)>& visit) const;
  void spawnWhenTheMeshIsReady();
  bool spawnZombie(Vec3 p, int slot);
  // The template of the next zombie: one of the table's kinds, or the zone's own.
  const engine::Object* chooseKind() const;
  void dress(engine::Object& zombie) const;
  std::shared_ptr<Item> generateDropItem() const;
  float refillChance(bool& undefined) const;

  std::vector<std::pair<engine::Ref<engine::Object>, Event<engine::Object&>::Id>> subscriptions_;
  bool waitingForMesh_ = false;
};
