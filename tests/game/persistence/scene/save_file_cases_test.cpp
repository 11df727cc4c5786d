// What lies at a world's path is not always a save file. Each case ends as the game and the save tool
// say, promptly, and leaves what was there as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "game/persistence/scene/enter_world.h"
#include "game/persistence/serialization_manager.h"
#include "support/process.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;

// What the path and whatever it names look like, to tell that nothing was touched.
struct Snapshot {
  // Mode, size and time come from lstat, so for a link they describe the link itself and not its
  // target.
  mode_t mode = 0;
  off_t size = 0;
  timespec modified{};
  std::string linkTarget;
  std::string targetBytes;

  static Snapshot of(const std::string& path) {
    Snapshot s;
    struct stat st {};
    // A path with nothing at it gives the default snapshot.
    if (::lstat(path.c_str(), &st) != 0) return s;
    s.mode = st.st_mode;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    if (S_ISLNK(st.st_mode)) s.linkTarget = fs::read_symlink(path).string();
    // stat follows links, so this reads a link's target. The regular-file test keeps a fifo from
    // being opened, which would block without a writer, and the 1 MiB limit keeps the huge sparse
    // files out of memory, where they would raise the peak before it is measured.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 20)) {
      std::ifstream in(path, std::ios::binary);
      s.targetBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return s;
  }
  // Access time is not compared, since merely reading a file may change it.
  bool operator==(const Snapshot& o) const {
    return mode == o.mode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && linkTarget == o.linkTarget && targetBytes == o.targetBytes;
  }
};

