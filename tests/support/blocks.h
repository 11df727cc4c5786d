#pragma once
#include <string>

#include "common/vec.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/physics/shapes.h"

namespace testing_support {

// A solid box centred at `centre` on a named layer: the floors, walls and targets that tests build
// their scenes from, on the real physics.
inline engine::Object* block(engine::Runtime& runtime, const std::string& name, Vec3 centre, Vec3 size,
                             const char* layer = "Default") {
  engine::Object* o = runtime.create(name);
  o->setPosition(centre);
  o->setLayer(engine::Layers::nameToLayer(layer));
  o->add<engine::BoxCollider>()->setSize(size);
  return o;
}

}  // namespace testing_support
