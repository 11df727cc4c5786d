#pragma once
#include <string>

#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Text;
class Graphic;

// A one-line text entry. Pressing it gives it the keyboard; typing edits `text()`, Backspace
// deletes, Return submits (onSubmit, then onEndEdit) and Escape or a press elsewhere ends the
// edit (onEndEdit). `textComponent` shows the text and `placeholder` shows while it is empty.
class InputField : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: no limit; counts characters, not bytes
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;
  Event<const std::string&> onEndEdit;

  template <class R>
  static void reflect(R& r) {
    r.field("interactable", &InputField::interactable)
        .field("characterLimit", &InputField::characterLimit)
        .field("text", &InputField::text_)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder);
  }

  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes (cut to the limit first).
  void setText(std::string text);
  bool isFocused() const { return focused_; }
  void activate();
  void deactivate();

  void start() override { refresh(); }
  void update() override;
  void onDisable() override;
  bool pointerDown(const PointerEvent& e) override;

 private:
  void refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine::ui
