/*
 * Edits one line of text from the characters typed each frame while the field has the focus.
 * update() passes its result to setText(), which applies the limit, refreshes what is shown and
 * raises the change event. activate() and deactivate() keep focused_ in step with the focus held
 * by UiSystem.
 */
#include "engine/ui/input_field.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts in front of the first character past the limit, so a UTF-8 sequence stays whole: with limit
// 2, "aéb" (4 bytes) is cut at index 3, after the é.
std::string limitCharacters(std::string s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (continuationByte(s[i])) continue;
    if (count++ == limit) return s.substr(0, i);
  }
  return s;
}

}  // namespace

void InputField::setText(std::string text) {
  text = limitCharacters(std::move(text), characterLimit);
  // update() calls this every focused frame, so unchanged text must raise nothing.
  if (text == text_) return;
  text_ = std::move(text);
  refresh();
  onValueChanged.raise(text_);
}

void InputField::activate() {
  if (!interactable || focused_) return;
  // One field has the keyboard: the one that had it ends its edit, or both would take what is typed.
  UiSystem& ui = runtime().service<UiSystem>();
  if (InputField* other = ui.focus(); other && other != this) other->deactivate();
  focused_ = true;
  ui.setFocus(this);
  refresh();
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before the event, so an onEndEdit handler that calls deactivate() again returns at
  // once.
  focused_ = false;
  if (runtime().service<UiSystem>().focus() == this) runtime().service<UiSystem>().setFocus(nullptr);
  refresh();
  onEndEdit.raise(text_);
}

void InputField::onDisable() {
  if (focused_) deactivate();
}

bool InputField::pointerDown(const PointerEvent&) {
  activate();
  return true;
}

void InputField::update() {
  if (!focused_) return;
  const Input& in = runtime().service<Input>();
  std::string edited = text_;
  for (char c : in.inputString())
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) edited += c;
  if (in.getKeyDownForUi(Key::Backspace) && !edited.empty()) {
    // Steps back over continuation bytes to remove a whole character.
    std::size_t cut = edited.size() - 1;
    while (cut > 0 && continuationByte(edited[cut])) --cut;
    edited.erase(cut);
  }
  setText(std::move(edited));
  if (in.getKeyDownForUi(Key::Return)) {
    onSubmit.raise(text_);
    deactivate();
  } else if (in.getKeyDownForUi(Key::Escape)) {
    deactivate();
  }
}

void InputField::refresh() {
  if (textComponent) {
    textComponent->richText = false;  // typed "<" is text, not markup
    textComponent->text = text_;
  }
  if (placeholder) placeholder->setEnabled(text_.empty() && !focused_);
}

}  // namespace engine::ui
