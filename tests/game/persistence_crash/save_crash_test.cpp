// A process killed in the middle of saving must leave the world as it was before that save or as it is
// after it, never a torn or missing file, and never a stray file in the save folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "game/persistence/serialization_manager.h"
#include "support/runtime_fixture.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kills = 200;
const std::string worldName = "crash";

// Two records told apart by health; the second is large enough that a save takes a while.
std::shared_ptr<SaveData> world(int health, int structures) {
  auto record = std::make_shared<SaveData>();
  record->saveName = worldName;
  record->health = health;
  record->builtStructures.emplace();
  for (int i = 0; i < structures; ++i) {
    auto structure = std::make_shared<StructureData>();
    structure->buildItem = std::make_shared<itemData>();
    structure->buildItem->id = "Wall.ID:" + std::to_string(i);
    structure->buildItem->title = "Wall";
    structure->buildItem->type = "BuildItem";
    structure->position = {static_cast<float>(i), 0, 0};
    structure->health = i;
    structure->occupiedConnectionPoints = {0, 1};
    record->builtStructures->push_back(structure);
  }
  return record;
}

std::string savedBytes(const SaveData& record) {
  EXPECT_TRUE(SerializationManager::save(worldName, record));
  return engine::readFile(SerializationManager::savePath(worldName));
}

// Saves the two records in turn until killed; the byte on `ready` says that saving has begun.
[[noreturn]] void saveForever(const SaveData& first, const SaveData& second, int ready) {
  try {
    char started = 1;
    if (write(ready, &started, 1) != 1) _exit(2);
    for (;;) {
      SerializationManager::save(worldName, first);
      SerializationManager::save(worldName, second);
    }
  } catch (...) {
    _exit(1);
  }
}

int temporariesLeft() {
  fs::path temporaries = fs::path(SerializationManager::saveFolder()) / engine::temporaryFolderName;
  if (!fs::exists(temporaries)) return 0;
  return static_cast<int>(std::distance(fs::directory_iterator(temporaries), fs::directory_iterator()));
}

class SaveCrash : public ::testing::Test {
 protected:
  void SetUp() override { engine::Application::setPersistentDataPath(dataDir_.path); }
  void TearDown() override {
    if (mounted_) ::umount2(SerializationManager::saveFolder().c_str(), MNT_DETACH);
  }

  // The save folder on a filesystem of its own, as a second disk or a mount would put it.
  bool mountSaveFolder() {
    fs::create_directories(SerializationManager::saveFolder());
    mounted_ = ::mount("tmpfs", SerializationManager::saveFolder().c_str(), "tmpfs", 0, "size=64m") == 0;
    return mounted_;
  }

  void killWhileSaving();

  testing_support::TempDir dataDir_;
  bool mounted_ = false;
};

void SaveCrash::killWhileSaving() {
  auto small = world(1, 10);
  auto large = world(2, 400);
  const std::string largeBytes = savedBytes(*large);
  // Kills fall anywhere within about two rounds of the two saves; the file starts as the small record.
  auto start = Clock::now();
  savedBytes(*large);
  const std::string smallBytes = savedBytes(*small);
  auto round = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

  std::mt19937 random(20261223);
  std::uniform_int_distribution<long> delay(0, 2 * round.count());
  int loadedSmall = 0, loadedLarge = 0, strays = 0;
  // Where saves are slow beside their temporary file's short life (a sanitizer build on a memory
  // filesystem), more kills may be needed before one lands mid-write.
  auto seenEverything = [&] { return strays > 0 && loadedSmall > 0 && loadedLarge > 0; };
  for (int kill = 0; kill < kills || (kill < 5 * kills && !seenEverything()); ++kill) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(*large, *small, ready[1]);
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1) << "the saving child did not start";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with status " << WEXITSTATUS(status);

    std::string bytes = engine::readFile(SerializationManager::savePath(worldName));
    ASSERT_TRUE(bytes == smallBytes || bytes == largeBytes)
        << "kill " << kill << " left a file of " << bytes.size() << " bytes that is neither record";
    auto loaded = SerializationManager::Load(worldName);
    ASSERT_NE(loaded, nullptr);
    (loaded->health == 1 ? loadedSmall : loadedLarge)++;
    int entries = 0;
    for (const auto& e : fs::directory_iterator(SerializationManager::saveFolder())) entries += e.path().filename() != ".backup";
    ASSERT_EQ(entries, 2) << "the save folder holds more than the world, the temporary folder and the backups";
    int left = temporariesLeft();
    ASSERT_LE(left, 1) << "a killed save's temporary file outlived the next save";
    strays += left;
    SerializationManager::removeStaleTemporaryFiles();  // as the game does when it starts
    ASSERT_EQ(temporariesLeft(), 0) << "kill " << kill << ": a temporary file outlived the next start";
  }
  // Both records turned up and kills left half-written temporaries, so they did land while saves went on.
  EXPECT_GT(loadedSmall, 0);
  EXPECT_GT(loadedLarge, 0);
  EXPECT_GT(strays, 0);
}

TEST_F(SaveCrash, AWorldKilledMidSaveLoadsAsTheOldOrTheNewRecord) { killWhileSaving(); }

TEST_F(SaveCrash, ASaveFolderOnItsOwnFilesystemIsReplacedAtomicallyToo) {
  if (!mountSaveFolder()) GTEST_SKIP() << "mounting a tmpfs is not permitted here (" << std::strerror(errno) << ")";
  killWhileSaving();
}

}  // namespace
