/*
 * Drives the prompt shown when a quitting game cannot write its world. A file placed where the
 * temporary folder belongs makes the save fail, and the failed result is handed to the prompt.
 * Clicks and outside events are scheduled by frame number beforehand, because ask() does not
 * return until the prompt has its answer.
 */
#include "app/ashgrove/unsaved_world_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/app/files.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/platform/platform.h"
#include "game_scene_fixture.h"

namespace {

namespace fs = std::filesystem;

// Does something to the world outside the game at one frame, as a player freeing disk space would.
class AtFrame : public engine::Behaviour {
 public:
  int frame = 0;
  std::function<void()> act;
  void update() override {
    // Matches one exact frame, so an action scheduled for a frame already past would not run.
    if (engine::Time::frameCount() == frame) act();
  }
};

class UnsavedWorldPrompt : public testing_support::GameScene {
 protected:
  // The game in play, quitting with a world it cannot write.
  void quitUnsaved() {
    enter("Prompted");
    ASSERT_TRUE(finishLoading());
    // Saving may have left a real folder here, and a file cannot be opened over a folder, so it is
    // cleared first.
    fs::remove_all(blocker());
    std::ofstream(blocker()) << "in the way";
    failed = SaveLoadManager::saveForQuit();
    ASSERT_NE(failed.error.find("Not a directory"), std::string::npos) << failed.error;
  }
  static std::string blocker() { return SerializationManager::saveFolder() + engine::temporaryFolderName; }
  // Clicks at a screen point (from the bottom-left) `after` frames from now.
  void clickLater(int after, int x, int y) {
    // Called at frame 100 with `after` 5, this moves at 105, presses at 106 and releases at 107.
    // Calls append to one script, which ask() parses.
    int at = engine::Time::frameCount() + after;
    script += std::to_string(at) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
              std::to_string(at + 1) + " button 0 down\n" + std::to_string(at + 2) + " button 0 up\n";
  }
  void atFrame(int after, std::function<void()> act) {
    auto* b = runtime->create("Outside")->add<AtFrame>();
    b->frame = engine::Time::frameCount() + after;
    b->act = std::move(act);
  }
  SaveResult ask() {
    runtime->service<engine::ScriptedInputSource>().setScript(engine::InputScript::parse(script));
    auto platform = engine::makeHeadlessPlatform();
    FrameDriver frames(*runtime, *platform, 1.0f / 60.0f);
    return askToSaveAgain(frames, failed);
  }

  // Screen points inside the prompt's two buttons, which share a row; they must follow any change
  // to its layout.
  static constexpr int buttonY = 210, tryAgainX = 490, quitAnywayX = 790;
  std::string script;
  SaveResult failed;
};

TEST_F(UnsavedWorldPrompt, TryAgainSavesOnceTheFaultIsMended) {
  quitUnsaved();
  testing_support::LogCapture log;
  clickLater(5, tryAgainX, buttonY);  // still blocked: the question stays
  atFrame(20, [] { fs::remove(blocker()); });
  clickLater(30, tryAgainX, buttonY);
  SaveResult last = ask();
  EXPECT_TRUE(last) << last.error;
  // The capture began after the first failed save, so the single line counted comes from the
  // prompt itself, even though its first retry fails too.
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const auto& line) { return line.second.find("cannot be saved") != std::string::npos; }),
            1);
  auto saved = SerializationManager::Load("Prompted");
  ASSERT_TRUE(saved);
  EXPECT_GT(saved->playerPosition.y, -999) << "the world was saved with the player's place";
}

TEST_F(UnsavedWorldPrompt, QuitAnywayOrAnotherQuitRequestGivesTheWorldUp) {
  quitUnsaved();
  const std::string before = engine::readFile(SerializationManager::savePath("Prompted"));
  clickLater(5, quitAnywayX, buttonY);
  SaveResult last = ask();
  EXPECT_NE(last.error.find("Not a directory"), std::string::npos) << "the reason stays with the answer";

  quitUnsaved();
  // Drops the click left from the first half, so that only the quit request can answer the prompt.
  script.clear();
  atFrame(5, [] { engine::Application::quit(); });  // a signal or a second close of the window
  EXPECT_FALSE(ask());
  // The quit request belongs to the whole process and would otherwise carry over into later tests.
  engine::Application::cancelQuit();
  EXPECT_EQ(engine::readFile(SerializationManager::savePath("Prompted")), before);
}

}  // namespace
