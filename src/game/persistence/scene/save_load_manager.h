#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "game/persistence/save_data.h"
#include "game/persistence/save_result.h"
#include "game/world/effect_manager.h"

class Item;
class BuildItem;

// Turns SaveData::current() into the running game scene over the first frames, keeps the record in
// step with the player's items while the world is in play, and writes it to the world's file on
// pause, resume and when the scene ends.
class SaveLoadManager : public engine::Behaviour {
 public:
  static constexpr const char* itemsFolder = "Items";
  static constexpr float prewarmSeconds = 2;
  static constexpr std::size_t hotbarSize = 2;
  static constexpr std::size_t equipmentSize = 5;
  // Share of the loading bar reached when the player placement starts.
  static constexpr float placingShare = 0.9f;
  // Minutes of play between two saves of the world, so a crash loses no more; 0 or less: none.
  static constexpr const char* autosavePrefName = "autosaveMinutes";
  static constexpr float defaultAutosaveMinutes = 5;

  std::vector<std::shared_ptr<Item>> AllItems;
  engine::Ref<effectManager> effectMng;
  static engine::Ref<SaveLoadManager> instance;
  engine::Ref<engine::ui::Canvas> loadingScreen;
  bool isWaitingToLoadSeconPhase = false;
  bool isWaitingForPrewarm = true;
  bool loadedItemsLastFrame = false;
  bool hasFinishedLoading = false;

  template <class R>
  static void reflect(R& r) {
    r.field("effectMng", &SaveLoadManager::effectMng).field("loadingScreen", &SaveLoadManager::loadingScreen);
  }

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;

  // How far the restoration has come, 0 to 1, for the loading screen.
  float loadingProgress() const;

  // Writes the record to the world's file; a failure's reason is logged too.
  SaveResult updateSave();
  // Closing the desktop game is what pausing is on a phone: the world of the scene in play is saved
  // while everything still exists, and the end of the scene that follows writes no more. Succeeds when
  // no world is in play.
  static SaveResult saveForQuit();
  void resetPlayerData();
  void loadGame();

  // Item records.
  bool compareTypes(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const;
  bool compareItems(const std::shared_ptr<Item>& item, const std::shared_ptr<itemData>& data) const;
  std::shared_ptr<Item> createItemFromData(const std::shared_ptr<Item>& item,
                                           const std::shared_ptr<itemData>& _itemData) const;
  std::shared_ptr<Item> createItemFromDataOnly(const std::shared_ptr<itemData>& _itemData) const;
  void fixedEquipItem(const std::shared_ptr<Item>& itemToEquip);
  void loadInventoryItems();
  void addInventoryItem(const std::shared_ptr<Item>& item);
  void removeInventoryItem(const std::shared_ptr<Item>& item);
  void addHotbarItem(const std::shared_ptr<Item>& item, int position);
  void removeHotbarItem(int position);
  void equipItem(const std::shared_ptr<Item>& item);
  void dequipItem();
  void updateEquipment();

  // Structure records (save_load_structures.cpp).
  std::shared_ptr<StructureData> addStructure(const std::shared_ptr<BuildItem>& item, engine::Object* go);
  void removeStructure(const std::shared_ptr<StructureData>& data);
  void loadStructures();

  // Vehicle records.
  void loadVehicles();
  void addVehicle(engine::Object* vehicle);
  void removeVehicle(const std::shared_ptr<VehicleData>& data);

 private:
  float prewarmStart = -1;
  // When the scene ends the environment may be torn down before this manager; the last save then
  // uses the hour it showed last.
  float hourSeen = 0;
  float autosaveSeconds_ = 0;
  float sinceSave_ = 0;
  // The last save went with the quit; the end of the scene that follows does not write again.
  bool savedForQuit_ = false;
  // The item catalogue could not be read: the scene cannot run, and the file keeps what it holds.
  bool broken_ = false;

  void completeRecord(SaveData& record);
  void loadTime();
  engine::Routine prewarmEffects();
  void placePlayerAndItems();
  void initializePlayer();
  void loadGraphicTier();
  void autosave();
  void loadEquipment(SaveData& record);
  void loadBackpack(SaveData& record);
  void loadHotbar(SaveData& record);
  // Takes the restored copy into the hand when it is the saved hand item and the hand is empty.
  void equipIfSavedHandItem(const std::shared_ptr<Item>& it, const SaveData& record);
};
