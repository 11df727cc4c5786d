#pragma once
#include "game/items/firearm_item.h"
#include "game/items/item.h"

// A sight, silencer or light that mounts in one slot of a firearm.
class AttachmentItem : public Item {
 public:
  FirearmItem::attachmentTypes type = FirearmItem::attachmentTypes::sight;
  float recoilModifier = 1;

  template <class R>
  static void reflect(R& r) {
    Item::reflect(r);
    r.field("attachmentType", &AttachmentItem::type).field("recoilModifier", &AttachmentItem::recoilModifier);
  }

  // Mounts on the gun in hand; taken out of the backpack once it is on.
  void equip(playerController& user) override;
};
