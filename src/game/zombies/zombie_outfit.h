#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

// A zombie's body is many parts but one set of materials: `source` holds the materials (skin, shirt,
// trousers, ...) and every part draws the one its slot names, so dressing the source dresses the body.
// Whoever dresses the source after start calls apply(): a horde looking each frame would pay a cache
// miss a zombie for nothing.
class ZombieOutfit : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshRenderer> source;
  std::vector<engine::Ref<engine::MeshRenderer>> parts;
  std::vector<int> slots;  // by part: the index in source's materials

  template <class R>
  static void reflect(R& r) {
    r.field("source", &ZombieOutfit::source).field("parts", &ZombieOutfit::parts).field("slots", &ZombieOutfit::slots);
  }

  void start() override { apply(); }
  void apply();

 private:
  std::vector<std::shared_ptr<engine::Material>> applied_;
};
