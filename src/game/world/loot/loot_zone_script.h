#pragma once
#include <memory>
#include <vector>

#include "common/event.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/world/loot/loot_zone.h"

class ItemScript;

// An invisible box that lays a grid of candidate points and keeps items from its loot table lying
// on them, refilling empty points every few minutes of active time.
class LootZoneScript : public engine::Behaviour {
 public:
  static constexpr float refillMinutes = 5;

  std::shared_ptr<LootZone> zoneType;
  float lootChance = 50;
  float lootDensity = 0.5f;
  float respawnTimeIntervat = refillMinutes;
  float respawnTimer = 0;
  std::vector<engine::Ref<engine::Object>> spawnedItems;
  int spawnedItemsCount = 0;
  int targetItemsCount = 1;
  int spawnItemsCount = 0;
  int poolIndex = 0;
  Vec3 corner1;
  Vec3 corner2;
  float yPos = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("zoneType", &LootZoneScript::zoneType)
        .field("lootChance", &LootZoneScript::lootChance).atLeast(0)
        .field("lootDensity", &LootZoneScript::lootDensity)
        .field("respawnTimeIntervat", &LootZoneScript::respawnTimeIntervat)
        .field("poolIndex", &LootZoneScript::poolIndex);
  }

  void awake() override;
  void start() override;
  void update() override;

  void spawnLoot();
  void respawnLoot();
  void itemWasPickedUp(ItemScript& item);

 private:
  void generateItemFromList(const CatalogueList<Item>& list, Vec3 position);
  float fillChance() const;
  std::vector<Event<ItemScript&>::Id> subscriptions_;  // by slot
};
