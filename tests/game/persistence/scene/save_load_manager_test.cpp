/*
 * Drives a SaveLoadManager inside a small running world and checks how play reaches the save file.
 * Item operations change the shared record, and the manager writes that record on request, on
 * pause and resume, on a timer, at a quit or when its object goes away. The tests then look at the
 * record, the file on disk or the log. Where a write has to be proven, the file is deleted first,
 * so that its presence can be put down to the step just taken. Work the manager does per frame,
 * and its delayed destruction, show only after frames() has run.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "game/world/effect_manager.h"
#include "game/world/envoirnment_controller.h"
#include "game/world/register.h"
#include "game/persistence/scene/world_fixture.h"

namespace {

using testing_support::RecordWorld;

class SaveLoad : public RecordWorld {
 protected:
  // The manager comes from the base fixture; this constructor hands it the effect manager and the
  // loading screen that the graphics test reads back. The effect manager in turn needs its volume
  // and terrain, which are its outputs in that test.
  SaveLoad() {
    registerWorldTypes();
    engine::Preferences::reload();
    engine::Object* managers = runtime->create("Managers");
    effects = managers->add<effectManager>();
    effects->ppVolume = runtime->create("PostProcessing")->add<engine::PostProcessVolume>();
    effects->terrain = runtime->create("Terrain")->add<engine::Terrain>();
    environment = managers->add<EnvoirnmentController>();
    manager->effectMng = effects;
    manager->loadingScreen = runtime->create("LoadingScreen")->add<engine::ui::Canvas>();
  }
  // The path follows the record's present saveName, so a test that renames the record also changes
  // the file looked for here.
  bool saveFileExists() const { return std::filesystem::exists(SerializationManager::savePath(record->saveName)); }
  // Removing a file that is not there is no error for std::filesystem::remove, so this may be
  // called before a first save.
  void removeSaveFile() const { std::filesystem::remove(SerializationManager::savePath(record->saveName)); }

  effectManager* effects = nullptr;
  EnvoirnmentController* environment = nullptr;
};

// A collection that is already set must survive, even at an unusual size: the hotbar has three
// slots here, while resetPlayerData makes two, so a replaced hotbar would show. Those left unset
// must be filled, the equipment with five slots.
TEST_F(SaveLoad, CreatedManagerCompletesOnlyTheMissingCollections) {
  auto world = std::make_shared<SaveData>();
  auto kept = recordOf("Soda");
  world->inventoryItems = ItemList{kept};
  world->hotbarItems = ItemList{nullptr, nullptr, nullptr};
  // The world becomes current before the manager is added, because nothing else hands it to the
  // new manager.
  SaveData::setCurrent(world);
  runtime->create("Second")->add<SaveLoadManager>();
  EXPECT_EQ(*world->inventoryItems, ItemList{kept});
  EXPECT_EQ(world->hotbarItems->size(), 3u);
  EXPECT_EQ(world->equipment->size(), 5u);
  EXPECT_TRUE(world->builtStructures && world->allVehicles && world->allVehicleSpawns);
  EXPECT_FALSE(manager->AllItems.empty());
}

// The record holds the same itemData object as the item, not an equal copy. Adding an item twice
// therefore leaves one entry, and removing it twice leaves an empty list without trouble.
TEST_F(SaveLoad, RecordKeepersStoreTheItemsOwnRecords) {
  auto water = recordedCopyOf("Water Bottle");
  manager->items.addInventoryItem(water);
  manager->items.addInventoryItem(water);
  ASSERT_EQ(record->inventoryItems->size(), 1u);
  EXPECT_EQ((*record->inventoryItems)[0], water->data);
  manager->items.removeInventoryItem(water);
  manager->items.removeInventoryItem(water);
  EXPECT_TRUE(record->inventoryItems->empty());

  auto rifle = recordedCopyOf("Rifle");
  manager->items.addHotbarItem(rifle, 1);
  EXPECT_EQ((*record->hotbarItems)[1], rifle->data);
  // Removal leaves a null in slot 1, so a slot index keeps its meaning.
  manager->items.removeHotbarItem(1);
  EXPECT_EQ((*record->hotbarItems)[1], nullptr);

  manager->items.equipItem(rifle);
  EXPECT_EQ(record->equippedItem, rifle->data);
  manager->items.dequipItem();
  EXPECT_EQ(record->equippedItem, nullptr);

  // Nothing to record: nothing changes, nothing breaks.
  testing_support::LogCapture log;
  manager->items.addInventoryItem(nullptr);
  manager->items.removeInventoryItem(nullptr);
  EXPECT_TRUE(log.contains("Couldn't remove item!"));
  // A null item is ignored by the inventory calls, but the hotbar call throws.
  EXPECT_THROW(manager->items.addHotbarItem(nullptr, 0), std::invalid_argument);
  EXPECT_TRUE(record->inventoryItems->empty());

  // Set again so that the reset has something to leave alone: it empties the lists to their fixed
  // sizes, two and five null slots, but does not touch equippedItem.
  record->equippedItem = rifle->data;
  manager->items.resetPlayerData();
  EXPECT_TRUE(record->inventoryItems->empty());
  EXPECT_EQ(*record->hotbarItems, ItemList(2));
  EXPECT_EQ(*record->equipment, ItemList(5));
  EXPECT_EQ(record->equippedItem, rifle->data);
}

// compareTypes asks whether a record is of an item's kind, while compareItems asks whether it is
// that very item's record. An item rebuilt from a record keeps the record itself, so it passes the
// second test too.
TEST_F(SaveLoad, RecordsBelongToCatalogueItemsByClassAndTitle) {
  auto rifle = catalogueItem("Rifle");
  auto data = recordOf("Rifle");
  EXPECT_TRUE(manager->items.compareTypes(rifle, data));
  auto restored = manager->items.createItemFromDataOnly(data);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->data, data);
  EXPECT_EQ(restored->className(), "FirearmItem");
  EXPECT_TRUE(manager->items.compareItems(restored, data));
  EXPECT_FALSE(manager->items.compareItems(restored, recordOf("Rifle")));  // same kind, another copy
  // Titles are compared with case, so "rifle" no longer matches "Rifle".
  data->title = "rifle";
  EXPECT_FALSE(manager->items.compareTypes(rifle, data));
}

TEST_F(SaveLoad, GraphicTierAppliesItsRowAndAlwaysEndsTheLoading) {
  struct Case {
    const char* name;
    int tier;  // -2: no preference stored
    bool postProcessing;
    std::array<float, 5> terrain;  // detail density and distance, waving grass speed, strength, amount
  };
  // Each value differs from its counterpart in the three tier rows, so terrain left untouched by
  // an unknown tier can be told from terrain that was set.
  std::array<float, 5> authored{0.7f, 70, 0.3f, 0.1f, 0.5f};
  for (const Case& c : {Case{"no preference", -2, false, {0.01f, 30, 0, 0, 0}},
                        Case{"low", 0, false, {0.01f, 30, 0, 0, 0}},
                        Case{"medium", 1, false, {0.5f, 60, 0.4f, 0.2f, 0.2f}},
                        Case{"high", 2, true, {1, 90, 0.4f, 0.2f, 0.2f}},
                        Case{"out of range", 3, true, authored},
                        Case{"negative", -1, true, authored}}) {
    SCOPED_TRACE(c.name);
    // -1 is tested as a stored value, so the absence of a preference needs a marker of its own.
    if (c.tier == -2) engine::Preferences::deleteKey(effects->gfxTierPrefName);
    else engine::Preferences::setInt(effects->gfxTierPrefName, c.tier);
    engine::Terrain& terrain = *effects->terrain;
    terrain.detailObjectDensity = authored[0];
    terrain.detailObjectDistance = authored[1];
    terrain.wavingGrassSpeed = authored[2];
    terrain.wavingGrassStrength = authored[3];
    terrain.wavingGrassAmount = authored[4];
    // All cases share one terrain, volume and screen, so each pass starts from the authored state;
    // otherwise the result of the previous tier could pass for this one's.
    effects->ppVolume->setEnabled(true);
    manager->loadingScreen->setEnabled(true);

    // Setting the flag by hand makes the next frame run the closing step of a load without loading
    // a world.
    manager->loadedItemsLastFrame = true;
    frames(1);

    EXPECT_EQ(effects->ppVolume->enabled(), c.postProcessing);
    EXPECT_EQ((std::array<float, 5>{terrain.detailObjectDensity, terrain.detailObjectDistance, terrain.wavingGrassSpeed,
                                    terrain.wavingGrassStrength, terrain.wavingGrassAmount}),
              c.terrain);
    EXPECT_FALSE(manager->loadingScreen->enabled());
    EXPECT_FALSE(manager->hasFinishedLoading);
  }
}

TEST_F(SaveLoad, UpdateSaveRecordsThePlayerAndTheHourAndWritesTheFile) {
  environment->setTime(15.5f);
  player->setPosition({3, 4, 5});
  player->setEulerAngles({0, 90, 0});
  manager->updateSave();
  auto saved = SerializationManager::Load(record->saveName);
  ASSERT_TRUE(saved);
  EXPECT_NEAR(saved->playerPosition.x, 3, 1e-4);
  EXPECT_NEAR(saved->playerPosition.z, 5, 1e-4);
  EXPECT_NEAR(saved->playerRotation.y, 90, 1e-3);
  EXPECT_FLOAT_EQ(saved->timeOfDay, 15.5f);

  // Without a player (between a reset and the new spawn) the last place is kept.
  runtime->destroy(player);
  // The new hour proves that the second file was written, while the height of 4 must come from the
  // first save, as no player is left to ask.
  environment->setTime(20);
  manager->updateSave();
  saved = SerializationManager::Load(record->saveName);
  EXPECT_NEAR(saved->playerPosition.y, 4, 1e-4);
  EXPECT_FLOAT_EQ(saved->timeOfDay, 20);
}

TEST_F(SaveLoad, PauseResumeAndTheEndOfTheSceneEachWriteTheFile) {
  frames(1);
  for (bool paused : {true, false}) {
    removeSaveFile();
    runtime->setPaused(paused);
    EXPECT_TRUE(saveFileExists()) << paused;
  }
  removeSaveFile();
  // destroy() takes effect with the next frame, so the file must still be absent right after the
  // call.
  runtime->destroy(&manager->object());
  EXPECT_FALSE(saveFileExists());
  frames(1);
  EXPECT_TRUE(saveFileExists());
}

TEST_F(SaveLoad, AQuitWritesTheFileOnceAndTheEndOfTheSceneAfterItDoesNot) {
  frames(1);
  removeSaveFile();
  EXPECT_TRUE(SaveLoadManager::saveForQuit());
  EXPECT_TRUE(saveFileExists());
  // Deleted once more, so that a second write at the manager's destruction could not go unnoticed.
  removeSaveFile();
  runtime->destroy(&manager->object());
  frames(1);
  EXPECT_FALSE(saveFileExists());
  EXPECT_TRUE(SaveLoadManager::saveForQuit()) << "no world in play: nothing to lose";
}

TEST_F(SaveLoad, AFailedSaveGivesItsReasonToItsCallerAndTheNextOneSucceeds) {
  testing_support::LogCapture log;
  frames(1);
  // A file where the temporary folder goes: the write fails whoever runs it, root included.
  std::string blocker = SerializationManager::saveFolder() + engine::temporaryFolderName;
  // The blocker needs its parent folder, which may not exist before a first save. The unnamed
  // stream closes at the end of its statement, so the file is in place when the save starts.
  std::filesystem::create_directories(SerializationManager::saveFolder());
  std::ofstream(blocker) << "in the way";
  SaveResult failed = manager->updateSave();
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.error.find("Not a directory"), std::string::npos) << failed.error;
  EXPECT_TRUE(log.contains("cannot be saved: "));
  std::filesystem::remove(blocker);
  // With the blocker gone the same manager saves again, so a failure must leave no lasting state
  // behind.
  EXPECT_TRUE(manager->updateSave());
}

TEST_F(SaveLoad, TheWorldIsSavedEveryFewMinutesOfPlayAsThePreferenceSays) {
  // Stores the preference first and then builds a new manager, so the interval is there from the
  // manager's start. The file is deleted after the old manager is destroyed, since a manager's end
  // can itself write one.
  auto play = [&](float minutes) {
    engine::Preferences::setFloat(Autosave::prefName, minutes);
    runtime->destroyImmediate(&manager->object());
    manager = runtime->create("Autosaving")->add<SaveLoadManager>();
    manager->loadingScreen = runtime->create("LoadingScreen")->add<engine::ui::Canvas>();
    manager->effectMng = effects;
    removeSaveFile();
    frames(60 * 30);  // half a minute
    return saveFileExists();
  };
  // Half a minute is 1800 frames at 60 a second: an interval of 0.25 minutes (15 seconds) has
  // passed, one of 1 minute has not, and 0 turns the timed save off.
  EXPECT_TRUE(play(0.25f));
  EXPECT_FALSE(play(0));
  EXPECT_FALSE(play(1));
}

TEST_F(SaveLoad, AWorldWhoseNameCannotBeAFileIsReportedNotWritten) {
  testing_support::LogCapture log;
  // The name would climb out of the save folder, so the check below looks for the file one level
  // up.
  record->saveName = "../escape";
  manager->updateSave();
  EXPECT_TRUE(log.contains("cannot be saved"));
  EXPECT_FALSE(std::filesystem::exists(dataDir.path + "/escape.save"));
}

}  // namespace
