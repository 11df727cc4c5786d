#include "game/persistence/scene/save_load_manager.h"
#include "game/common/scene_instance.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/app/preferences.h"
#include "engine/assets/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scene_manager.h"
#include "game/inventory/clothing_manager.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/items/clothing_item.h"
#include "game/items/firearm_item.h"
#include "game/items/item.h"
#include "game/persistence/scene/world_lock.h"
#include "game/persistence/serialization_manager.h"
#include "game/player/player_controller.h"
#include "game/player/spawn_handler.h"
#include "game/world/effect_manager.h"
#include "game/world/envoirnment_controller.h"
#include "game/vehicles/vehicle_manager.h"
#include "game/vehicles/vehicle_script.h"
#include "game/vehicles/vehicle_spawn_point.h"

engine::Ref<SaveLoadManager> SaveLoadManager::instance;

namespace {

struct GraphicTier {
  bool postProcessing;
  float detailObjectDensity, detailObjectDistance;
  float wavingGrassSpeed, wavingGrassStrength, wavingGrassAmount;
};

// Indexed by the tier the settings screen stores: low, medium, high.
const std::array<GraphicTier, 3> graphicTiers{{
    {false, 0.01f, 30, 0, 0, 0},
    {false, 0.5f, 60, 0.4f, 0.2f, 0.2f},
    {true, 1, 90, 0.4f, 0.2f, 0.2f},
}};

bool neverPlaced(Vec3 position) { return (position - Vec3{-999, -999, -999}).sqrMagnitude() < 1e-10f; }

// Writes go to existing entries only; a list saved shorter than the game needs is padded with empty entries.
void ensureLength(ItemList& list, std::size_t length) {
  if (list.size() < length) list.resize(length);
}

// A scene played without entering a world (--scene Range) has no world to keep: its record has no name.
bool playsAWorld(const SaveData& record) { return !record.saveName.empty(); }

bool handIsEmpty() { return !playerController::instance->equippedItem; }

void requireItem(const std::shared_ptr<Item>& item) {
  if (!item) throw std::invalid_argument("no item to record");
}

}  // namespace

void SaveLoadManager::awake() {
  claimInstance(instance, this);
  hourSeen = SaveData::current()->timeOfDay;
  autosaveSeconds_ = engine::Preferences::getFloat(autosavePrefName, defaultAutosaveMinutes) * 60;
  try {
    AllItems = engine::AssetCatalogue::get().all<Item>(itemsFolder);
  } catch (const engine::DataError& e) {
    broken_ = true;
    engine::SceneManager::get().fail(e.what());
    return;
  }
  completeRecord(*SaveData::current());
}

void SaveLoadManager::completeRecord(SaveData& record) {
  if (!record.inventoryItems) record.inventoryItems.emplace();
  if (!record.hotbarItems) record.hotbarItems.emplace(hotbarSize);
  if (!record.equipment) record.equipment.emplace(equipmentSize);
  if (!record.builtStructures) record.builtStructures.emplace();
  if (!record.allVehicles) record.allVehicles.emplace();
  if (!record.allVehicleSpawns) record.allVehicleSpawns.emplace();
}

void SaveLoadManager::start() { loadGame(); }

void SaveLoadManager::loadGame() {
  loadTime();
  loadStructures();
  loadVehicles();
  startRoutine(prewarmEffects());
}

void SaveLoadManager::loadTime() {
  if (EnvoirnmentController::instance) EnvoirnmentController::instance->setTime(SaveData::current()->timeOfDay);
}

engine::Routine SaveLoadManager::prewarmEffects() {
  prewarmStart = engine::Time::time();
  co_await engine::waitSeconds(prewarmSeconds);
  if (effectMng) effectMng->destoryAllEffects();
  isWaitingForPrewarm = false;
}

void SaveLoadManager::update() {
  if (broken_) return;
  // Without a spawn handler no player can be placed, and no carried items restored.
  if (SpawnHandler::instance) placePlayerAndItems();
  if (loadedItemsLastFrame) {
    loadedItemsLastFrame = false;
    loadGraphicTier();
  }
  if (hasFinishedLoading && engine::NavMesh::bakeProgress() >= 1) {  // the first visit's bake is done
    if (loadingScreen) loadingScreen->setEnabled(false);
    hasFinishedLoading = false;
  }
  autosave();
}

