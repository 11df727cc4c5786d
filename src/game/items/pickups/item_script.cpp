/*
 * Runs a pickup from its start to its collection. start enlarges the model, turns its collider
 * into a trigger, stops physics from moving it and lets placeDown settle it on the ground.
 * Interact then offers the item to the hotbar or the backpack; only if it is taken are listeners
 * told and the pickup destroyed.
 */
#include "game/items/pickups/item_script.h"

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"
#include "game/inventory/hands_manager.h"
#include "game/inventory/inventory.h"
#include "game/items/attachment_item.h"
#include "game/items/clothing_item.h"
#include "game/items/firearm_item.h"
#include "game/items/pickups/optimized.h"
#include "game/items/weapon_item.h"
#include "game/player/player_controller.h"

void ItemScript::start() {
  castIgnore = engine::Physics::defaultRaycastLayers();
  setTheSize();
  rb = get<engine::Rigidbody>();
  radius = pickupRadius;
  col = object().getInChildren<engine::Collider>(true);
  if (col) col->setTrigger(true);
  if (rb) {
    rb->isKinematic = true;
    rb->useGravity = false;
  }
  if (auto* animator = get<engine::Animator>()) animator->setEnabled(false);
  object().setTag("Interactable");
  Optimized::setChildrenLayer(object(), "Default");
  placeDown();
}

void ItemScript::setTheSize() {
  // Small attachments would be hard to spot at their model's size; clothing models are already life-sized.
  if (std::dynamic_pointer_cast<ClothingItem>(item)) return;
  // An attachment at scale 1 becomes 2.5 and other non-clothing items 1.5. The factor multiplies
  // the current scale, so a second call would enlarge the model again.
  float factor = std::dynamic_pointer_cast<AttachmentItem>(item) ? 2.5f : 1.5f;
  object().setLocalScale(object().localScale() * factor);
}

void ItemScript::placeDown() {
  // Takes the pickup itself out of the ray's way, so that it does not land on its own collider.
  // The layer is put back afterwards whether or not the ray hits.
  Optimized::setChildrenLayer(object(), "Ignore Raycast");
  engine::RaycastHit hit;
  if (engine::Physics::raycast(object().position(), Vec3::down(), hit, groundRayLength, castIgnore)) {
    object().setPosition(hit.point);
    object().setRotation(Quat::identity());
    for (engine::Object* child : object().children()) child->setRotation(Quat::identity());
  }
  Optimized::setChildrenLayer(object(), "Default");
  if (rb) {
    rb->isKinematic = true;
    rb->useGravity = false;
  }
}

void ItemScript::Interact(engine::Object& interactor) {
  auto* player = interactor.get<playerController>();
  auto* hands = interactor.get<HandsManager>();
  auto* backpack = interactor.get<Inventory>();
  if (!player || !hands || !backpack) return;
  player->playHands("PickUp");
  bool toHotbar = std::dynamic_pointer_cast<WeaponItem>(item) || std::dynamic_pointer_cast<FirearmItem>(item);
  bool taken = toHotbar ? hands->Pickup(item) : backpack->addItem(item);
  // A refused item leaves the pickup in the world, ready for another try.
  if (!taken) return;
  onItemPickedUp.raise(*this);
  player->announcePickup(*item);
  if (!player->equippedItem && !item->notEquippable) item->equip(*player);
  engine::destroy(&object());
  item->holder = &interactor;
}
