#pragma once
#include "common/quat.h"
#include "common/vec.h"
#include "engine/core/behaviour.h"
#include "engine/core/enum_names.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

enum class RigidbodyConstraints { None, FreezePosition, FreezeRotation, FreezeAll };
template <>
struct EnumNames<RigidbodyConstraints> {
  static constexpr std::array<std::string_view, 4> names{"None", "FreezePosition", "FreezeRotation", "FreezeAll"};
};

enum class RigidbodyInterpolation { None, Interpolate };
template <>
struct EnumNames<RigidbodyInterpolation> {
  static constexpr std::array<std::string_view, 2> names{"None", "Interpolate"};
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A physics body. The shapes on its object and below it (down to the next body) move
// with it. A dynamic body writes its pose to its object after every physics step; a
// kinematic one follows its object, or movePosition in the next step.
class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Interpolate: a dynamic body shows, in frames between physics steps, a pose between its
  // last two physics poses (one step behind, but smooth at any frame rate).
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  template <class R>
  static void reflect(R& r) {
    r.field("mass", &Rigidbody::mass).above(0);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("interpolation", &Rigidbody::interpolation);
    r.field("constraints", &Rigidbody::constraints);
  }

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  void setAngularVelocity(Vec3 w);  // radians per second
  float speed() const { return velocity().magnitude(); }

  // Asleep: at rest, so the step leaves it be until something touches, pushes or frees it.
  bool isSleeping() const;
  // In the body's own axes; by default the middle of its solid shapes.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  Vec3 worldCenterOfMass() const;

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Pushes away from `origin` with full force at the centre fading to none at `radius`.
  void addExplosionForce(float force, Vec3 origin, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Kinematic moves, carried out in the next physics step.
  void movePosition(Vec3 position);

  void onEnable() override;
  void onDisable() override;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
  bool customCenterOfMass_ = false;
  Vec3 centerOfMass_;
};

}  // namespace engine
