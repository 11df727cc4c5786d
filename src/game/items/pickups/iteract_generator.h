#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "game/items/item.h"

// Places one pickup of its catalogue item where it stands, each time the scene starts.
class IteractGenerator : public engine::Behaviour {
 public:
  std::shared_ptr<Item> item;

  template <class R>
  static void reflect(R& r) {
    r.field("item", &IteractGenerator::item);
  }

  void start() override;
};
