#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A vertical capsule moved only by move(): it slides along what it meets, climbs steps up to
// stepOffset and does not walk up slopes steeper than slopeLimit. It counts as a body for
// trigger contacts. With detectCollisions off, nothing else meets it (rays, triggers, bodies),
// while its own moves still collide.
class CharacterController : public Collider {
 public:
  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;

  template <class R>
  static void reflect(R& r) {
    Collider::reflect(r);
    r.field("height", &CharacterController::height_);
    r.field("radius", &CharacterController::radius_);
    r.field("slopeLimit", &CharacterController::slopeLimit);
    r.field("stepOffset", &CharacterController::stepOffset);
    r.field("skinWidth", &CharacterController::skinWidth);
    r.field("detectCollisions", &CharacterController::detectCollisions_);
  }

  float height() const { return height_; }
  void setHeight(float height) {
    height_ = height;
    changed();
  }
  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    changed();
  }
  bool detectCollisions() const { return detectCollisions_; }
  void setDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    changed();
  }

  // Moves the object by `motion` (world space) as far as the world lets it; returns the sides
  // on which it touched something (a CollisionFlags combination).
  int move(Vec3 motion);
  // The last move's displacement per second of frame time.
  Vec3 velocity() const { return velocity_; }
  int collisionFlags() const { return flags_; }

  btCollisionShape* makeShape(Vec3 scale) const override;
  std::size_t shapeHash() const override;

 private:
  float height_ = 2.0f;
  float radius_ = 0.5f;
  bool detectCollisions_ = true;
  Vec3 velocity_;
  int flags_ = None;
};

}  // namespace engine
