/*
 * Checks the preference store against real files in a temporary folder, then the clock's text
 * formats and the choice of data folder. The store tests write a file or set values, call reload
 * to drop what is in memory, and read again, so what they see has been through the disk. Bad input
 * is checked on three sides: the value returned, the log line, and what becomes of the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/application.h"
#include "engine/app/clock.h"
#include "engine/app/files.h"
#include "engine/app/preferences.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// The data path has to be set before reload, or the store would read another folder's file. The
// store is static and outlives each test, hence the reload for every one.
class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() {
    Application::setPersistentDataPath(dir.path);
    Preferences::reload();
    Log::setEchoToStderr(false);
  }
  ~PreferencesTest() override { Log::setEchoToStderr(true); }
  testing_support::TempDir dir;
};

TEST_F(PreferencesTest, RoundTripThroughTheFile) {
  EXPECT_EQ(Preferences::getString("hair"), "");
  EXPECT_EQ(Preferences::getInt("quality"), 0);
  EXPECT_EQ(Preferences::getFloat("volume"), 0.0f);
  Preferences::setString("hair", "Mohawk ünd");
  Preferences::setInt("quality", 2);
  Preferences::setFloat("volume", -12.5f);
  // Nothing is saved explicitly, so the setters themselves must have written the file by now.
  Preferences::reload();
  EXPECT_EQ(Preferences::getString("hair"), "Mohawk ünd");
  EXPECT_EQ(Preferences::getInt("quality"), 2);
  EXPECT_FLOAT_EQ(Preferences::getFloat("volume"), -12.5f);
  EXPECT_TRUE(Preferences::hasKey("quality"));
  Preferences::deleteKey("quality");
  Preferences::reload();
  EXPECT_FALSE(Preferences::hasKey("quality"));
  // No temporary file is left beside the store.
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_TRUE(e.path().filename() == "preferences.json" || e.path().filename() == engine::temporaryFolderName)
        << e.path();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path + "/" + engine::temporaryFolderName));
}

// A damaged file stays as it is until the player changes a setting, and is kept as ".bad" then.
TEST_F(PreferencesTest, UnreadableFileReadsAsEmptyAndStaysUntilASettingChanges) {
  // The first text is no JSON at all; the second is valid JSON but not an object of keys.
  for (const char* bad : {"{not json", "[1, 2]"}) {
    std::ofstream(Preferences::filePath()) << bad;
    Preferences::reload();
    // Capturing after reload is early enough because the file is read, and the complaint logged,
    // at the first get.
    testing_support::LogCapture capture;
    EXPECT_EQ(Preferences::getString("a"), "") << bad;
    EXPECT_TRUE(capture.contains("unreadable")) << bad;
    // Storing 0 counts as a change although a missing key reads as 0 too.
    Preferences::setInt("same", 0);
    Preferences::deleteKey("same");
    EXPECT_EQ(readFile(Preferences::filePath()).find(bad) == 0, false) << "written once a setting changed";
    EXPECT_EQ(readFile(Preferences::filePath() + ".bad"), bad);
    Preferences::setInt("after", 1);  // the store works on
    Preferences::reload();
    EXPECT_EQ(Preferences::getInt("after"), 1);
    // Removed so that the second round has to make its own copy.
    std::filesystem::remove(Preferences::filePath() + ".bad");
  }
}

TEST_F(PreferencesTest, ABadEntryIsLoggedWithFileKeyAndValueAndTheGoodOnesAreKept) {
  const std::string file = R"({"gfxTier": 2, "hair": "Mohawk", "masterVolume": [1], "sensivity": true})";
  std::ofstream(Preferences::filePath()) << file;
  Preferences::reload();
  testing_support::LogCapture capture;
  EXPECT_EQ(Preferences::getInt("gfxTier"), 2);
  EXPECT_EQ(Preferences::getString("hair"), "Mohawk");
  EXPECT_FLOAT_EQ(Preferences::getFloat("masterVolume", 1), 1);
  EXPECT_FALSE(Preferences::hasKey("sensivity"));
  EXPECT_TRUE(capture.contains(Preferences::filePath() + ": preference 'masterVolume': [1]"));
  EXPECT_TRUE(capture.contains(Preferences::filePath() + ": preference 'sensivity': true"));
  Preferences::setInt("gfxTier", 2);  // what is stored already: nothing is written
  EXPECT_EQ(readFile(Preferences::filePath()), file);
  // A real change rewrites the store, so the original text, bad entries included, moves to ".bad".
  Preferences::setInt("gfxTier", 1);
  Preferences::reload();
  EXPECT_EQ(Preferences::getInt("gfxTier"), 1);
  EXPECT_EQ(Preferences::getString("hair"), "Mohawk");
  EXPECT_EQ(readFile(Preferences::filePath() + ".bad"), file);
}

// An int ends at 2147483647 and a float near 3.4e38, so 3e9 is too large for "quality" but fits
// "fine". Exactly three lines are expected, one for each bad entry and none for the good one.
TEST_F(PreferencesTest, ANumberOutOfRangeIsAnErrorNamingFileKeyAndValueAndReadsAsTheDefault) {
  std::ofstream(Preferences::filePath()) << R"({"quality": 3e9, "volume": 1e39, "count": -3000000000, "fine": 3e9})";
  Preferences::reload();
  testing_support::LogCapture capture;
  EXPECT_EQ(Preferences::getInt("quality", 2), 2);
  EXPECT_EQ(Preferences::getFloat("volume", -1), -1);
  EXPECT_EQ(Preferences::getInt("count", 5), 5);
  EXPECT_FLOAT_EQ(Preferences::getFloat("fine"), 3e9f);
  ASSERT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(capture.lines[0].first, LogKind::Error);
  for (const char* text : {"preference 'quality': 3000000000.0 is out of range", "preference 'volume': 1e+39",
                           "preference 'count': -3000000000 is out of range"})
    EXPECT_TRUE(capture.contains(Preferences::filePath() + ": " + text)) << text;

  // 1e999 is too large even for a double, so parsing fails and the whole file counts as
  // unreadable, not just the one entry.
  std::ofstream(Preferences::filePath()) << R"({"quality": 1e999})";
  Preferences::reload();
  EXPECT_EQ(Preferences::getInt("quality", 2), 2);
  EXPECT_TRUE(capture.contains("field 'quality': number overflow parsing '1e999'"));
  EXPECT_EQ(readFile(Preferences::filePath()), R"({"quality": 1e999})") << "left as it is";
}

TEST(ClockTest, FixedFormats) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1 mktime
  // works out daylight saving itself.
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 23;
  tm.tm_hour = 19;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  auto t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  EXPECT_EQ(Clock::longDate(t), "Wednesday, December 23, 2026");
  EXPECT_EQ(Clock::longTime(t), "7:05:09 PM");
  EXPECT_EQ(Clock::hoursMinutesSeconds(t), "19:05:09");
}

// Each variable is removed before the next is tried, as the earlier one would win. The trailing
// slash of "/tmp/a/" is dropped.
TEST(ApplicationTest, DataFolderFollowsEnvironment) {
  setenv("ASHGROVE_DATA_DIR", "/tmp/a/", 1);
  EXPECT_EQ(Application::defaultPersistentDataPath(), "/tmp/a");
  unsetenv("ASHGROVE_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(Application::defaultPersistentDataPath(), "/tmp/xdg/ashgrove");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(Application::defaultPersistentDataPath(), "/home/p/.local/share/ashgrove");
}

}  // namespace
