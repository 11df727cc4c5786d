/*
 * Holds the label, icon and tab of one creative menu button; UpdateMenu() fills them, and a later
 * press raises onShow or onHide after the tab has changed.
 */
#pragma once
#include <memory>
#include <string>

#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

// A button of the creative panel row that opens and closes its menu tab.
class consoleMenuPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> menuName;
  engine::Ref<engine::ui::Image> menuImage;
  // Not in reflect(): UpdateMenu() sets it, and until then a press does nothing.
  engine::Ref<engine::Object> menuTab;
  Event<> onShow;
  Event<> onHide;

  template <class R>
  static void reflect(R& r) {
    r.field("menuName", &consoleMenuPanel::menuName).field("menuImage", &consoleMenuPanel::menuImage);
  }

  void awake() override;
  void UpdateMenu(const std::string& newName, std::shared_ptr<engine::ui::Sprite> newImage, engine::Ref<engine::Object> newMenuTab);
  void _onPress();
};
