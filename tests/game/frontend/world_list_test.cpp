/*
 * Drives the world list of the Play scene over real save files: a test writes worlds, or broken
 * files, opens the scene, and then works the entries and the panels. The outcome is read from the
 * files on disk, from SaveData::current(), which holds the world to be played, from the messages
 * shown and from the active scene. Files have to be in place before the scene opens, as that is
 * when they are listed. Entries belong to the list as it stands, so they are looked up again after
 * an action that changes it. The last test checks the rule for file names without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/file_lock.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frontend_fixture.h"
#include "game/frontend/load_scene_script.h"
#include "game/frontend/main_menu_button.h"
#include "game/frontend/saves_menu_manager.h"
#include "game/frontend/world_display_script.h"
#include "game/player/player_controller.h"

namespace {

using testing_support::FrontEnd;

class WorldList : public FrontEnd {
 protected:
  void makeWorld(const std::string& name, bool creative = false) {
    SaveData world;
    world.saveName = name;
    world.creativeMode = creative;
    ASSERT_TRUE(SerializationManager::save(name, world));
  }
  SavesMenuManager& menu() { return *SavesMenuManager::instance; }
  // A removed row can still be among the content's children for a while, so destroyed ones are
  // left out; otherwise a deleted world would seem to be listed straight after the click.
  std::vector<worldDisplayScript*> entries() {
    std::vector<worldDisplayScript*> out;
    for (engine::Object* e : menu().content->children())
      if (!e->destroyed()) out.push_back(e->getInChildren<worldDisplayScript>(true));
    return out;
  }
  // Throws when the name is not listed, which GoogleTest reports as a failed test, so callers can
  // use the reference without a check. The reference is good only while that row exists.
  worldDisplayScript& entry(const std::string& name) {
    for (worldDisplayScript* e : entries())
      if (e->saveName == name) return *e;
    throw std::runtime_error("no entry " + name);
  }
  // Sorted, so the checks do not depend on the order of the list. Capitals sort before small
  // letters: "Meadow" comes before "a.save".
  std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (worldDisplayScript* e : entries()) names.push_back(e->saveName);
    std::sort(names.begin(), names.end());
    return names;
  }
  // A hidden message counts as no error, whatever text its label still holds.
  std::string error() { return menu().noNameError->object().activeSelf() ? menu().noNameError->text : ""; }
  // Sets the name on the field directly instead of typing it, so long names and other scripts need
  // no key presses.
  void create(const std::string& name) {
    click("Play/Canvas/Main/NewWorldButton");
    menu().worldName->setText(name);
    click("Play/Canvas/NewWorld/Panel/Create");
  }
  // Watches the rewarded video the button offers, to its end.
  void earn(const std::string& button) {
    // The video takes some frames to load, and a button pressed too early gives only the message
    // that there is none.
    ASSERT_TRUE(framesUntil([&] { return ads().isRewardedVideoLoaded(); }));
    click(button);
    ASSERT_TRUE(ads().isShowingRewardedVideo());
    ASSERT_TRUE(framesUntil([&] { return !ads().isShowingRewardedVideo(); }));
    frames(1);  // the advert screen goes in the next frame
  }
};

TEST_F(WorldList, ListsEverySaveFileByItsNameWithoutTheEnding) {
  makeWorld("Meadow", true);
  makeWorld("a.save");  // a.save.save
  writeFile(SerializationManager::saveFolder() + "notes.txt", "not a world");
  open("Play");
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Meadow", "a.save"}));
  // Three files are in the folder, and only the two with the .save ending are counted.
  EXPECT_EQ(menu().saveFiles.size(), 2u);
  EXPECT_EQ(entry("Meadow").object().getInChildren<engine::ui::Text>()->text, "Meadow");
  EXPECT_NE(entry("Meadow").infoText->text.find("Last played"), std::string::npos);
  EXPECT_NE(entry("Meadow").infoText->text.find("Creative"), std::string::npos);
  EXPECT_FALSE(shown("Play/Canvas/List/Empty"));
}

TEST_F(WorldList, AnEmptyFolderSaysHowToStart) {
  open("Play");
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(shown("Play/Canvas/List/Empty"));
  // The folder must be there after the opening even when no world has been saved.
  EXPECT_TRUE(std::filesystem::is_directory(SerializationManager::saveFolder()));
}

TEST_F(WorldList, RefusedNamesShowTheirMessageAndWriteNothing) {
  makeWorld("abc");
  open("Play");
  // Blank names, the folder names "." and "..", and names with a slash of either kind all get the
  // same message; a name already taken gets its own.
  struct Case {
    std::string name, message;
  } cases[] = {{"", SavesMenuManager::noNameMessage},      {"   ", SavesMenuManager::noNameMessage},
               {".", SavesMenuManager::noNameMessage},     {"..", SavesMenuManager::noNameMessage},
               {"a/b", SavesMenuManager::noNameMessage},   {"..\\up", SavesMenuManager::noNameMessage},
               {"abc", SavesMenuManager::usedNameMessage}};
  for (const Case& c : cases) {
    create(c.name);
    EXPECT_EQ(error(), c.message) << "\"" << c.name << "\"";
    // The one file is "abc" from the start of the test, so a count of 1 means that the refused
    // name wrote nothing.
    EXPECT_EQ(saveFileCount(), 1u) << "\"" << c.name << "\"";
    EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneName(), "Play");
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir.path + "/up.save"));
}

TEST_F(WorldList, UnusualButUsableNamesMakeTheirOwnWorlds) {
  makeWorld("abc");
  // A leading space makes a different world from "abc", and the second name mixes scripts. The
  // third is 200 bytes, or 205 with .save, which still fits the 255 that common file systems allow
  // for a name.
  for (const std::string& name : {std::string(" abc"), std::string("Aé世"), std::string(200, 'w')}) {
    open("Play");
    create(name);
    EXPECT_EQ(error(), "") << name;
    ASSERT_TRUE(std::filesystem::exists(savePath(name))) << name;
    EXPECT_EQ(SaveData::current()->saveName, name);
    // Waits for the game scene, so this load is over before the next round opens the list again.
    ASSERT_TRUE(framesUntil([] { return engine::Runtime::current().service<engine::SceneManager>().activeSceneName() == "Game"; }));
  }
  EXPECT_EQ(readBytes(savePath("abc")).empty(), false);
}

TEST_F(WorldList, ANameTooLongForAFileIsRefusedWithAMessageAndNotEntered) {
  open("Play");
  std::string name;
  for (int i = 0; i < 200; ++i) name += "世";  // 600 bytes: more than a file name can hold
  create(name);
  EXPECT_NE(error().find("too long"), std::string::npos) << error();
  EXPECT_EQ(saveFileCount(), 0u);
  // Frames are run on, so that a change of scene started by mistake would have time to show.
  frames(30);
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneName(), "Play");
  EXPECT_TRUE(shown("Play/Canvas/NewWorld"));
}

TEST_F(WorldList, CreatingEntersTheGameBehindALoadingPercentThatStopsAt80) {
  open("Play");
  create("Fresh");
  auto& loader = get<LoadSceneScript>("Play");
  EXPECT_TRUE(shown("Play/Canvas/Loading"));
  std::vector<std::string> seen;
  // The text is noted in each frame until the scene changes. The limit of 600 makes a load that
  // does not end fail the test instead of hanging it.
  while (engine::Runtime::current().service<engine::SceneManager>().activeSceneName() != "Game") {
    seen.push_back(loader.loadingText->text);
    frames(1);
    ASSERT_LT(seen.size(), 600u);
  }
  // std::stoi stops at the percent sign, so "45%" is read as 45.
  for (const std::string& p : seen) EXPECT_LE(std::stoi(p), 80) << p;
  // The result is held within its range at both ends: 1.0 and 2.5 both give 80%, and -1 gives 0%.
  EXPECT_EQ(loadingPercentText(1.0f), "80%");
  EXPECT_EQ(loadingPercentText(2.5f), "80%");
  EXPECT_EQ(loadingPercentText(-1.0f), "0%");
  auto saved = SerializationManager::Load("Fresh");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->saveName, "Fresh");
  EXPECT_FALSE(saved->creativeMode);
  // A new world has no inventory record at all, which is not the same as an empty one.
  EXPECT_FALSE(saved->inventoryItems.has_value());
}

TEST_F(WorldList, BothRewardsGiveTheNextWorldTheKitAndCreativeMode) {
  open("Play");
  click("Play/Canvas/Main/NewWorldButton");
  earn("Play/Canvas/NewWorld/Panel/BonusKit");
  EXPECT_TRUE(menu().hasBonusKit);
  // Once earned, the reward cannot be asked for again from the same panel.
  EXPECT_FALSE(menu().bonusKitToggle->interactable);
  EXPECT_TRUE(shown("Play/Canvas/NewWorld/Panel/BonusKitCheck"));
  earn("Play/Canvas/NewWorld/Panel/Creative");
  EXPECT_TRUE(menu().creativeMode);
  EXPECT_TRUE(shown("Play/Canvas/NewWorld/Panel/CreativeCheck"));

  // create() is not used here, as it would press New World again while the panel with the rewards
  // is already open.
  menu().worldName->setText("Rich");
  click("Play/Canvas/NewWorld/Panel/Create");
  const auto& world = SaveData::current();
  EXPECT_EQ(world->saveName, "Rich");
  EXPECT_TRUE(world->creativeMode);
  ASSERT_TRUE(world->inventoryItems.has_value());
  std::vector<std::string> kit;
  for (const auto& record : *world->inventoryItems) kit.push_back(record->title);
  // The records have to match the kit's items by title and in the same order, not just in number.
  std::vector<std::string> expected;
  for (const auto& item : menu().bonusKitItems) expected.push_back(item->title);
  EXPECT_EQ(kit, expected);
  EXPECT_EQ(kit.size(), 5u);
  // The first save was made before the rewards were applied; the world's next save carries them.
  EXPECT_FALSE(SerializationManager::Load("Rich")->creativeMode);
}

TEST_F(WorldList, AVideoClosedEarlyOrMissingGrantsNothing) {
  open("Play");
  click("Play/Canvas/Main/NewWorldButton");
  // No video has loaded yet, and the next click depends on that, so no frames are waited for in
  // between.
  ASSERT_FALSE(ads().isRewardedVideoLoaded());
  click("Play/Canvas/NewWorld/Panel/BonusKit");
  EXPECT_TRUE(menu().internetError->enabled()) << "the player is told there is no video";
  ASSERT_TRUE(framesUntil([&] { return ads().isRewardedVideoLoaded(); }));
  click("Play/Canvas/NewWorld/Panel/Creative");
  EXPECT_FALSE(menu().internetError->enabled());
  // After 30 frames the video is still running, so Escape cuts it short. The 400 frames after it
  // give a late reward the time to show up.
  frames(30);
  press(engine::Key::Escape);  // closes the video, and only the video
  EXPECT_TRUE(shown("Play/Canvas/NewWorld"));
  frames(400);
  EXPECT_FALSE(menu().creativeMode);
  EXPECT_FALSE(menu().hasBonusKit);
}

TEST_F(WorldList, AKitItemWithoutARecordCancelsTheKitButTheWorldIsMade) {
  open("Play");
  auto broken = std::make_shared<Item>();  // no model to become a pickup, so no record
  broken->title = "Broken";
  // Added to the usual items, so one item without a record is enough to drop the whole kit.
  menu().bonusKitItems.push_back(broken);
  // Grants the kit directly, without a video, since only the making of the world matters here.
  menu().activateBonusKit();
  testing_support::LogCapture log;
  create("Kitless");
  EXPECT_TRUE(log.contains("null data"));
  EXPECT_TRUE(std::filesystem::exists(savePath("Kitless")));
  EXPECT_FALSE(SaveData::current()->inventoryItems.has_value());
  EXPECT_TRUE(get<LoadSceneScript>("Play").isLoading());
}

TEST_F(WorldList, EnteringAWorldLoadsItsRecordUnderItsFileName) {
  makeWorld("Meadow", true);
  open("Play");
  click(*entry("Meadow").playButton);
  EXPECT_EQ(SaveData::current()->saveName, "Meadow");
  // The flag is stored in the file, so finding it set shows that the record was read and not just
  // its name passed on.
  EXPECT_TRUE(SaveData::current()->creativeMode);
  EXPECT_TRUE(framesUntil([] { return engine::Runtime::current().service<engine::SceneManager>().activeSceneName() == "Game"; }));
}

TEST_F(WorldList, AWorldLeftForTheMenuWaitsInTheList) {
  open("Play");
  create("Return Trip");
  // The player exists only once the world has loaded; leaving earlier would give no place to keep.
  ASSERT_TRUE(framesUntil([] { return playerController::instance != nullptr; }));
  frames(10);
  // The button is made for the test, so no menu inside the game has to be opened to leave it.
  runtime->create("Leave")->add<mainMenuButton>()->goToMenu();
  frames(2);
  ASSERT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneName(), "MainMenu");
  click("MainMenu/MenuCanvas/MainScreen/Play");
  frames(2);
  EXPECT_EQ(listedNames(), std::vector<std::string>{"Return Trip"});
  auto saved = SerializationManager::Load("Return Trip");
  ASSERT_TRUE(saved);
  EXPECT_GT((saved->playerPosition - Vec3{-999, -999, -999}).magnitude(), 1) << "the player's place was kept";
  click(*entry("Return Trip").playButton);
  EXPECT_TRUE(framesUntil([] { return engine::Runtime::current().service<engine::SceneManager>().activeSceneName() == "Game"; }));
}

TEST_F(WorldList, ADamagedWorldIsShownAsSuchAndNeverEnteredNorOverwritten) {
  makeWorld("Good");
  writeFile(savePath("Broken"), "not a world at all");
  open("Play");
  // Kept for comparison: the same pointer after the refused load shows that the world chosen for
  // play was left alone. loadSave() is called directly because the disabled button would not let a
  // click reach it.
  auto before = SaveData::current();
  worldDisplayScript& broken = entry("Broken");
  EXPECT_TRUE(broken.isDamaged());
  EXPECT_FALSE(broken.playButton->interactable);
  EXPECT_NE(broken.infoText->text.find("Damaged"), std::string::npos);
  broken.loadSave();  // even when asked directly
  EXPECT_EQ(SaveData::current(), before);
  EXPECT_TRUE(shown("Play/Canvas/ListMessage"));
  EXPECT_NE(menu().listMessage->text.find("cannot be read"), std::string::npos);
  frames(30);
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneName(), "Play");
  // Compared byte for byte, as neither listing the file nor the refused load may write to it.
  EXPECT_EQ(readBytes(savePath("Broken")), "not a world at all");
}

// A damaged world with a backup offers it in place of Play; restoring puts the world back in the list.
TEST_F(WorldList, ADamagedWorldWithABackupIsRestoredFromTheList) {
  // Saved twice under one name: the creative world becomes the backup when the plain one is
  // written over it, and then the plain one is spoilt. "Creative" in the restored entry therefore
  // shows that the backup is what came back.
  makeWorld("Broken", true);
  makeWorld("Broken");
  writeFile(savePath("Broken"), "not a world at all");
  makeWorld("Good");
  open("Play");
  EXPECT_FALSE(entry("Good").restoreButton->object().activeSelf());
  worldDisplayScript& broken = entry("Broken");
  ASSERT_TRUE(broken.isDamaged());
  EXPECT_TRUE(broken.restoreButton->object().activeSelf());
  EXPECT_FALSE(broken.playButton->object().activeSelf());
  click(*broken.restoreButton);
  EXPECT_NE(menu().listMessage->text.find("is back as it was"), std::string::npos) << menu().listMessage->text;
  // Looked up again, because restoring changes the list and the earlier reference may no longer be
  // good.
  worldDisplayScript& restored = entry("Broken");
  EXPECT_FALSE(restored.isDamaged());
  EXPECT_TRUE(restored.playButton->object().activeSelf());
  EXPECT_NE(restored.infoText->text.find("Creative"), std::string::npos) << "the save before the last: creative";
  click(*restored.playButton);
  EXPECT_TRUE(framesUntil([] { return engine::Runtime::current().service<engine::SceneManager>().activeSceneName() == "Game"; }));
}

TEST_F(WorldList, AWorldAnotherGamePlaysIsShownInUseAndNotEntered) {
  makeWorld("Taken");
  makeWorld("Free");
  const std::string locks = engine::Application::persistentDataPath() + "/locks";
  std::filesystem::create_directories(locks);
  // Folder and file name must be the ones the game uses for this world's lock, or the list would
  // see it as free. The object stays alive to the end of the test, so the lock is held throughout.
  engine::FileLock otherGame(locks + "/Taken.lock");  // as the game playing it holds it
  ASSERT_TRUE(otherGame.held());
  open("Play");
  auto before = SaveData::current();
  worldDisplayScript& taken = entry("Taken");
  EXPECT_NE(taken.infoText->text.find("In use"), std::string::npos) << taken.infoText->text;
  EXPECT_FALSE(taken.playButton->interactable);
  // The lock closes off its own world only; the one beside it can still be played.
  EXPECT_TRUE(entry("Free").playButton->interactable);
  taken.loadSave();  // even when asked directly
  EXPECT_EQ(SaveData::current(), before);
  EXPECT_NE(menu().listMessage->text.find("\"Taken\" is being played by another game"), std::string::npos);
  frames(30);
  EXPECT_EQ(engine::Runtime::current().service<engine::SceneManager>().activeSceneName(), "Play");
}

TEST_F(WorldList, DeletingAsksFirstAndThenRemovesTheEntryAtOnce) {
  makeWorld("Keep");
  makeWorld("Gone");
  open("Play");
  click(*entry("Gone").deleteButton);
  EXPECT_TRUE(shown("Play/Canvas/DeleteConfirm"));
  EXPECT_NE(get<engine::ui::Text>("Play/Canvas/DeleteConfirm/Panel/Text").text.find("Gone"), std::string::npos);
  click("Play/Canvas/DeleteConfirm/Panel/Keep");
  EXPECT_FALSE(shown("Play/Canvas/DeleteConfirm"));
  EXPECT_TRUE(std::filesystem::exists(savePath("Gone")));

  click(*entry("Gone").deleteButton);
  press(engine::Key::Escape);  // Escape is "keep it" too
  EXPECT_TRUE(std::filesystem::exists(savePath("Gone")));

  click(*entry("Gone").deleteButton);
  click("Play/Canvas/DeleteConfirm/Panel/Delete");
  // The test asks for no frames before these checks: the file and the row must both be gone when
  // the click returns.
  EXPECT_FALSE(std::filesystem::exists(savePath("Gone")));
  EXPECT_EQ(listedNames(), std::vector<std::string>{"Keep"});
}

TEST_F(WorldList, DeletingTakesTheListedFileAndSaysWhenItCannot) {
  makeWorld("a.save");
  makeWorld("Stuck");
  open("Play");
  // The file is a.save.save. Building the path from a name that had lost its ending twice would
  // aim at a.save, and this file would stay.
  click(*entry("a.save").deleteButton);
  click("Play/Canvas/DeleteConfirm/Panel/Delete");
  EXPECT_FALSE(std::filesystem::exists(savePath("a.save")));
  EXPECT_EQ(listedNames(), std::vector<std::string>{"Stuck"});

  click(*entry("Stuck").deleteButton);
  // Something else puts a folder with files in the world's place before the player confirms.
  std::filesystem::remove(savePath("Stuck"));
  std::filesystem::create_directories(savePath("Stuck"));
  // A plain remove takes away an empty folder but not one that holds something, so this inner file
  // is what makes the deletion fail.
  writeFile(savePath("Stuck") + "/inside", "");
  click("Play/Canvas/DeleteConfirm/Panel/Delete");
  EXPECT_TRUE(shown("Play/Canvas/ListMessage"));
  EXPECT_EQ(menu().listMessage->text, "The world \"Stuck\" could not be deleted.");
}

// The list reads only the head of each file, so a large world costs no more to list than a small one. A
// file cut short is still shown as damaged; damage further in is met when the world is played.
TEST_F(WorldList, TheListReadsOnlyTheHeadOfEachWorld) {
  makeWorld("Creative", true);
  makeWorld("Tail");
  std::string bytes = readBytes(savePath("Tail"));
  // The second half is missing, so the end of the file is not what a whole save would have.
  writeFile(savePath("Cut"), bytes.substr(0, bytes.size() / 2));
  // The junk goes in just before the last byte, so both the head and the very end stay as they
  // were. The list finds nothing wrong, and only a full load meets the damage.
  bytes.insert(bytes.size() - 1, "junk");
  writeFile(savePath("Tail"), bytes);
  open("Play");
  EXPECT_NE(entry("Creative").infoText->text.find("Creative"), std::string::npos);
  EXPECT_TRUE(entry("Cut").isDamaged());
  worldDisplayScript& tail = entry("Tail");
  EXPECT_FALSE(tail.isDamaged());
  tail.loadSave();
  // The failed load marks the entry as damaged after the fact, and the bytes on disk stay as they
  // were.
  EXPECT_TRUE(tail.isDamaged());
  EXPECT_NE(menu().listMessage->text.find("cannot be read"), std::string::npos);
  EXPECT_EQ(readBytes(savePath("Tail")), bytes);
}

// An empty result means that the file is no world. Only one ending comes off, so "a.save.save"
// gives "a.save", and it has to be the whole ending, so "my.saves" gives nothing. "...save"
// divides into ".." and ".save", and what is left over must still be usable as a name.
TEST(WorldNameOfFile, TakesOffTheSaveEndingOfWorldFilesOnly) {
  EXPECT_EQ(worldNameOfFile("abc.save"), "abc");
  EXPECT_EQ(worldNameOfFile("a.save.save"), "a.save");
  EXPECT_EQ(worldNameOfFile("notes.txt"), "");
  EXPECT_EQ(worldNameOfFile("my.saves"), "");
  EXPECT_EQ(worldNameOfFile(".save"), "");
  EXPECT_EQ(worldNameOfFile("...save"), "") << "\"..\" is no world's name";
  EXPECT_EQ(worldNameOfFile("   .save"), "") << "nor is a blank one, which --world refuses too";
}

}  // namespace