void SaveLoadManager::autosave() {
  if (autosaveSeconds_ <= 0 || !playsAWorld(*SaveData::current())) return;
  sinceSave_ += engine::Time::deltaTime();
  if (sinceSave_ < autosaveSeconds_) return;
  if (updateSave()) engine::Log::info("Saved the world " + SerializationManager::printableName(SaveData::current()->saveName));
}

void SaveLoadManager::lateUpdate() {
  if (EnvoirnmentController::instance) hourSeen = EnvoirnmentController::instance->time;
}

void SaveLoadManager::placePlayerAndItems() {
  if (!isWaitingForPrewarm) {
    initializePlayer();
    isWaitingToLoadSeconPhase = true;
    isWaitingForPrewarm = true;
    if (!SpawnHandler::instance->isSpawningPlayer) {
      isWaitingToLoadSeconPhase = false;
      loadInventoryItems();
    }
  } else if (isWaitingToLoadSeconPhase && !SpawnHandler::instance->isSpawningPlayer) {
    isWaitingToLoadSeconPhase = false;
    loadInventoryItems();
  }
}

float SaveLoadManager::loadingProgress() const {
  if (!loadingScreen || !loadingScreen->enabled()) return 1;
  if (isWaitingToLoadSeconPhase) return placingShare;
  if (prewarmStart < 0) return 0;
  float warmed = std::clamp((engine::Time::time() - prewarmStart) / prewarmSeconds, 0.0f, 1.0f);
  return warmed * placingShare;
}

void SaveLoadManager::initializePlayer() {
  const SaveData& record = *SaveData::current();
  SpawnHandler& spawner = *SpawnHandler::instance;
  if (record.health <= 0) {
    spawner.KillPlayer();
    spawner.chooseResetPlayer();
  } else if (neverPlaced(record.playerPosition)) {
    spawner.respawnPlayerRandomly();
  } else {
    spawner.respawnPlayerAtPosition(record.playerPosition, record.playerRotation);
  }
}

void SaveLoadManager::loadGraphicTier() {
  int tier = effectMng ? engine::Preferences::getInt(effectMng->gfxTierPrefName, 0) : -1;
  if (tier >= 0 && tier < static_cast<int>(graphicTiers.size())) {
    const GraphicTier& row = graphicTiers[static_cast<std::size_t>(tier)];
    effectMng->switchPostProcessing(row.postProcessing);
    effectMng->applyRenderTier(tier);
    if (engine::Terrain* terrain = effectMng->terrain.get()) {
      terrain->detailObjectDensity = row.detailObjectDensity;
      terrain->detailObjectDistance = row.detailObjectDistance;
      terrain->wavingGrassSpeed = row.wavingGrassSpeed;
      terrain->wavingGrassStrength = row.wavingGrassStrength;
      terrain->wavingGrassAmount = row.wavingGrassAmount;
    }
  }
  hasFinishedLoading = true;
}

void SaveLoadManager::onApplicationPause(bool) { updateSave(); }

void SaveLoadManager::onApplicationQuit() {
  updateSave();
  savedForQuit_ = true;
}

void SaveLoadManager::onDestroy() {
  if (savedForQuit_) return;  // the game ends holding its world
  updateSave();
  WorldLock::release();
}

bool SaveLoadManager::updateSave() {
  if (broken_) return true;
  sinceSave_ = 0;
  SaveData& record = *SaveData::current();
  if (!playsAWorld(record)) return true;
  if (playerController::instance) {
    const playerController& hero = *playerController::instance;
    const engine::Object& player = hero.object();
    // A driver is saved where getting out would put them: entering again at the seat's spot is the roof.
    record.playerPosition = hero.isDriving ? hero.leavingPosition() : player.position();
    record.playerRotation = player.eulerAngles();
  }
  record.timeOfDay = EnvoirnmentController::instance ? EnvoirnmentController::instance->time : hourSeen;
  try {
    saveError_ = SerializationManager::save(record.saveName, record) ? "" : "its name cannot be a file name";
  } catch (const std::exception& e) {
    saveError_ = SerializationManager::printable(e.what());
  }
  if (!saveError_.empty())
    engine::Log::error("The world " + SerializationManager::printableName(record.saveName) + " cannot be saved: " + saveError_);
  return saveError_.empty();
}

