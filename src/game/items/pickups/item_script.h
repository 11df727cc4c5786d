#pragma once
#include <memory>

#include "common/event.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/items/pickups/interactable.h"
#include "game/items/item.h"

// An item copy lying in the world. It settles on the ground below it and goes to the hotbar or the
// backpack when the player interacts with it.
class ItemScript : public Interactable {
 public:
  static constexpr float pickupRadius = 4;
  static constexpr float groundRayLength = 10000;

  std::shared_ptr<Item> item;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> col;
  // Loot zones count their pickups through it.
  Event<ItemScript&> onItemPickedUp;
  int castIgnore = 0;

  template <class R>
  static void reflect(R& r) {
    Interactable::reflect(r);
    r.field("item", &ItemScript::item);
  }

  void start() override;
  void setTheSize();
  void placeDown();
  void Interact(engine::Object& interactor) override;
};
