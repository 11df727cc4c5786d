/*
 * Adds the physics components to the global registry, each under the name by which data files
 * refer to it.
 */
#include "engine/physics/register.h"

#include "engine/core/project_settings.h"
#include "engine/core/registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

void registerPhysicsTypes() {
  ProjectSettings::current();  // so a bad settings file is reported at start-up, not at the first query
  Registry& r = Registry::global();
  // Data files hold these strings, so renaming a class must leave its string alone, or existing
  // files would no longer find their component.
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<TerrainCollider>("TerrainCollider");
  r.add<Rigidbody>("Rigidbody");
  r.add<CharacterController>("CharacterController");
  r.add<CharacterJoint>("CharacterJoint");
  r.add<WheelCollider>("WheelCollider");
}

}  // namespace engine