// ru_maxrss is a high-water mark that never falls during the process, in KiB on Linux, so the
// difference of two readings shows only growth beyond the earlier peak.
long peakMemoryKiB() {
  rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct ReadCase {
  const char* what;
  // Receives the path where the world's file would lie and the folder that links may point into.
  std::function<void(const std::string& path, const std::string& folder)> make;
  const char* reason;  // empty: the file is a sound world
};

class SaveFileCases : public ::testing::Test {
 protected:
  // The data path is set first because the save folder lies under it. The folder is created here
  // since the cases put things into it directly, without a save.
  SaveFileCases() {
    engine::Log::setEchoToStderr(false);
    engine::Application::setPersistentDataPath(data.path);
    fs::create_directories(SerializationManager::saveFolder());
  }
  // The echo setting is shared by the whole process, so it is turned back on for the tests that
  // follow.
  ~SaveFileCases() override { engine::Log::setEchoToStderr(true); }

  TempDir data;
  TempDir elsewhere;  // where links point
};

TEST_F(SaveFileCases, EachIsReadOrRefusedWithItsReasonAndLeftAsItWas) {
  SaveData sound;
  sound.saveName = "elsewhere";
  sound.health = 42;
  const std::string soundFile = elsewhere.path + "/world.save";
  ASSERT_TRUE(SerializationManager::save("elsewhere", sound));
  // Moving the file out leaves a sound save for the link case to point at, and no world of that
  // name in the save folder.
  fs::rename(SerializationManager::savePath("elsewhere"), soundFile);

  const std::vector<ReadCase> cases{
      {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }, "is a folder"},
      {"a fifo", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a fifo"},
      {"a link to nothing", [](const std::string& p, const std::string& other) { fs::create_symlink(other + "/gone.save", p); },
       "is a link to a file that does not exist"},
      {"a link to a sound save", [&](const std::string& p, const std::string&) { fs::create_symlink(soundFile, p); }, ""},
      {"a sparse file of 3 GiB", [](const std::string& p, const std::string&) {
         std::ofstream(p).close();
         fs::resize_file(p, std::uintmax_t{3} << 30);
       },
       "more than the 1073741824 it may have"},
      {"a sparse file of 1000 MB of zeros", [](const std::string& p, const std::string&) {
         // 1000 << 20 is 1048576000 bytes, just under the limit of 1073741824, so the size check
         // lets it pass and the refusal has to come from its content.
         std::ofstream(p).close();
         fs::resize_file(p, std::uintmax_t{1000} << 20);
       },
       "unsupported format version"},
      {"a world whose rifle lists itself among its attachments", [](const std::string& p, const std::string&) {
         fs::copy_file(std::string(FUZZ_CORPUS) + "/firearm_in_its_own_attachments.save", p);
       },
       "the records form a cycle"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("case ") + c.what;
    const std::string path = SerializationManager::savePath(name);
    c.make(path, elsewhere.path);
    Snapshot before = Snapshot::of(path);

    LogCapture log;
    long peakBefore = peakMemoryKiB();
    auto loaded = SerializationManager::Load(name);
    EnterWorldResult entered = enterWorld(name);
    // 64 << 10 KiB is 64 MiB, far less than either sparse file, so reading one whole would fail
    // here. The reading covers both Load and enterWorld.
    EXPECT_LT(peakMemoryKiB() - peakBefore, 64 << 10) << "refused only after it was read";
    // The quotes are needed because the case names contain spaces. A tool stuck on the fifo is
    // stopped after 20 seconds, and timeout then exits with 124, which fails the checks below
    // instead of hanging the test.
    testing_support::Outcome checked = testing_support::run("timeout 20 " + std::string(ASHGROVE_SAVE_EXE) + " check '" + path + "'");
    if (*c.reason == '\0') {
      ASSERT_TRUE(loaded);
      EXPECT_EQ(loaded->health, 42);
      EXPECT_TRUE(entered) << entered.error;
      EXPECT_EQ(checked.exitCode, 0) << checked.output;
    } else {
      EXPECT_FALSE(loaded);
      // The capture spans both calls, so there may be more than two lines; the first two come from
      // Load, which ran first.
      ASSERT_GE(log.lines.size(), 2u);
      EXPECT_EQ(log.lines[0].second, "Failed to load file");
      EXPECT_NE(log.lines[1].second.find(c.reason), std::string::npos) << log.lines[1].second;
      EXPECT_FALSE(entered);
      EXPECT_NE(entered.error.find("cannot be read; it was left as it is"), std::string::npos) << entered.error;
      EXPECT_EQ(checked.exitCode, 1) << checked.output;
      EXPECT_NE(checked.output.find(c.reason), std::string::npos) << checked.output;
    }
    EXPECT_TRUE(Snapshot::of(path) == before) << "what lay at the path was changed";
    // remove_all deletes a link without following it, so the sound file elsewhere survives.
    fs::remove_all(path);
  }
}

TEST_F(SaveFileCases, ASaveThroughALinkUpdatesItsTargetAndALinkToNothingIsNotWritten) {
  const std::string target = elsewhere.path + "/real.save";
  SaveData world;
  world.health = 1;
  ASSERT_TRUE(SerializationManager::save("linked", world));
  fs::rename(SerializationManager::savePath("linked"), target);
  fs::create_symlink(target, SerializationManager::savePath("linked"));
  world.health = 2;
  ASSERT_TRUE(SerializationManager::save("linked", world));
  // Renaming a finished file over the link's own path would have replaced the link with a regular
  // file.
  EXPECT_TRUE(fs::is_symlink(SerializationManager::savePath("linked")));
  EXPECT_EQ(SerializationManager::loadFile(target)->health, 2);
  // is_empty throws for a missing folder, so this also shows that the temporary folder was made
  // beside the target, not just that nothing was left in it.
  EXPECT_TRUE(fs::is_empty(elsewhere.path + "/" + engine::temporaryFolderName));

  const std::string dangling = SerializationManager::savePath("dangling");
  fs::create_symlink(elsewhere.path + "/missing.save", dangling);
  // The refusal is an exception, not a false return, and neither the link nor the place it names
  // may change.
  EXPECT_THROW(SerializationManager::save("dangling", world), std::runtime_error);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(elsewhere.path + "/missing.save"));
}

TEST_F(SaveFileCases, NamesLongerThanAFileNameAllowsAreRefusedWhenTheWorldIsMade) {
  // 250 bytes plus the five of ".save" make 255, the usual limit for a file name on Linux.
  std::string longest(SerializationManager::maxNameBytes, 'w');
  EXPECT_TRUE(enterWorld(longest));
  EXPECT_TRUE(SerializationManager::save(longest, *SaveData::current()));
  EnterWorldResult tooLong = enterWorld(longest + "w");
  ASSERT_FALSE(tooLong);
  EXPECT_NE(tooLong.error.find("at most 250"), std::string::npos) << tooLong.error;
  // Control characters are shown escaped, never raw.
  EnterWorldResult odd = enterWorld("a\x1b[2J/b");
  // The doubled backslash matches the four printed characters of the escape, not the control byte
  // itself.
  EXPECT_NE(odd.error.find("\"a\\x1b[2J/b\""), std::string::npos) << odd.error;
}

}  // namespace
