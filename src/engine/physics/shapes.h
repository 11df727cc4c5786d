#pragma once
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/model.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  template <class R>
  static void reflect(R& r) {
    Collider::reflect(r);
    r.field("size", &BoxCollider::size_);
  }
  Vec3 size() const { return size_; }
  void setSize(Vec3 size) {
    size_ = size;
    changed();
  }
  btCollisionShape* makeShape(Vec3 scale) const override;
  std::size_t shapeHash() const override;

 private:
  Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
 public:
  template <class R>
  static void reflect(R& r) {
    Collider::reflect(r);
    r.field("radius", &SphereCollider::radius_);
  }
  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    changed();
  }
  btCollisionShape* makeShape(Vec3 scale) const override;
  std::size_t shapeHash() const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one of the object's axes (0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
 public:
  template <class R>
  static void reflect(R& r) {
    Collider::reflect(r);
    r.field("radius", &CapsuleCollider::radius_);
    r.field("height", &CapsuleCollider::height_);
    r.field("direction", &CapsuleCollider::direction_);
  }
  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    changed();
  }
  float height() const { return height_; }
  void setHeight(float height) {
    height_ = height;
    changed();
  }
  int direction() const { return direction_; }
  void setDirection(int direction) {
    direction_ = direction;
    changed();
  }
  btCollisionShape* makeShape(Vec3 scale) const override;
  std::size_t shapeHash() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A triangle mesh in the object's axes, for static geometry: its own lists, or when they are empty
// the triangles of a model (so a template drawing a model can collide with the very same shape).
// Call refresh() after changing the lists or the model of an enabled shape.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::shared_ptr<Model> model;

  template <class R>
  static void reflect(R& r) {
    Collider::reflect(r);
    r.field("vertices", &MeshCollider::vertices);
    r.field("triangles", &MeshCollider::triangles);
    r.field("model", &MeshCollider::model);
  }
  btCollisionShape* makeShape(Vec3 scale) const override;
  std::size_t shapeHash() const override;
  void appendTriangles(TriangleSoup& soup) const override;
  // The world rebuilds the shape from the fields as they are now.
  void refresh() {
    ++version_;
    changed();
  }

 private:
  // The lists the shape is made of; a model's are copied out once.
  const std::vector<Vec3>& shapeVertices() const;
  const std::vector<int>& shapeTriangles() const;
  void takeModel() const;

  int version_ = 0;
  mutable std::vector<Vec3> modelVertices_;
  mutable std::vector<int> modelTriangles_;
  mutable const Mesh* takenFrom_ = nullptr;
};

// A height field whose corner sits at the object's position: samplesX by samplesZ heights
// (row by row along +z, each row along +x), `spacing` apart, in metres above the object. Call
// refresh() after changing the fields of an enabled shape.
class TerrainCollider : public Collider {
 public:
  int samplesX = 0;
  int samplesZ = 0;
  float spacing = 1.0f;
  std::vector<float> heights;

  template <class R>
  static void reflect(R& r) {
    Collider::reflect(r);
    r.field("samplesX", &TerrainCollider::samplesX);
    r.field("samplesZ", &TerrainCollider::samplesZ);
    r.field("spacing", &TerrainCollider::spacing);
    r.field("heights", &TerrainCollider::heights);
  }
  // Height of the surface at world x, z (bilinear between samples); 0 outside the field.
  float sampleHeight(float worldX, float worldZ) const;
  btCollisionShape* makeShape(Vec3 scale) const override;
  std::size_t shapeHash() const override;
  void appendTriangles(TriangleSoup& soup) const override;
  // The world rebuilds the shape from the fields as they are now.
  void refresh() {
    ++version_;
    changed();
  }

 private:
  bool valid() const;
  int version_ = 0;
};

}  // namespace engine
