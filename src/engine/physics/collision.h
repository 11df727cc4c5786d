#pragma once
#include <vector>

#include "common/vec.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points towards the receiving side's shape
  float separation = 0;
};

// A solid contact as seen from one side: everything in it describes the other side.
struct Collision {
  Collider* collider = nullptr;    // the other shape
  Rigidbody* rigidbody = nullptr;  // its body, or none
  Object* gameObject = nullptr;    // the other side's body object (the shape's own without a body)
  Vec3 relativeVelocity;           // the other side's velocity minus this side's
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
