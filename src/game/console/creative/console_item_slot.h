#pragma once
#include <memory>

#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Item;

// One entry of the creative item menu: drops a fresh, loaded copy of its item in front of the player.
class consoleItemSlot : public engine::Behaviour {
 public:
  static constexpr float dropAhead = 2.5f;

  engine::Ref<engine::ui::Text> itemName;
  engine::Ref<engine::ui::Image> itemIcon;
  std::shared_ptr<Item> item;
  Event<> onItemSpawn;

  template <class R>
  static void reflect(R& r) {
    r.field("itemName", &consoleItemSlot::itemName).field("itemIcon", &consoleItemSlot::itemIcon);
  }

  void awake() override;
  void updateItem(std::shared_ptr<Item> newItem);
  void giveItem();
};
