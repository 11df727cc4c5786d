#pragma once
#include "engine/core/behaviour.h"
#include "game/items/build_item.h"

// A place on a structure where another structure of one type snaps.
class connectionScript : public engine::Behaviour {
 public:
  BuildItem::structureType type = BuildItem::structureType::Foundation;

  template <class R>
  static void reflect(R& r) {
    r.field("structureType", &connectionScript::type);
  }

  // Takes the point out of use: a structure stands on it.
  void disable() { object().setActive(false); }
};
