/*
 * Runs the developer console inside a live headless-style fixture: log calls and typed commands go
 * in, and the tests read back the rich text, the line count and the input field. The fixture loads
 * the main menu, whose scene spawns the console, so each test starts with one already reachable
 * through the spawner's static pointer. Key presses and typed text pass through the input service
 * and need a frame to arrive, while direct calls such as ProcessInput are checked at once.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/ashgrove/register.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/console/console_spawner.h"
#include "game/console/developer_console.h"
#include "support/runtime_fixture.h"

namespace {

using testing_support::RuntimeTest;

// The console as the build ships it, spawned by the front end's scenes.
class Console : public RuntimeTest {
 protected:
  Console() {
    engine::Application::setPersistentDataPath(dataDir.path);
    // Each test builds a new fixture, but the static initialiser runs its comma expression once
    // per process, so the types are registered a single time.
    static bool registered = (registerTypes(), true);
    (void)registered;
    auto& scenes = engine::Runtime::current().service<engine::SceneManager>();
    scenes.registerSceneFile(0, "MainMenu", "Scenes/MainMenu");
    scenes.registerSceneFile(2, "Options", "Scenes/Options");
    scenes.loadScene("MainMenu");
    frames(2);
  }
  DeveloperConsole& console() { return *ConsoleSpawner::console; }
  std::string text() { return console().consoleText->text; }
  // Press and release get a frame each, so pressing the same key again later counts as a new
  // press; BackQuote relies on this to open and then close the console.
  void press(engine::Key key) {
    engine::Runtime::current().service<engine::Input>().keyChanged(key, true);
    frames(1);
    engine::Runtime::current().service<engine::Input>().keyChanged(key, false);
    frames(1);
  }
  testing_support::TempDir dataDir;
};

TEST_F(Console, LogLinesAreTimeStampedAndColouredByKind) {
  console().ClearConsole();
  engine::Log::warning("careful");
  engine::Log::error("broken");
  engine::Log::info("hello");
  std::regex line(R"(\[\d\d:\d\d:\d\d\]><color=(\w+)>([^<]*)</color>)");
  std::vector<std::pair<std::string, std::string>> seen;
  // The regex iterators point into the string they walk, so the text is held in a local; text()
  // returns a temporary that would be gone after the first statement.
  std::string t = text();
  for (std::sregex_iterator it(t.begin(), t.end(), line), end; it != end; ++it) seen.push_back({(*it)[1], (*it)[2]});
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"yellow", "careful"}, {"red", "broken"}, {"white", "hello"}}));
  EXPECT_STREQ(DeveloperConsole::colorOf(engine::LogKind::Exception), "red");
  EXPECT_STREQ(DeveloperConsole::colorOf(engine::LogKind::Assertion), "white");
}

TEST_F(Console, ClearingThenLoggingLeavesOneLineAndTheTextFitsItsContainer) {
  console().ClearConsole();
  EXPECT_EQ(text(), "");
  engine::Log::info("one");
  EXPECT_EQ(console().lineCount(), 1u);
  std::string t = text();
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 1);
  frames(1);
  float height = console().consoleText->preferredHeight();
  EXPECT_GT(height, 0);
  EXPECT_FLOAT_EQ(console().textContainer->sizeDelta.y, height);
  EXPECT_FLOAT_EQ(console().textContainer->anchoredPosition.y, height);
}

TEST_F(Console, KeepsTheLastThousandLines) {
  for (int i = 0; i < 1200; ++i) engine::Log::info("line " + std::to_string(i));
  EXPECT_EQ(console().lineCount(), DeveloperConsole::lineLimit);
  std::string t = text();
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 1000);
  EXPECT_EQ(t.rfind("[", 0), 0u) << "the text starts at a whole line";
  EXPECT_EQ(text().find("line 199<"), std::string::npos);
  EXPECT_NE(text().find("line 200<"), std::string::npos);
  EXPECT_NE(text().find("line 1199<"), std::string::npos);
}

TEST_F(Console, SurvivesSceneChangesAsTheOnlyConsole) {
  DeveloperConsole* first = &console();
  engine::Runtime::current().service<engine::SceneManager>().loadScene("Options");
  frames(2);
  engine::Runtime::current().service<engine::SceneManager>().loadScene("MainMenu");
  frames(2);
  EXPECT_EQ(&console(), first);
  EXPECT_EQ(runtime->findAll<DeveloperConsole>(true).size(), 1u);
}

TEST_F(Console, BackquoteOpensItAndTheCommandLineRunsWhatIsTyped) {
  EXPECT_FALSE(console().isOpen());
  press(engine::Key::BackQuote);
  ASSERT_TRUE(console().isOpen());
  EXPECT_TRUE(console().commandsInput->isFocused());
  // The key that opens the console also types its own character, so the text here begins with one;
  // the field must drop it and keep the rest.
  engine::Runtime::current().service<engine::Input>().textTyped("`version");
  frames(1);
  EXPECT_EQ(console().commandsInput->text(), "version") << "the backquote is never part of a command";
  testing_support::LogCapture log;
  press(engine::Key::Return);
  EXPECT_TRUE(log.contains("[Command] version"));
  EXPECT_EQ(console().commandsInput->text(), "");
  engine::Runtime::current().service<engine::Input>().textTyped("check-sdk");  // straight on with the next command
  frames(1);
  press(engine::Key::Return);
  EXPECT_TRUE(log.contains("Banner initialized: "));
  press(engine::Key::BackQuote);
  EXPECT_FALSE(console().isOpen());
}

TEST_F(Console, ButtonsMinimizeMaximizeClearAndEnter) {
  console().Maximize();
  console().commandsInput->setText("nonsense");
  testing_support::LogCapture log;
  console().enterButton->onClick.raise();
  EXPECT_TRUE(log.contains("Command not found: nonsense"));
  console().clearButton->onClick.raise();
  EXPECT_EQ(console().lineCount(), 0u);
  console().minimizeButton->onClick.raise();
  EXPECT_FALSE(console().isOpen());
}

// The space at index 5000 gives the long line one place to break, leaving runs of 5000 and 4999
// characters. The NUL is appended as a char because a string literal would end there. Building the
// draw list makes the UI process this text as well as store it.
TEST_F(Console, HugeLinesAndControlCharactersAreHandled) {
  std::string huge(10000, 'x');
  huge[5000] = ' ';
  engine::Log::info(huge);
  engine::Log::info(std::string("bell\a tab\t nul") + '\0' + "after");
  console().Maximize();
  frames(2);
  runtime->service<engine::ui::UiSystem>().buildDrawList();
  console().ProcessInput(std::string(10000, 'y'));
  EXPECT_NE(text().find("Command not found: yyyy"), std::string::npos);
  console().ProcessInput("\x01\x02 \x7f");
  EXPECT_EQ(console().commandsInput->text(), "");
}

TEST_F(Console, AnErrorInACommandIsLoggedAndTheConsoleGoesOn) {
  // The handler goes straight into the command table, so the throw happens inside ProcessInput. If
  // it escaped from there, the test would fail before its checks on the log and the emptied field.
  console().commandsProcessor->commands["explode"] = [](const std::vector<ConsoleArgument>&) {
    throw std::runtime_error("boom");
  };
  testing_support::LogCapture log;
  console().ProcessInput("explode");
  EXPECT_TRUE(log.contains("boom"));
  EXPECT_EQ(console().commandsInput->text(), "");
}

}  // namespace
