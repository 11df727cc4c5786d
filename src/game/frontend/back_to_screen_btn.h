#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

// A button's way back: to the main menu's main screen, to a scene by index, or closing a panel. Which of
// them a press does is `action`; the three operations are also there to call.
class backToScreenBtn : public engine::Behaviour {
 public:
  enum class Action { mainScreen, scene, deactivate };

  int sceneIndex = 0;
  engine::Ref<engine::Object> screenToToggle;
  Action action = Action::mainScreen;

  template <class R>
  static void reflect(R& r) {
    r.field("sceneIndex", &backToScreenBtn::sceneIndex)
        .field("screenToToggle", &backToScreenBtn::screenToToggle)
        .field("action", &backToScreenBtn::action);
  }

  void awake() override;

  void OnClick();
  void changeScene();
  void deactivate();
};

template <>
struct engine::EnumNames<backToScreenBtn::Action> {
  static constexpr std::array<std::string_view, 3> names{"mainScreen", "scene", "deactivate"};
};
