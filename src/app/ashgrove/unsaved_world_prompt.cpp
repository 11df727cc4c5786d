/*
 * Puts the question to the player by running frames of its own until it is settled. The buttons
 * only set a local choice, which the loop acts on once the frame is over: a successful retry
 * returns true, a failed one shows the new reason and keeps asking.
 */
#include "app/ashgrove/unsaved_world_prompt.h"

#include "app/ashgrove/message_screen.h"
#include "engine/app/application.h"
#include "engine/core/time.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/persistence/serialization_manager.h"

std::string unsavedWorld() {
  const auto& manager = SaveLoadManager::instance;
  return manager ? manager->saveError() : std::string();
}

namespace {

// Needs a current world, since its name is read through SaveData::current().
std::string explanation() {
  return "The world " + SerializationManager::printableName(SaveData::current()->saveName) + " could not be saved:\n" +
         unsavedWorld() + "\n\nWhat was played since the last save is lost if you quit now.";
}

}  // namespace

bool askToSaveAgain(FrameDriver& frames) {
  enum class Choice { None, TryAgain, QuitAnyway } choice = Choice::None;
  engine::Time::setTimeScale(0);  // the world holds still while the player decides
  // An earlier quit request must be cleared, or the loop below would end after its first frame.
  engine::Application::cancelQuit();
  engine::Ref<MessageScreen> screen = MessageScreen::show(
      "The world could not be saved", explanation(),
      {{"Try again", [&] { choice = Choice::TryAgain; }}, {"Quit anyway", [&] { choice = Choice::QuitAnyway; }}});
  while (frames.step() && !engine::Application::quitRequested() && choice != Choice::QuitAnyway) {
    if (choice != Choice::TryAgain) continue;
    // Cleared before the attempt so that one press saves once.
    choice = Choice::None;
    if (SaveLoadManager::instance->updateSave()) return true;
    screen->setMessage(explanation());
  }
  return false;
}
