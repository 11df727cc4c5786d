#pragma once
#include <array>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/items/firearm_item.h"

// Handles the firearm in the player's hand: takes over the held gun and mounts its attachments.
class weaponScript : public engine::Behaviour {
 public:
  std::shared_ptr<FirearmItem> currentWeapon;
  bool isSilenced = false;
  float recoilModifier = 1;
  // Spawned attachment objects by slot.
  std::array<engine::Ref<engine::Object>, 6> attachmentGOs;

  void equipItem(std::shared_ptr<FirearmItem> item);
  void dequipItem();
  void spawnAttachments();
  void clearAttachment(FirearmItem::attachmentTypes slot);

 private:
  // The held gun's "Gun/Attachments" node, or none.
  engine::Object* attachmentPoints() const;
  void mount(const AttachmentItem& attachment, engine::Object& point);
};
