#pragma once
#include <deque>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class ClientSession;

// The co-op chat on the HUD: the lines the session hears show for a few seconds; T opens a line to type
// (a text field, so no key reaches play meanwhile), Return sends it and Escape closes it. Names and
// text are shown as they came, never read as markup. Nothing shows outside a session.
class ChatBox : public engine::Behaviour {
 public:
  static constexpr engine::Key openKey = engine::Key::T;
  static constexpr std::size_t shownLines = 8;

  engine::Ref<engine::ui::Text> lines;
  engine::Ref<engine::ui::InputField> field;
  float showSeconds = 8;

  template <class R>
  static void reflect(R& r) {
    r.field("lines", &ChatBox::lines).field("field", &ChatBox::field).field("showSeconds", &ChatBox::showSeconds);
  }

  void start() override;
  void update() override;
  bool isOpen() const { return open_; }

 private:
  struct Heard {
    std::string line;
    float at;
  };
  void open();
  void close();
  engine::Routine focusNextFrame();

  std::deque<Heard> heard_;
  std::uint64_t lastHeard_ = 0;
  const ClientSession* session_ = nullptr;  // whose chat was heard
  bool open_ = false;
};
