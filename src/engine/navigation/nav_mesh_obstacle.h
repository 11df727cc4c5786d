#pragma once
#include "common/vec.h"
#include "engine/core/behaviour.h"

namespace engine {

// Carves the static shapes of its object and children out of the walkable mesh: the tiles they
// touch are baked again when it is enabled, disabled (destroyed) or refreshed after a move.
class NavMeshObstacle : public Behaviour {
 public:
  template <class R>
  static void reflect(R&) {}

  void onEnable() override { refresh(); }
  void onDisable() override { refresh(); }
  // Call after the shapes moved: the area they left and the one they now cover are baked again.
  void refresh();

 private:
  bool marked_ = false;
  Vec3 lastMin_, lastMax_;
};

}  // namespace engine
