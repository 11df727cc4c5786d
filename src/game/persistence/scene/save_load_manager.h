#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "game/persistence/save_data.h"
#include "game/persistence/save_result.h"
#include "game/persistence/scene/autosave.h"
#include "game/persistence/scene/item_records.h"
#include "game/persistence/scene/structure_records.h"
#include "game/persistence/scene/vehicle_records.h"
#include "game/world/effect_manager.h"

class Item;

// Turns SaveData::current() into the running game scene over the first frames, holds the record
// keepers that keep it in step while the world is in play, and writes it to the world's file on
// pause, resume, every few minutes and when the scene ends.
class SaveLoadManager : public engine::Behaviour {
 public:
  static constexpr const char* itemsFolder = "Items";
  static constexpr float prewarmSeconds = 2;
  // Shares of the loading bar reached once the scene is made, and when the player placement starts.
  static constexpr float sceneShare = 0.3f;
  static constexpr float placingShare = 0.9f;

  std::vector<std::shared_ptr<Item>> AllItems;
  ItemRecords items{AllItems};
  StructureRecords structures{items};
  VehicleRecords vehicles;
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
  // True while a world's loading screen is shown, from the frame its scene starts loading.
  static bool loading();

  // Writes the record to the world's file; a failure's reason is logged too.
  SaveResult updateSave();
  // Closing the desktop game is what pausing is on a phone: the world of the scene in play is saved
  // while everything still exists, and the end of the scene that follows writes no more. Succeeds when
  // no world is in play.
  static SaveResult saveForQuit();
  void loadGame();

 private:
  float prewarmStart = -1;
  // When the scene ends the environment may be torn down before this manager; the last save then
  // uses the hour it showed last.
  float hourSeen = 0;
  Autosave autosave_;
  // The last save went with the quit; the end of the scene that follows does not write again.
  bool savedForQuit_ = false;
  // The item catalogue could not be read: the scene cannot run, and the file keeps what it holds.
  bool broken_ = false;

  void completeRecord(SaveData& record);
  void loadTime();
  engine::Routine prewarmEffects();
  void placePlayerAndItems();
  void initializePlayer();
  void restoreCarriedItems();
  void loadGraphicTier();
};
