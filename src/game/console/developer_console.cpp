/*
 * Shows the engine's log stream as coloured on-screen text and hands typed lines to the command
 * processor. awake() styles the text, subscribes HandleLog and wires the buttons and the input
 * field. From then on each message is appended to one string, while lines_ holds the offset where
 * each entry starts, so that the oldest can be cut off. Work that has to wait is left as a flag:
 * HandleLog sets resizePending_, a submit sets refocus_, and lateUpdate() acts on both.
 */
#include "game/console/developer_console.h"

#include <stdexcept>

#include "engine/app/clock.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace {

// The on-screen button that opens a closed console is a developer's aid; players use the backquote key.
#ifdef NDEBUG
constexpr bool onScreenOpenButton = false;
#else
constexpr bool onScreenOpenButton = true;
#endif

}  // namespace

const char* DeveloperConsole::colorOf(engine::LogKind kind) {
  switch (kind) {
    case engine::LogKind::Error: return "red";
    case engine::LogKind::Assertion: return "white";
    case engine::LogKind::Warning: return "yellow";
    case engine::LogKind::Message: return "white";
    case engine::LogKind::Exception: return "red";
  }
  // Reached only by a value without a case above; HandleLog joins the result to a string, so it
  // must not be null.
  return "white";
}

void DeveloperConsole::awake() {
  try {
    // The throw skips the log subscription and the buttons only: the catch below warns, and the
    // command line is still wired after it.
    if (!consoleText || !textContainer) throw std::runtime_error("the console has no log text");
    consoleText->verticalOverflow = engine::ui::VerticalWrap::Truncate;
    consoleText->horizontalOverflow = engine::ui::HorizontalWrap::Wrap;
    consoleText->alignment = engine::ui::TextAnchor::LowerLeft;
    // Subscribed before bindButtons(), which may throw, so a console that lacks a button still
    // shows the log.
    logSubscription_ = engine::Log::stream().add(
        lifetime(), [this](const std::string& m, const std::string& s, engine::LogKind k) { HandleLog(m, s, k); });
    listening_ = true;
    bindButtons();
    engine::Log::info("<color=green> <DevConsole> Console was successfully initialized!</color>");
  } catch (const std::exception&) {
    engine::Log::warning("Dev Console couldn't be initialized");
  }
  if (commandsInput) {
    commandsInput->onSubmit.add(lifetime(), [this](const std::string& line) {
      ProcessInput(line);
      refocus_ = true;  // the field lets go of the keyboard after a submit; the next command follows
    });
    // The backquote opens and closes the console; it never stays in the command line.
    commandsInput->onValueChanged.add(lifetime(), [this](const std::string& text) {
      if (text.find('`') == std::string::npos) return;
      std::string kept = text;
      std::erase(kept, '`');
      // Should setText raise onValueChanged again, the nested call finds no backquote and returns
      // at once.
      commandsInput->setText(kept);
    });
  } else
    engine::Log::warning("Console commands couldn't be initialized");
  if (maximizeButton && !onScreenOpenButton) maximizeButton->object().setActive(false);
}

void DeveloperConsole::bindButtons() {
  // All four are checked before the first is bound, so a missing one leaves none of them working
  // instead of some.
  if (!minimizeButton || !maximizeButton || !clearButton || !enterButton)
    throw std::runtime_error("the console lacks a button");
  minimizeButton->onClick.add(lifetime(), [this] { Minimize(); });
  maximizeButton->onClick.add(lifetime(), [this] { Maximize(); });
  clearButton->onClick.add(lifetime(), [this] { ClearConsole(); });
  enterButton->onClick.add(lifetime(), [this] { ProcessInput(commandsInput ? commandsInput->text() : ""); });
}

void DeveloperConsole::onDestroy() {
  // logSubscription_ holds a real id only if awake() got as far as subscribing, which listening_
  // records.
  if (listening_) engine::Log::stream().remove(logSubscription_);
  listening_ = false;
}

void DeveloperConsole::update() {
  const engine::Input& input = runtime().service<engine::Input>();
  if (!input.getKeyDownForUi(engine::Key::BackQuote)) return;
  // Typing a backquote into some other field is text, not a toggle.
  engine::ui::InputField* focus = runtime().service<engine::ui::UiSystem>().focus();
  if (focus && focus != commandsInput.get()) return;
  if (isOpen()) {
    Minimize();
  } else {
    Maximize();
    if (commandsInput) commandsInput->activate();
  }
}

void DeveloperConsole::HandleLog(const std::string& logString, const std::string&, engine::LogKind kind) {
  if (!consoleText) return;
  std::string& text = consoleText->text;
  // Taken before the append, so it is the offset of this entry's first character. Entries are
  // counted by message, even where a message spans several lines.
  lines_.push_back(text.size());
  text += "[" + engine::Clock::hoursMinutesSeconds() + "]><color=" + colorOf(kind) + ">" + logString + "</color>\n";
  if (lines_.size() > lineLimit) {
    // The second entry's start is the first one's length. With starts 0, 40 and 95, the first 40
    // characters go and the starts become 0 and 55. One cut is enough, as each call adds one
    // entry; lineLimit must be at least 1 for lines_[1] to exist.
    std::size_t cut = lines_[1];
    text.erase(0, cut);
    lines_.pop_front();
    for (std::size_t& start : lines_) start -= cut;
  }
  // Laying out a thousand lines for every message would stall a burst of them: once a frame is enough.
  resizePending_ = true;
}

void DeveloperConsole::lateUpdate() {
  if (refocus_ && isOpen() && commandsInput) commandsInput->activate();
  // Cleared even when the console is closed, so an old submit cannot take the keyboard when it is
  // next opened.
  refocus_ = false;
  if (!resizePending_) return;
  resizePending_ = false;
  resize();
}

void DeveloperConsole::resize() {
  if (!consoleText || !textContainer) return;
  float height = consoleText->preferredHeight();
  // The container's vertical anchors meet, so its height is its size.
  textContainer->sizeDelta.y = height;
  textContainer->anchoredPosition.y = height;
}

void DeveloperConsole::ProcessInput(const std::string& input) {
  if (commandsProcessor) {
    try {
      // A std::exception from a command ends up in the log instead of leaving the UI callback, and
      // the field is emptied whether or not the command worked.
      commandsProcessor->ProcessCommand(input);
    } catch (const std::exception& e) {
      engine::Log::exception(e, "console command");
    }
  }
  if (commandsInput) commandsInput->setText("");
}

void DeveloperConsole::ClearConsole() {
  // The offsets index into the text, so both are emptied together; old offsets would make a later
  // trim cut in the wrong place.
  lines_.clear();
  if (consoleText) consoleText->text.clear();
  resize();
}

void DeveloperConsole::Minimize() {
  if (consoleContainer) consoleContainer->setActive(false);
  if (maximizeButton && onScreenOpenButton) maximizeButton->object().setActive(true);
  if (commandsInput) commandsInput->deactivate();
}

void DeveloperConsole::Maximize() {
  if (consoleContainer) consoleContainer->setActive(true);
  // Opening does not focus the command line here; update() does that itself after a backquote.
  if (maximizeButton) maximizeButton->object().setActive(false);
}
