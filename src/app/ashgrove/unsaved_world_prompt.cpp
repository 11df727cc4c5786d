/*
 * Runs the frames itself while the question is on screen, so the caller's own loop waits here. The
 * buttons only record a choice; the loop acts on it after the frame, saving again or leaving with
 * the last error.
 */
#include "app/ashgrove/unsaved_world_prompt.h"

#include "app/ashgrove/message_screen.h"
#include "engine/app/application.h"
#include "engine/core/time.h"
#include "game/persistence/scene/save_load_manager.h"
#include "game/persistence/serialization_manager.h"

namespace {

std::string explanation(const SaveResult& failed) {
  return "The world " + SerializationManager::printableName(SaveData::current()->saveName) + " could not be saved:\n" +
         failed.error + "\n\nWhat was played since the last save is lost if you quit now.";
}

}  // namespace

SaveResult askToSaveAgain(FrameDriver& frames, SaveResult failed) {
  enum class Choice { None, TryAgain, QuitAnyway } choice = Choice::None;
  engine::Time::setTimeScale(0);  // the world holds still while the player decides
  // A quit request still pending here would end the loop below after its first frame.
  engine::Application::cancelQuit();
  engine::Ref<MessageScreen> screen = MessageScreen::show(
      "The world could not be saved", explanation(failed),
      {{"Try again", [&] { choice = Choice::TryAgain; }}, {"Quit anyway", [&] { choice = Choice::QuitAnyway; }}});
  while (frames.step() && !engine::Application::quitRequested() && choice != Choice::QuitAnyway) {
    if (choice != Choice::TryAgain) continue;
    // Cleared before the save, so that one press makes one try and not one per frame.
    choice = Choice::None;
    failed = SaveLoadManager::saveForQuit();
    if (failed) return failed;
    // The new try may have failed for another reason.
    screen->setMessage(explanation(failed));
  }
  return failed;
}
