/*
 * Overwrites a world's save file with junk and checks what the backup can bring back. Saves of one
 * world are told apart by health alone, so the value that comes back names the save it came from.
 * The order of saves and damage matters: a backup exists only once a second save has found a sound
 * file to keep.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/files.h"
#include "game/persistence/save_backups.h"
#include "game/persistence/serialization_manager.h"
#include "persistence_fixture.h"

namespace {

SaveData world(float health) {
  SaveData d;
  d.saveName = "Łódź";
  d.health = health;
  return d;
}

// Truncates the file and writes the text; the temporary stream closes at the end of the statement,
// so the next call already sees the junk.
void damage(const std::string& name) { std::ofstream(SerializationManager::savePath(name)) << "not a world at all"; }

// The second save keeps the first as the backup; a damaged world comes back as it was at that save.
TEST_F(PersistenceTest, ADamagedWorldIsRestoredFromTheSaveBeforeTheLast) {
  ASSERT_TRUE(SerializationManager::save("Łódź", world(80)));
  EXPECT_FALSE(saveBackups::has("Łódź")) << "nothing before the first save";
  ASSERT_TRUE(SerializationManager::save("Łódź", world(60)));
  ASSERT_TRUE(saveBackups::has("Łódź"));
  EXPECT_EQ(saveFiles(), std::vector<std::string>{"Łódź.save"}) << "the backup is hidden from the world list";

  damage("Łódź");
  EXPECT_FALSE(SerializationManager::Load("Łódź"));
  std::string why;
  ASSERT_TRUE(saveBackups::restore("Łódź", why)) << why;
  auto back = SerializationManager::Load("Łódź");
  ASSERT_TRUE(back);
  // The save of 60 was the file that got damaged, so only the 80 before it can return.
  EXPECT_EQ(back->health, 80);
  EXPECT_EQ(engine::readFile(saveFolder().string() + "/.backup/damaged/Łódź.save"), "not a world at all")
      << "the damaged file is kept aside";
}

// A damaged file never becomes the backup, and a damaged backup never replaces anything.
TEST_F(PersistenceTest, OnlySoundFilesBecomeOrReplaceWorlds) {
  ASSERT_TRUE(SerializationManager::save("Łódź", world(80)));
  ASSERT_TRUE(SerializationManager::save("Łódź", world(60)));
  damage("Łódź");
  ASSERT_TRUE(SerializationManager::save("Łódź", world(40)));  // the save over a damaged file
  damage("Łódź");
  std::string why;
  ASSERT_TRUE(saveBackups::restore("Łódź", why));
  // The second save kept 80. The 60 was overwritten with junk before the third save, which
  // therefore had nothing sound to keep and left the backup alone.
  EXPECT_EQ(SerializationManager::Load("Łódź")->health, 80) << "the good backup outlived the damaged file";

  std::ofstream(saveBackups::backupPath("Łódź")) << "a damaged backup";
  damage("Łódź");
  EXPECT_FALSE(saveBackups::restore("Łódź", why));
  EXPECT_NE(why.find("its backup cannot be read either"), std::string::npos) << why;
  EXPECT_EQ(engine::readFile(SerializationManager::savePath("Łódź")), "not a world at all") << "left as it was";
  EXPECT_FALSE(saveBackups::restore("Nowhere", why));
  EXPECT_EQ(why, "there is no backup of it");
}

}  // namespace
