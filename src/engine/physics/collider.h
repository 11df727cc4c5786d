#pragma once
#include <cstddef>
#include <vector>

#include "common/vec.h"
#include "engine/core/behaviour.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderEntry;

// Static geometry in world space, as navigation baking reads it: surface triangles, and the
// solid volumes of convex shapes (their insides are not floor even where a surface lies).
struct TriangleSoup {
  struct Volume {
    std::vector<Vec2> footprint;  // convex, x and z
    float minY = 0, maxY = 0;
  };
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  std::vector<Volume> volumes;
};

// A collision shape on a scene object. It belongs to the nearest Rigidbody on its object or
// above it (resolved when the shape or that body is enabled); without one it is static and
// follows its object when the object is moved. Its object's layer decides what it meets.
// Fields change through setters, which tell the world: it picks the change up at its next step
// or query, and a shape that neither changed nor moved costs it nothing.
class Collider : public Behaviour {
 public:
  template <class R>
  static void reflect(R& r) {
    r.field("isTrigger", &Collider::isTrigger_);
    r.field("center", &Collider::center_);
  }

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger) {
    isTrigger_ = trigger;
    changed();
  }
  Vec3 center() const { return center_; }  // in the object's own axes
  void setCenter(Vec3 center) {
    center_ = center;
    changed();
  }

  // The body this shape belongs to, or none.
  Rigidbody* attachedRigidbody() const;
  // The object whose position the shape moves with: the body's, else the shape's own.
  Object& bodyObject() const;

  void onEnable() override;
  void onDisable() override;
  ~Collider() override;

  // For the physics world: the Bullet shape in the object's axes, sized by `scale`.
  virtual btCollisionShape* makeShape(Vec3 scale) const = 0;
  // A fingerprint of the shape fields; a change rebuilds the shape.
  virtual std::size_t shapeHash() const = 0;
  // Adds the shape's surface in world space.
  virtual void appendTriangles(TriangleSoup& soup) const;

 protected:
  static std::size_t hashFloats(std::initializer_list<float> values);
  // A shape field changed: the world rebuilds the shape at its next step or query.
  void changed();

 private:
  bool isTrigger_ = false;
  Vec3 center_;

 protected:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

// Every solid shape of the runtime's scene that has no body, as world-space triangles: what
// navigation bakes from.
TriangleSoup staticGeometry(Runtime& runtime);

}  // namespace engine
