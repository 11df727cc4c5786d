// The game as a player's shell or a session manager starts and ends it: flags it refuses, signals, a
// world it cannot save, and content it cannot play.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "game/persistence/serialization_manager.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

const std::string game = ASHGROVE_EXE;

std::string textOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameProcess : public ::testing::Test {
 protected:
  GameProcess() { engine::Application::setPersistentDataPath(data.path); }

  Outcome headless(const std::string& flags) { return run(game + " --headless --data-dir " + data.path + " " + flags); }
  std::shared_ptr<SaveData> saved(const std::string& world) {
    engine::Application::setPersistentDataPath(data.path);
    return SerializationManager::Load(world);
  }
  // A copy of the built-in content for a test to break.
  fs::path contentCopy() {
    fs::path copy = fs::path(content.path) / "data";
    fs::copy(ASHGROVE_CONTENT, copy, fs::copy_options::recursive);
    return copy;
  }

  TempDir data, content;
};

TEST_F(GameProcess, FlagsThatWouldMisplaceFilesOrAWorldAreRefusedWithWhatToDo) {
  struct Refusal {
    const char* flags;
    const char* message;
  };
  for (const Refusal& r : {Refusal{"--data-dir ''", "--data-dir expects a folder"},
                           Refusal{"--scene Game --frames 1", "name it with --world NAME"}}) {
    Outcome out = run(game + " --headless " + r.flags);
    EXPECT_EQ(out.exitCode, 2) << r.flags << "\n" << out.output;
    EXPECT_NE(out.output.find(r.message), std::string::npos) << r.flags << "\n" << out.output;
  }
}

// A data folder the game cannot keep its files in ends the run before anything is played.
TEST_F(GameProcess, ADataFolderThatCannotBeUsedEndsTheRunWithStatus2AndTheReason) {
  std::ofstream(data.path + "/a file") << "not a folder";
  Outcome underAFile = run(game + " --headless --frames 1 --data-dir '" + data.path + "/a file/data'");
  EXPECT_EQ(underAFile.exitCode, 2) << underAFile.output;
  EXPECT_NE(underAFile.output.find("ashgrove: the data folder " + data.path + "/a file/data cannot be used: "),
            std::string::npos)
      << underAFile.output;

  // Readable and writable but not searchable, for a player who is not root.
  const fs::path locked = fs::path(data.path) / "locked";
  fs::create_directories(locked);
  std::string asPlayer;
  if (::geteuid() == 0) {
    if (run("command -v setpriv").exitCode != 0) GTEST_SKIP() << "setpriv is missing: no unprivileged player to be";
    fs::permissions(data.path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ASSERT_EQ(::chown(locked.c_str(), 65534, 65534), 0);
    asPlayer = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
  for (const char* flags : {"--frames 1", "--frames 1 --world Kept"}) {
    Outcome out = run(asPlayer + game + " --headless " + flags + " --data-dir " + locked.string());
    EXPECT_EQ(out.exitCode, 2) << flags << "\n" << out.output;
    EXPECT_NE(out.output.find("cannot be used: Permission denied"), std::string::npos) << flags << "\n" << out.output;
  }
  fs::permissions(locked, fs::perms::owner_all);
}

// A damaged save's cars, read at the origin under the terrain, come back at a spawn point on the ground
// and stay recorded; an hour far outside the day is taken into it.
TEST_F(GameProcess, ADamagedWorldsCarsLandOnTheGroundAndItsHourIsTakenIntoTheDay) {
  SaveData world;
  world.saveName = "Damaged";
  world.timeOfDay = -3e38f;
  world.allVehicles.emplace();
  for (Vec3 place : {Vec3{std::numeric_limits<float>::quiet_NaN(), 0, 0}, Vec3{1e38f, 5, 5}}) {
    auto car = std::make_shared<VehicleData>();
    car->title = "Hatchback";
    car->position = place;
    car->health = 300;
    world.allVehicles->push_back(car);
  }
  ASSERT_TRUE(SerializationManager::save("Damaged", world));
  const fs::path report = fs::path(data.path) / "report.json";
  Outcome out = headless("--world Damaged --frames 300 --report " + report.string());
  ASSERT_EQ(out.exitCode, 0) << out.output;
  nlohmann::json state = nlohmann::json::parse(textOf(report));
  ASSERT_TRUE(state["time_of_day"].is_number()) << state["time_of_day"];
  EXPECT_GE(state["time_of_day"].get<float>(), 0);
  EXPECT_LT(state["time_of_day"].get<float>(), 24);

  auto after = saved("Damaged");
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->timeOfDay >= 0 && after->timeOfDay < 24) << after->timeOfDay;
  std::vector<Vec3> damaged;
  for (const auto& car : *after->allVehicles)
    if (car->health == 300) damaged.push_back(car->position);
  ASSERT_EQ(damaged.size(), 2u) << "a damaged world's car was lost";
  for (Vec3 place : damaged) EXPECT_GT(place.y, 1) << place << ": under the terrain";
  EXPECT_GT(Vec3::distance(damaged[0], damaged[1]), 5) << "put on each other";
}

// A report or a picture the run was asked for and could not write is a failed run; a report written
// leaves nothing beside it.
TEST_F(GameProcess, AReportOrScreenshotThatCannotBeWrittenFailsTheRunWithTheReason) {
  const std::string missing = data.path + "/no such folder";
  struct Unwritable {
    std::string flags;
    const char* message;
  };
  for (const Unwritable& u : {Unwritable{"--report '" + missing + "/r.json'", "ashgrove: the report could not be written: "},
                              Unwritable{"--screenshot '" + missing + "/s.png'", "ashgrove: no screenshot could be taken: "}}) {
    Outcome out = headless("--frames 1 " + u.flags);
    EXPECT_EQ(out.exitCode, 1) << u.flags << "\n" << out.output;
    EXPECT_NE(out.output.find(u.message), std::string::npos) << u.flags << "\n" << out.output;
  }
  TempDir reports;
  ASSERT_EQ(headless("--frames 1 --report " + reports.path + "/r.json").exitCode, 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(reports.path)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"r.json"});
}

