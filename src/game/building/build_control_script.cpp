#include "game/building/build_control_script.h"
#include "game/common/scene_instance.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/items/build_item.h"
#include "game/items/pickups/interactable.h"
#include "game/items/pickups/optimized.h"
#include "game/player/input_manager.h"
#include "game/player/player_controller.h"

engine::Ref<BuildControlScript> BuildControlScript::instance;

void BuildControlScript::awake() { claimInstance(instance, this); }

// Placement itself comes later; the secondary action already ends building, so it never locks the player.
void BuildControlScript::update() {
  wasBuilding = isBuilding;
  if (!isBuilding) return;
  if (InputManager::justFired2) {
    InputManager::justFired2 = false;
    exitBuild();
  }
}

void BuildControlScript::exitBuild() {
  currentItem = nullptr;
  if (currentStructure) engine::destroy(currentStructure.get());
  currentStructure = nullptr;
  if (playerController::instance) playerController::instance->UnequipItem();
  isBuilding = false;
}

void BuildControlScript::Build(std::shared_ptr<BuildItem> buildItem) {
  currentItem = std::move(buildItem);
  engine::Object* projection = engine::instantiate(*currentItem->structure);
  currentStructure = projection;
  auto* body = projection->get<engine::Rigidbody>();
  if (!body) body = projection->add<engine::Rigidbody>();
  body->isKinematic = true;
  body->constraints = engine::RigidbodyConstraints::None;
  body->interpolation = engine::RigidbodyInterpolation::Interpolate;
  currentStructureRb = body;
  // The anchor rides on the player, who is spawned after the scene was authored.
  if (!PlayerBuilder && playerController::instance)
    PlayerBuilder = playerController::instance->object().find(anchorName);
  if (PlayerBuilder) {
    PlayerBuilder->setLocalPosition(Vec3{0, 0.5f, 4} + currentItem->projOffset);
    destination = PlayerBuilder;
    projection->setPosition(PlayerBuilder->position() + Vec3{0, projectionHeight, 0});
  }
  projection->setLocalEulerAngles({});
  setAllColliders(true);
  if (auto* interactable = projection->get<Interactable>()) {
    interactable->setEnabled(false);
    projection->setTag("Untagged");
  }
  mustBeProjected = currentItem->mustBeProjected;
  Optimized::setChildrenLayer(*projection, "InBuild");
  isBuilding = true;
}

void BuildControlScript::setAllColliders(bool state) {
  for (auto* shape : currentStructure->getAllInChildren<engine::Collider>(true)) shape->isTrigger = state;
}
