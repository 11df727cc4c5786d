/*
 * Ties together the console's widgets, which data files set through reflect(), and the state that
 * keeps the log text short and laid out. update() handles the toggle key, and lateUpdate() does
 * the work that commands and log messages put off until the end of the frame. Whether the console
 * is open is read from consoleContainer alone.
 */
#pragma once
#include <deque>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/console/commands_processor.h"

// The on-screen log of the application, with a command line. Backquote opens and closes it.
class DeveloperConsole : public engine::Behaviour {
 public:
  // Older lines are dropped beyond this, so a long session does not grow the text without end.
  static constexpr std::size_t lineLimit = 1000;

  engine::Ref<engine::Object> consoleContainer;
  engine::Ref<engine::ui::Text> consoleText;
  // Takes the text's preferred height in resize().
  engine::Ref<engine::ui::RectTransform> textContainer;
  engine::Ref<engine::ui::Button> clearButton;
  engine::Ref<engine::ui::Button> minimizeButton;
  engine::Ref<engine::ui::Button> maximizeButton;
  engine::Ref<engine::ui::Button> enterButton;
  // Optional: without it, a submitted line is cleared and nothing runs.
  engine::Ref<CommandsProcessor> commandsProcessor;
  engine::Ref<engine::ui::InputField> commandsInput;

  template <class R>
  static void reflect(R& r) {
    r.field("consoleContainer", &DeveloperConsole::consoleContainer)
        .field("consoleText", &DeveloperConsole::consoleText)
        .field("textContainer", &DeveloperConsole::textContainer)
        .field("clearButton", &DeveloperConsole::clearButton)
        .field("minimizeButton", &DeveloperConsole::minimizeButton)
        .field("maximizeButton", &DeveloperConsole::maximizeButton)
        .field("enterButton", &DeveloperConsole::enterButton)
        .field("commandsProcessor", &DeveloperConsole::commandsProcessor)
        .field("commandsInput", &DeveloperConsole::commandsInput);
  }

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

  void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogKind kind);
  void ProcessInput(const std::string& input);
  void ClearConsole();
  void Minimize();
  void Maximize();
  // False without a container, so the toggle key then calls Maximize() each time.
  bool isOpen() const { return consoleContainer && consoleContainer->activeSelf(); }

  static const char* colorOf(engine::LogKind kind);
  std::size_t lineCount() const { return lines_.size(); }

 private:
  void resize();
  void bindButtons();

  // The first start is 0 again after each trim. There is one entry for each message, so a message
  // with line breaks inside counts once.
  std::deque<std::size_t> lines_;  // where each line starts in the text
  // Set by a logged message and cleared by lateUpdate(), however many messages came between.
  bool resizePending_ = false;
  bool refocus_ = false;
  // Only meaningful while listening_ is true.
  engine::Log::Stream::Id logSubscription_ = 0;
  bool listening_ = false;
};
