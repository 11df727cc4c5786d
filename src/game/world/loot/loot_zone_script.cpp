/*
 * Fills a box with pickups laid out on a grid, where a grid point's place in the walk is its slot
 * number. awake measures the box and the target count, start sizes the slot vectors and makes the
 * first pass, and update repeats the pass on a timer. respawnLoot walks the points and
 * generateItemFromList fills the current slot, using spawnItemsCount as the shared index. A pickup
 * reports back through itemWasPickedUp, which lowers the live count that fillChance reads.
 */
#include "game/world/loot/loot_zone_script.h"

#include <cmath>
#include <sstream>

#include "common/mathf.h"
#include "common/random.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/items/pickups/item_script.h"
#include "game/world/regions/region_manager.h"
#include "game/world/zone_box.h"

namespace {

}  // namespace

void LootZoneScript::awake() {
  ZoneBox box = zoneBox(object());
  corner1 = box.corner1;
  corner2 = box.corner2;
  yPos = box.top;
  spawnedItemsCount = 0;
  Vec3 s = object().localScale();
  // The share of grid points expected to hold an item, lootChance being a percentage: 50 with
  // density 0.5 on a 20 by 20 box gives 50 * 0.25 * 400 * 0.01 = 50. The minimum of 1 keeps
  // fillChance from dividing by a count of zero.
  targetItemsCount = std::max(1, mathf::roundHalfEven(lootChance * lootDensity * lootDensity * std::abs(s.x * s.z) * 0.01f));
}

void LootZoneScript::start() {
  if (auto* box = get<engine::MeshRenderer>()) box->setEnabled(false);
  respawnTimeIntervat = refillMinutes;
  spawnLoot();
}

void LootZoneScript::update() {
  respawnTimer += engine::Time::deltaTime();
  float interval = respawnTimeIntervat * 60;
  if (respawnTimer < interval) return;
  std::ostringstream line;
  line << interval << " " << respawnTimer;
  engine::Log::info(line.str());
  respawnTimer = 0;
  respawnLoot();
}

void LootZoneScript::spawnLoot() {
  Vec3 s = object().localScale();
  // One slot per point: 20 by 20 at density 0.5 gives 10 * 10 = 100. Both vectors are indexed by
  // slot and must keep the same length.
  int slots = std::abs(mathf::roundHalfEven(s.x * lootDensity) * mathf::roundHalfEven(s.z * lootDensity));
  spawnedItems.assign(static_cast<std::size_t>(slots), nullptr);
  subscriptions_.assign(static_cast<std::size_t>(slots), 0);
  respawnLoot();
}

float LootZoneScript::fillChance() const {
  if (spawnedItemsCount < targetItemsCount) return lootChance;
  // Over the target, the chance falls steeply and soon to nothing.
  float q = static_cast<float>(targetItemsCount / spawnedItemsCount);
  float chance = lootChance * std::pow(q, 5.0f);
  return chance < lootChance * 0.5f ? 0 : chance;
}

void LootZoneScript::respawnLoot() {
  spawnItemsCount = 0;
  // A density of zero or less, or NaN, ends here; a negative step would keep the loops below from
  // reaching their far corner.
  if (!(lootDensity > 0)) return;
  float step = 1 / lootDensity;
  for (int i = 1; corner1.x + static_cast<float>(i) * step < corner2.x; ++i) {
    float x = corner1.x + static_cast<float>(i) * step;
    for (int k = 1; corner1.z + static_cast<float>(k) * step < corner2.z; ++k) {
      float z = corner1.z + static_cast<float>(k) * step;
      float offsetX = Random::range(-1.0f, 1.0f), offsetZ = Random::range(-1.0f, 1.0f);
      auto slot = static_cast<std::size_t>(spawnItemsCount);
      // Slots were counted from the scale but the walk follows the corners, hence the bounds test.
      // A slot still holding its item is skipped without a roll, and zoneType is checked here
      // because generateItemFromList uses it unchecked.
      if (slot < spawnedItems.size() && !spawnedItems[slot] && zoneType &&
          percentChance(fillChance()))
        generateItemFromList(zoneType->rollRarity(), {x + offsetX, yPos, z + offsetZ});
      // Advances for filled, skipped and failed points alike, so a point keeps the same slot on
      // each pass.
      ++spawnItemsCount;
    }
  }
}

void LootZoneScript::generateItemFromList(const CatalogueList<Item>& list, Vec3 position) {
  std::shared_ptr<Item> item = zoneType->copyFrom(list);
  // An empty list yields no item, and the slot stays open for a later pass.
  if (!item) return;
  ++spawnedItemsCount;
  engine::Object* pickup = item->generateInteract(position);
  auto slot = static_cast<std::size_t>(spawnItemsCount);
  spawnedItems[slot] = pickup;
  if (auto* script = pickup ? pickup->get<ItemScript>() : nullptr)
    subscriptions_[slot] = script->onItemPickedUp.add(lifetime(), [this](ItemScript& s) { itemWasPickedUp(s); });
  if (!RegionManager::instance) {
    engine::Log::info("reg mng null");
    return;
  }
  if (!pickup) {
    engine::Log::info("itm null");
    return;
  }
  RegionManager::instance->addItemToPool(poolIndex, pickup);
}

void LootZoneScript::itemWasPickedUp(ItemScript& item) {
  --spawnedItemsCount;
  // The subscription is found through the slot holding this object. The slot is not cleared here;
  // respawnLoot refills it once its reference tests as empty.
  for (std::size_t i = 0; i < spawnedItems.size(); ++i)
    if (spawnedItems[i] == &item.object()) item.onItemPickedUp.remove(subscriptions_[i]);
  if (RegionManager::instance) RegionManager::instance->removeItemFromPool(poolIndex, &item.object());
}