// Starts the game with `flags` (through `wrap`, which may put it on a virtual display), lets it play for
// `seconds` once its player is in the world (and runs `meanwhile`), sends it `signal` and returns its exit
// status (-1: ended by the signal, -3: the player never came into the world). A sanitizer build on a busy machine may take a minute
// to get there.
int signalWhilePlaying(const std::string& dataDir, const std::string& flags, int signal, double seconds,
                       const std::function<std::string(const std::string&)>& wrap,
                       const std::function<void()>& meanwhile = {}) {
  const fs::path log = fs::path(dataDir) / "logs" / "ashgrove.log", pidFile = fs::path(dataDir) / "pid";
  std::string command = "sh -c 'echo $$ > " + pidFile.string() + "; exec " + game + " " + flags + " --data-dir " + dataDir +
                        "' > /dev/null 2>&1";
  pid_t child = fork();
  if (child < 0) return -2;
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", wrap(command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool inTheWorld = false;
  while (!(inTheWorld = textOf(log).find("The player is in the world") != std::string::npos) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string pid = textOf(pidFile);
  if (pid.empty() || !inTheWorld) {
    if (!pid.empty()) ::kill(std::stoi(pid), SIGKILL);  // leave nothing running
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return pid.empty() ? -2 : -3;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  if (meanwhile) meanwhile();
  ::kill(std::stoi(pid), signal);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(GameProcess, TermAndHangUpSaveTheWorldAndQuitAsAPlayerWould) {
  auto asIs = [](const std::string& command) { return command; };
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(data.path);
    fs::create_directories(data.path);
    EXPECT_EQ(signalWhilePlaying(data.path, "--headless --frame-time 0.1 --world Signalled", signal, 0.2, asIs), 0);
    auto world = saved("Signalled");
    ASSERT_TRUE(world);
    EXPECT_GT(world->playerPosition.y, -999) << "saved without the player's place";
  }
}

// Two games on one world would overwrite each other's saves: the second is refused while the first plays.
TEST_F(GameProcess, ASecondGameOnAWorldInPlayIsRefusedNamingTheWorld) {
  Outcome second;
  auto asIs = [](const std::string& command) { return command; };
  EXPECT_EQ(signalWhilePlaying(data.path, "--headless --frame-time 0.1 --world Shared", SIGTERM, 0, asIs,
                               [&] { second = headless("--world Shared --frames 400"); }),
            0);
  EXPECT_EQ(second.exitCode, 2) << second.output;
  EXPECT_NE(second.output.find("ashgrove: the world \"Shared\" is being played by another game"), std::string::npos)
      << second.output;
  // Once the first has quit, the world is free again.
  EXPECT_EQ(headless("--world Shared --frames 1").exitCode, 0);
}

TEST_F(GameProcess, TermSavesTheWorldOfAWindowToo) {
  if (!haveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to draw on";
  EXPECT_EQ(signalWhilePlaying(data.path, "--world Windowed", SIGTERM, 0.5, underXvfb), 0);
  auto world = saved("Windowed");
  ASSERT_TRUE(world);
  EXPECT_GT(world->playerPosition.y, -999) << "saved without the player's place";
}

TEST_F(GameProcess, AWorldThatCannotBeSavedAtQuitEndsAHeadlessRunWithTheReason) {
  ASSERT_EQ(headless("--world Stuck --frames 1").exitCode, 0);
  // A file where the temporary folder goes fails every save, whoever runs the game.
  const std::string blocker = SerializationManager::saveFolder() + engine::temporaryFolderName;
  fs::remove_all(blocker);
  std::ofstream(blocker) << "in the way";
  Outcome out = headless("--world Stuck --frames 200");
  EXPECT_EQ(out.exitCode, 1) << out.output;
  EXPECT_NE(out.output.find("ashgrove: the world \"Stuck\" could not be saved: "), std::string::npos) << out.output;
  EXPECT_NE(out.output.find("Not a directory"), std::string::npos) << out.output;
}

TEST_F(GameProcess, ContentThatBreaksTheGameSceneEndsAHeadlessRunWithTheMessage) {
  ASSERT_EQ(headless("--world Kept --frames 1").exitCode, 0);
  auto before = saved("Kept");
  before->timeOfDay = 17.5f;
  ASSERT_TRUE(SerializationManager::save("Kept", *before));
  const std::string bytes = engine::readFile(SerializationManager::savePath("Kept"));

  struct Break {
    const char* what;
    const char* file;
    const char* find;
    const char* replace;
    const char* message;
  };
  for (const Break& b : {Break{"the scene file", "Scenes/Game.json", "\"objects\": [", "\"objects\": [{\"bogus\": 1},",
                               "unknown key"},
                         Break{"an item file only the catalogue reads", "Items/Antibiotics.json", "\"title\"", "\"bogus\": 1, \"title\"", "no such field"}}) {
    SCOPED_TRACE(b.what);
    fs::path copy = contentCopy();
    std::string text = textOf(copy / b.file);
    auto at = text.find(b.find);
    ASSERT_NE(at, std::string::npos);
    std::ofstream(copy / b.file) << text.replace(at, std::string(b.find).size(), b.replace);
    Outcome out = run("ASHGROVE_CONTENT_DIR=" + copy.string() + " " + game + " --headless --world Kept --frames 300 --data-dir " +
                      data.path);
    EXPECT_EQ(out.exitCode, 1) << out.output;
    EXPECT_NE(out.output.find("ashgrove: the scene \"Game\" could not be loaded: "), std::string::npos) << out.output;
    EXPECT_NE(out.output.find(b.message), std::string::npos) << out.output;
    EXPECT_EQ(engine::readFile(SerializationManager::savePath("Kept")), bytes) << "the world was written";
    fs::remove_all(copy);
  }
}

// Without a data folder named, files go where the desktop expects them; what an older version left in the
// data folder moves to its place once, and the saves stay.
TEST_F(GameProcess, FilesLiveInTheDesktopsFoldersAndOldOnesMoveThereOnce) {
  fs::path home = data.path, share = home / "share/ashgrove", config = home / "config/ashgrove",
           state = home / "state/ashgrove", cache = home / "cache/ashgrove";
  fs::create_directories(share / "logs");
  fs::create_directories(share / "cache/navmesh");
  std::ofstream(share / "preferences.json") << R"({"gfxTier": 2})";
  std::ofstream(share / "logs/ashgrove.log") << "an old run";
  std::ofstream(share / "cache/navmesh/old.bin") << "baked";
  std::string env = "env -u ASHGROVE_DATA_DIR HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "share").string() +
                    " XDG_CONFIG_HOME=" + (home / "config").string() + " XDG_STATE_HOME=" + (home / "state").string() +
                    " XDG_CACHE_HOME=" + (home / "cache").string() + " ";
  Outcome out = run(env + game + " --headless --frames 2 --world Desk");
  ASSERT_EQ(out.exitCode, 0) << out.output;
  EXPECT_TRUE(fs::exists(share / "savegame/Desk.save")) << "saves stay in the data home";
  EXPECT_EQ(textOf(config / "preferences.json"), R"({"gfxTier": 2})");
  EXPECT_FALSE(fs::exists(share / "preferences.json"));
  EXPECT_EQ(textOf(state / "ashgrove.1.log"), "an old run") << "the old log, rotated once this run's began";
  EXPECT_NE(textOf(state / "ashgrove.log").find("started"), std::string::npos);
  EXPECT_EQ(textOf(cache / "navmesh/old.bin"), "baked");
  EXPECT_FALSE(fs::exists(share / "logs"));
  EXPECT_FALSE(fs::exists(share / "cache"));
  EXPECT_NE(out.output.find("Moved " + (share / "preferences.json").string() + " to "), std::string::npos) << out.output;

  // --data-dir keeps everything in the one folder, as before.
  TempDir one;
  ASSERT_EQ(run(env + game + " --headless --frames 2 --world Desk --data-dir " + one.path).exitCode, 0);
  EXPECT_TRUE(fs::exists(fs::path(one.path) / "logs/ashgrove.log"));
  EXPECT_TRUE(fs::exists(fs::path(one.path) / "savegame/Desk.save"));
}

}  // namespace