void SaveLoadManager::resetPlayerData() {
  SaveData& record = *SaveData::current();
  record.inventoryItems.emplace();
  record.hotbarItems.emplace(hotbarSize);
  record.equipment.emplace(equipmentSize);
}

// ---- item records ----

bool SaveLoadManager::compareTypes(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const {
  return item && data && data->type == item->className() && data->title == item->title;
}

bool SaveLoadManager::compareItems(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const {
  return compareTypes(item, data) && item->data && item->data->id == data->id;
}

std::shared_ptr<Item> SaveLoadManager::createItemFromData(const std::shared_ptr<Item>& item,
                                                          const std::shared_ptr<itemData>& _itemData) const {
  if (!item || !_itemData) return nullptr;
  std::shared_ptr<Item> copy = item->copyItem();
  copy->loadData(_itemData);
  return copy;
}

std::shared_ptr<Item> SaveLoadManager::createItemFromDataOnly(const std::shared_ptr<itemData>& _itemData) const {
  if (!_itemData) return nullptr;
  for (const auto& catalogueItem : AllItems)
    if (compareTypes(catalogueItem, _itemData)) return createItemFromData(catalogueItem, _itemData);
  return nullptr;
}

void SaveLoadManager::fixedEquipItem(const std::shared_ptr<Item>& itemToEquip) {
  try {
    if (std::dynamic_pointer_cast<FirearmItem>(itemToEquip)) itemToEquip->equip(*playerController::instance);
    else playerController::instance->EquipItem(itemToEquip);
  } catch (const std::exception&) {
    // The item stays where it was restored; the hand stays empty.
  }
}

void SaveLoadManager::loadInventoryItems() {
  SaveData& record = *SaveData::current();
  loadEquipment(record);
  loadBackpack(record);
  loadHotbar(record);
  loadedItemsLastFrame = true;
}

void SaveLoadManager::loadEquipment(SaveData& record) {
  if (!record.equipment) return;
  // Every equip records the whole worn set, which would blank the slots not restored yet: work from the saved list.
  const ItemList saved = *record.equipment;
  std::size_t slots = std::min(saved.size(), equipmentSize);
  for (std::size_t i = 0; i < slots; ++i) {
    const auto& slotRecord = saved[i];
    if (!slotRecord) continue;
    // Every matching catalogue item is worn, not only the first.
    for (const auto& catalogueItem : AllItems) {
      if (!compareTypes(catalogueItem, slotRecord)) continue;
      try {
        if (auto clothing = std::dynamic_pointer_cast<ClothingItem>(createItemFromData(catalogueItem, slotRecord)))
          clothingManager::instance->equip(clothing);
      } catch (const std::exception&) {
        // The next catalogue item may still match.
      }
    }
  }
  // Records that gave nothing to wear (no catalogue match) stay in the record.
  ItemList& now = *record.equipment;
  for (std::size_t i = 0; i < slots; ++i) {
    const auto& slotRecord = saved[i];
    if (!slotRecord || std::find(now.begin(), now.end(), slotRecord) != now.end()) continue;
    ensureLength(now, i + 1);
    if (!now[i]) now[i] = slotRecord;
  }
}

void SaveLoadManager::loadBackpack(SaveData& record) {
  if (!record.inventoryItems) return;
  const ItemList saved = *record.inventoryItems;
  for (const auto& itemRecord : saved) {
    try {
      for (const auto& catalogueItem : AllItems) {
        if (!compareTypes(catalogueItem, itemRecord)) continue;
        std::shared_ptr<Item> it = createItemFromData(catalogueItem, itemRecord);
        // A record the backpack has no room for gives no item, not even in the hand.
        if (Inventory::instance->addItemNoSave(it)) equipIfSavedHandItem(it, record);
        break;
      }
    } catch (const std::exception&) {
      // This record gives no item; the next one follows.
    }
  }
}

void SaveLoadManager::loadHotbar(SaveData& record) {
  if (!record.hotbarItems) return;
  const ItemList saved = *record.hotbarItems;
  std::size_t positions = std::min(saved.size(), hotbarSize);
  for (const auto& catalogueItem : AllItems) {
    for (std::size_t position = 0; position < positions; ++position) {
      const auto& slotRecord = saved[position];
      try {
        if (!slotRecord || !compareTypes(catalogueItem, slotRecord)) continue;
        std::shared_ptr<Item> it = createItemFromData(catalogueItem, slotRecord);
        HandsManager::instance->loadToSlot(it, static_cast<int>(position));
        equipIfSavedHandItem(it, record);
      } catch (const std::exception&) {
        // Next position.
      }
    }
  }
}

void SaveLoadManager::equipIfSavedHandItem(const std::shared_ptr<Item>& it, const SaveData& record) {
  if (record.equippedItem && handIsEmpty() && compareItems(it, record.equippedItem)) fixedEquipItem(it);
}

void SaveLoadManager::addInventoryItem(const std::shared_ptr<Item>& item) {
  try {
    auto& list = SaveData::current()->inventoryItems;
    if (!item || !item->data) return;
    if (!list) list.emplace();
    if (std::find(list->begin(), list->end(), item->data) == list->end()) list->push_back(item->data);
  } catch (const std::exception&) {
    // Recording never stops the pickup.
  }
}

void SaveLoadManager::removeInventoryItem(const std::shared_ptr<Item>& item) {
  try {
    if (!item) throw std::invalid_argument("no item to remove");
    auto& list = SaveData::current()->inventoryItems;
    if (!list) return;
    auto found = std::find(list->begin(), list->end(), item->data);
    if (found != list->end()) list->erase(found);
  } catch (const std::exception&) {
    engine::Log::error("Couldn't remove item!");
  }
}

void SaveLoadManager::addHotbarItem(const std::shared_ptr<Item>& item, int position) {
  requireItem(item);
  auto& list = SaveData::current()->hotbarItems;
  if (!list) list.emplace(hotbarSize);
  ensureLength(*list, static_cast<std::size_t>(position) + 1);
  list->at(static_cast<std::size_t>(position)) = item->data;
}

void SaveLoadManager::removeHotbarItem(int position) {
  auto& list = SaveData::current()->hotbarItems;
  if (!list) list.emplace(hotbarSize);
  ensureLength(*list, static_cast<std::size_t>(position) + 1);
  list->at(static_cast<std::size_t>(position)) = nullptr;
}

void SaveLoadManager::equipItem(const std::shared_ptr<Item>& item) {
  requireItem(item);
  SaveData::current()->equippedItem = item->data;
}

void SaveLoadManager::dequipItem() { SaveData::current()->equippedItem = nullptr; }

void SaveLoadManager::updateEquipment() {
  auto& list = SaveData::current()->equipment;
  if (!list) list.emplace(equipmentSize);
  const auto& worn = clothingManager::instance->WornEquipment;
  ensureLength(*list, worn.size());
  for (std::size_t i = 0; i < worn.size(); ++i) (*list)[i] = worn[i] ? worn[i]->data : nullptr;
}

void SaveLoadManager::loadVehicles() {
  try {
    if (vehicleManager::instance)
      for (const auto& record : *SaveData::current()->allVehicles) vehicleManager::instance->spawnVehicleFromData(record);
    for (vehicleSpawnPoint* point : runtime().findAll<vehicleSpawnPoint>()) point->initialize();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Vehicles not fully restored: ") + e.what());
  }
}

void SaveLoadManager::addVehicle(engine::Object* vehicle) {
  if (!vehicle) return;
  try {
    VehicleScript* script = vehicle->get<VehicleScript>();
    if (!script) {
      engine::Log::info("null Vscript");
      return;
    }
    script->generateData();
    if (!script->data) engine::Log::info("null data");
    auto& list = SaveData::current()->allVehicles;
    if (!list) {
      engine::Log::info("null list");
      return;
    }
    list->push_back(script->data);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("A vehicle went unrecorded: ") + e.what());
  }
}

void SaveLoadManager::removeVehicle(const std::shared_ptr<VehicleData>& data) {
  if (!data) return;
  auto& list = SaveData::current()->allVehicles;
  if (list) std::erase(*list, data);
}
