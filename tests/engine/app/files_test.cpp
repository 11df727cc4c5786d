/*
 * Checks that files are replaced atomically: content goes through a temporary folder beside the
 * target, and a failed write leaves the old file intact and no leftovers. A lock on a temporary
 * file marks a write in progress, which tells the clean-up what to keep. The cases use the real
 * file system, including a tiny mounted disk that can be filled.
 */
#include "engine/app/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(Files, AStaleTemporaryIsRemovedButOneAWriteStillHoldsIsNot) {
  TempDir dir;
  engine::writeFileAtomically(dir.path + "/data.json", "{}");  // makes the temporary folder
  const fs::path temporaries = fs::path(dir.path) / engine::temporaryFolderName;
  const fs::path stale = temporaries / "killed01.tmp", held = temporaries / "running1.tmp";
  const fs::path foreign = temporaries / "notes.txt";  // not a name the writer gives
  for (const fs::path& p : {stale, held, foreign}) std::ofstream(p) << "partial";
  // A flock belongs to this one opening of the file, so it also holds against another opening in
  // the same process. Closing the descriptor releases it, and the second clean-up then removes the
  // file.
  int writer = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);  // as a save in progress holds its file

  engine::removeStaleTemporaryFiles(dir.path);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(foreign));
  ::close(writer);
  engine::removeStaleTemporaryFiles(dir.path);
  EXPECT_FALSE(fs::exists(held));
}

TEST(Files, AWriteKeepsTheModeOfTheFileItReplacesAndRefusesWhatIsNoFile) {
  TempDir dir;
  const std::string file = dir.path + "/kept.json";
  std::ofstream(file) << "old";
  ::chmod(file.c_str(), 0600);
  engine::writeFileAtomically(file, "new");
  EXPECT_EQ(engine::readFile(file), "new");
  // Only the owner may read or write, as set on the old file, so replacing it does not widen
  // access.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  const std::string folder = dir.path + "/folder.json";
  fs::create_directory(folder);
  EXPECT_THROW(engine::writeFileAtomically(folder, "x"), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(fs::path(dir.path) / engine::temporaryFolderName));
}

// The listing itself opens a descriptor and counts it. Both counts include it, so comparing them
// still works.
std::size_t openDescriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST(Files, AWriteToAFullDiskFailsWithTheReasonAndLeavesTheOldFileAndNothingOpen) {
  TempDir dir;
  // Mounting needs privileges, so the test is skipped without them. The checks that follow do not
  // end the test when they fail, so the unmount at the end is still reached.
  if (::mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "mounting a tmpfs is not permitted here (" << std::strerror(errno) << ")";
  const std::string file = dir.path + "/world.save";
  engine::writeFileAtomically(file, "old");
  std::size_t open = openDescriptors();
  // Repeating the failure makes a descriptor leaked on each attempt show up in the count.
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      engine::writeFileAtomically(file, std::string(1 << 20, 'x'));
      ADD_FAILURE() << "a megabyte fitted on a 64 KiB disk";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(engine::readFile(file), "old");
  EXPECT_TRUE(fs::is_empty(fs::path(dir.path) / engine::temporaryFolderName));
  EXPECT_EQ(openDescriptors(), open);
  ::umount2(dir.path.c_str(), MNT_DETACH);
}

}  // namespace
