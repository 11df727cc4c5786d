/*
 * Drives the binding store through its file: changes go in through set or as raw text at the
 * file's path, and come back through key and pad. The store is static, so reload stands for a new
 * run by dropping what memory holds. Reading is lazy: the file is parsed at the first query after
 * a reload, which lets a test write its own file after the fixture is built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/application.h"
#include "engine/app/files.h"
#include "engine/input/input.h"
#include "game/player/bindings.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Control, engine::Key;

class BindingsFile : public testing_support::RuntimeTest {
 protected:
  // dir is already constructed when this body runs, though it is declared below. The reload drops
  // bindings that an earlier test left in the static store.
  BindingsFile() {
    engine::Application::setPersistentDataPath(dir.path);
    Bindings::reload();
  }
  testing_support::TempDir dir;
};

TEST_F(BindingsFile, AChangeIsKeptByScancodeAndReadBackInTheNextRun) {
  Bindings::set(Action::jump, false, Control::key(Key::E));
  Bindings::set(Action::fire, true, Control::pad(engine::GamepadButton::RightShoulder));
  Bindings::set(Action::moveForward, true, Control::pad(engine::GamepadButton::South));  // the stick's: refused
  std::string file = engine::readFile(Bindings::filePath());
  EXPECT_NE(file.find("\"keyboard\": 8"), std::string::npos) << "E is scancode 8\n" << file;
  Bindings::reload();
  EXPECT_EQ(Bindings::key(Action::jump), Control::key(Key::E));
  EXPECT_EQ(Bindings::pad(Action::fire), Control::pad(engine::GamepadButton::RightShoulder));
  EXPECT_TRUE(Bindings::pad(Action::moveForward).none());
  Bindings::resetToDefaults();
  EXPECT_EQ(Bindings::key(Action::jump), Control::key(Key::Space));
}

// Bad entries are logged with the file, the action and the value; the good ones are kept, the bad ones
// read as their defaults, and the file stays as it is until the player changes a binding.
TEST_F(BindingsFile, BadEntriesAreLoggedAndDefaultedAndTheFileIsLeftAlone) {
  // interact is sound, and so is fire's keyboard value, since a mouse button may stand there by
  // name. A key's letter is refused: crouch's "C" is logged as bad although C is also the default
  // it falls back to.
  const std::string damaged = R"({
    "interact": {"keyboard": 10},
    "jump": {"keyboard": 9999, "gamepad": "Nose"},
    "crouch": {"keyboard": "C"},
    "reload": "R",
    "teleport": {"keyboard": 20},
    "fire": {"keyboard": "mouse 1", "mouse": 0}
  })";
  std::ofstream(Bindings::filePath()) << damaged;
  // The capture has to exist before the first key call, because that call parses the file and logs
  // the bad entries.
  testing_support::LogCapture log;
  EXPECT_EQ(Bindings::key(Action::interact), Control::key(Key::G)) << "scancode 10 is G";
  EXPECT_EQ(Bindings::key(Action::fire), Control::mouse(1));
  EXPECT_EQ(Bindings::key(Action::jump), Control::key(Key::Space));
  EXPECT_EQ(Bindings::pad(Action::jump), Control::pad(engine::GamepadButton::South));
  EXPECT_EQ(Bindings::key(Action::crouch), Control::key(Key::C));
  EXPECT_EQ(Bindings::key(Action::reload), Control::key(Key::R));
  const std::string path = Bindings::filePath() + ": ";
  for (const std::string line : {"\"jump\" keyboard = 9999 is not a key", "\"jump\" gamepad = \"Nose\" is not a gamepad",
                                 "\"crouch\" keyboard = \"C\" is not a key", "\"reload\": \"R\" is not an object",
                                 "unknown action \"teleport\"", "\"fire\" mouse = 0: only"})
    EXPECT_TRUE(log.contains(path + line)) << line;
  EXPECT_EQ(engine::readFile(Bindings::filePath()), damaged);

  // set rewrites the whole file, so interact's 10 must be written out again from memory along with
  // the new map key.
  Bindings::set(Action::map, false, Control::key(Key::N));
  Bindings::reload();
  EXPECT_EQ(Bindings::key(Action::interact), Control::key(Key::G)) << "the good entry survived the rewrite";
  EXPECT_EQ(Bindings::key(Action::map), Control::key(Key::N));
}

TEST_F(BindingsFile, AnUnreadableFileGivesTheDefaults) {
  std::ofstream(Bindings::filePath()) << "{ not json";
  testing_support::LogCapture log;
  EXPECT_EQ(Bindings::key(Action::interact), Control::key(Key::F));
  EXPECT_TRUE(log.contains(Bindings::filePath() + ": unreadable"));
}

// The move keys are the axes' keys, so rebinding them moves the player's walking too.
TEST_F(BindingsFile, TheMoveKeysDriveTheAxes) {
  Bindings::set(Action::moveForward, false, Control::key(Key::I));
  auto& input = engine::Runtime::current().service<engine::Input>();
  // The axes keep their own copy of the keys, so a changed binding reaches them through this call.
  Bindings::applyToAxes(input);
  input.keyChanged(Key::I, true);
  frames(1);
  EXPECT_EQ(input.getAxisRaw("Vertical"), 1);
  EXPECT_EQ(input.axis("Vertical").positive, Key::I);
}

}  // namespace
