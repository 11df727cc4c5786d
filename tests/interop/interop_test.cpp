// Save files traded with .NET's own BinaryFormatter (mono), both ways. The peer (peer/*.cs) declares the
// record classes under the names we write and builds the same rich world as richWorld().
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "game/persistence/serialization_manager.h"
#include "interop/rich_world.h"
#include "interop/same_world.h"
#include "support/runtime_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the peer with the arguments (no shell in between); its exit code, or -1 when it did not exit.
int runPeer(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{ASHGROVE_MONO, ASHGROVE_PEER};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class Interop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(ASHGROVE_MONO).empty())
      GTEST_SKIP() << "mono and mcs were not found when the build was configured; install them "
                      "(scripts/install-deps) and configure again to trade save files with .NET";
    engine::Application::setPersistentDataPath(dataDir_.path);
  }

  testing_support::TempDir dataDir_;
};

TEST_F(Interop, BinaryFormatterReadsOurFileWithEveryValueAndEverySharing) {
  ASSERT_TRUE(SerializationManager::save("ours", *richWorld()));
  EXPECT_EQ(runPeer({"check", SerializationManager::savePath("ours")}), 0);
}

TEST_F(Interop, WeReadBinaryFormatterFileWithEveryValueAndEverySharing) {
  fs::create_directories(SerializationManager::saveFolder());
  ASSERT_EQ(runPeer({"write", SerializationManager::savePath("theirs")}), 0);
  auto loaded = SerializationManager::Load("theirs");
  ASSERT_NE(loaded, nullptr);
  expectSameWorld(*richWorld(), *loaded);
  EXPECT_EQ(loaded->equippedItem, loaded->hotbarItems->at(0));
  EXPECT_EQ(std::static_pointer_cast<FirearmItemData>(loaded->equippedItem)->magItem, loaded->inventoryItems->at(1));

  // What we read from .NET we write back in a form .NET reads as the same world.
  ASSERT_TRUE(SerializationManager::save("again", *loaded));
  EXPECT_EQ(runPeer({"check", SerializationManager::savePath("again")}), 0);
}

}  // namespace
