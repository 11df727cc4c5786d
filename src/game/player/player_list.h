#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/ui/text.h"

// The players in the co-op world, shown while Tab is held: the session's roster, this player marked.
// Names are shown as they came, never read as markup. Nothing shows outside a session.
class PlayerList : public engine::Behaviour {
 public:
  static constexpr engine::Key showKey = engine::Key::Tab;

  engine::Ref<engine::Object> panel;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> names;

  template <class R>
  static void reflect(R& r) {
    r.field("panel", &PlayerList::panel).field("title", &PlayerList::title).field("names", &PlayerList::names);
  }

  void start() override;
  void update() override;
};
