#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/building/build_control_script.h"
#include "game/building/structure_script.h"
#include "game/integration/game_scene_fixture.h"
#include "game/items/build_item.h"
#include "game/player/input_manager.h"
#include "game/player/player_movement_handler.h"

namespace testing_support {

// The shipped game scene with a player on open, level ground west of the town, looking down the z axis, the
// build items at hand. Places are given from the yard's middle on the ground.
class BuildingYard : public GameScene {
 protected:
  // Enters a fresh world of that name with the player in the yard.
  void enterYard(const std::string& world) {
    enter(world);
    ASSERT_TRUE(finishLoading());
    // The camera's idle sway would move the aim the tests take.
    player().cameraAnim->setEnabled(false);
    InputManager::justFired1 = InputManager::justFired2 = false;
  }

  // A place in the yard, `local` from its middle on the ground.
  Vec3 at(Vec3 local) const {
    Vec3 p{yard.x + local.x, 0, yard.z + local.z};
    p.y = groundUnder(p) + local.y;
    return p;
  }

  // Stands the player on the ground `back` metres behind the yard's place `local` (along -z) and turns the
  // look onto it. The look goes through the movement handler, which poses the view anew every frame; the
  // player's feet go on the ground, or the eye would sink under a pitch reckoned from above it.
  void aimAt(Vec3 local, float back = 4) {
    Vec3 target = at(local);
    player().object().setPosition(at({local.x, 0, local.z - back}));
    player().object().setLocalRotation(Quat::identity());
    engine::Object& eye = *player().firstPersonCamera;
    eye.setLocalEulerAngles({});
    Vec3 from = eye.position();
    float pitch = std::atan2(from.y - target.y, std::hypot(target.x - from.x, target.z - from.z)) * 57.29578f;
    playerMovementHandler& look = *player().movementHandler;
    look.currentMouseLook = {0, -pitch};
    look.currentMouseLookOffset = 0;
    look.appliedMouseDelta = {};
    look.processLooking();
  }

  std::shared_ptr<BuildItem> carry(const std::string& title) {
    auto item = std::dynamic_pointer_cast<BuildItem>(catalogueItem(title)->copyItem());
    item->generateData(player().object());
    EXPECT_TRUE(Inventory::instance->addItem(item));
    return item;
  }

  BuildControlScript& builder() { return *BuildControlScript::instance; }

  // Equips the build item and lets the projection settle where the aim leads.
  void startBuilding(const std::shared_ptr<BuildItem>& item, int settle = 20) {
    item->equip(*playerController::instance);
    for (int i = 0; i < settle; ++i) frame();
  }

  // The judgement as the player sees it: the projection's paint.
  bool green() {
    engine::Object& projection = *builder().currentStructure;
    auto* renderer = projection.child(0)->get<engine::MeshRenderer>();
    return renderer && renderer->materials.at(0) == builder().goodMat;
  }

  // Presses the primary action; the structure goes up on the first green frame.
  structureScript* placeHere() {
    EXPECT_TRUE(green()) << "the projection is red";
    InputManager::justFired1 = true;
    for (int i = 0; i < 3 && builder().isBuilding; ++i) frame();
    EXPECT_FALSE(builder().isBuilding);
    frames(3);
    return lastBuilt();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  static structureScript* lastBuilt() {
    auto all = engine::Runtime::current().findAll<structureScript>();
    return all.empty() ? nullptr : all.back();
  }

  structureScript* buildFoundation() {
    aimAt({0, 0, 0});
    startBuilding(carry("Foundation"));
    return placeHere();
  }

  // A snapped item aimed at `feet` from 4 m behind, facing +z.
  structureScript* buildOnto(const std::string& title, Vec3 target) {
    aimAt(target);
    startBuilding(carry(title), 30);
    EXPECT_TRUE(builder().isProjected) << title << " did not snap";
    return placeHere();
  }

  static constexpr Vec3 yard{-25, 0, 12};
};

}  // namespace testing_support
