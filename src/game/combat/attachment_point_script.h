#pragma once
#include "engine/core/behaviour.h"
#include "game/items/firearm_item.h"

// Marks the point of a gun model where an attachment of one slot is mounted.
class attachmentPointScript : public engine::Behaviour {
 public:
  FirearmItem::attachmentTypes type = FirearmItem::attachmentTypes::sight;

  template <class R>
  static void reflect(R& r) {
    r.field("attachmentType", &attachmentPointScript::type);
  }
};
