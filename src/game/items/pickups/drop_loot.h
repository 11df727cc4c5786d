#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/items/item.h"

// Scatters items next to a dying or destroyed thing, each with its own chance in percent.
class dropLoot : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<Item>> drops;
  std::vector<int> chances;
  int offset = 0;

  template <class R>
  static void reflect(R& r) {
    r.field("drops", &dropLoot::drops).field("chances", &dropLoot::chances).field("offset", &dropLoot::offset);
  }

  void drop();
};
