#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class BuildItem;

// The placement controller of the game scene: equipping a build item shows its structure as a
// projection in front of the player.
class BuildControlScript : public engine::Behaviour {
 public:
  static constexpr float projectionHeight = 10;
  static constexpr const char* anchorName = "PlayerBuilder";

  static engine::Ref<BuildControlScript> instance;
  engine::Ref<engine::Object> PlayerBuilder;
  std::shared_ptr<BuildItem> currentItem;
  engine::Ref<engine::Object> currentStructure;
  engine::Ref<engine::Rigidbody> currentStructureRb;
  bool mustBeProjected = false;
  bool isBuilding = false;
  bool wasBuilding = false;
  engine::Ref<engine::Object> destination;

  template <class R>
  static void reflect(R& r) {
    r.field("PlayerBuilder", &BuildControlScript::PlayerBuilder);
  }

  void awake() override;
  void update() override;
  void Build(std::shared_ptr<BuildItem> buildItem);
  // Cancels placement: the projection goes, the item stays in the backpack.
  void exitBuild();

 private:
  void setAllColliders(bool state);
};
