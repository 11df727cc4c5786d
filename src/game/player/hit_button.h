#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"

// A touch button of the on-foot and driving canvases. `action` says which of its methods the button
// on the same object drives: fire and secondary follow press and release, the others act on press.
class HitButton : public engine::Behaviour {
 public:
  enum class Action { Fire, Secondary, Interact, Jump, Inventory, Reload, Crouch, LeaveCar };
  Action action = Action::Fire;

  template <class R>
  static void reflect(R& r) {
    r.field("action", &HitButton::action);
  }

  void start() override;

  void onClick();
  void onRelease();
  void secondary();
  void secondaryRelease();
  void interact();
  void jump();
  void inventory();
  void reload();
  void crouch();
  void leaveCar();
};

// Asks the inventory screen to open or close (the inventory button, key B and the pad's Back button).
void requestInventory();

template <>
struct engine::EnumNames<HitButton::Action> {
  static constexpr std::array<std::string_view, 8> names{"Fire",      "Secondary", "Interact", "Jump",
                                                         "Inventory", "Reload",    "Crouch",   "LeaveCar"};
};
