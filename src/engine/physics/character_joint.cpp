/*
 * Keeps the joint registered with the physics world while enabled; a world being destroyed clears
 * world_, so removal is then skipped.
 */
#include "engine/physics/character_joint.h"

#include "engine/physics/physics_world.h"

namespace engine {

void CharacterJoint::onEnable() { PhysicsWorld::of(runtime()).add(*this); }

void CharacterJoint::onDisable() {
  if (world_) world_->remove(*this);
}

CharacterJoint::~CharacterJoint() {
  if (world_) world_->remove(*this);
}

}  // namespace engine
