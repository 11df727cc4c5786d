/*
 * Keeps the list of shapes touching a structure, takes damage for it and clears it out of the game
 * once its health is gone. Enter and stay events both feed the list and exit events shrink it. A
 * hit lowers the health and copies it into the record; a fatal one runs the whole teardown in a
 * single call, from the event through effect, record and connection point to the object itself.
 * The count of built structures is separate and searches the running scene each time.
 */
#include "game/building/structure_script.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/build_control_script.h"
#include "game/building/connection_script.h"
#include "game/persistence/save_data.h"
#include "game/persistence/scene/save_load_manager.h"

void structureScript::start() {
  if (!data || object().getInChildren<engine::Animator>(true)) return;
  for (engine::MeshRenderer* piece : object().getAllInChildren<engine::MeshRenderer>(true)) piece->setStatic(true);
}

void structureScript::list(engine::Collider& other) {
  // Stay events repeat for a shape already listed, so duplicates are refused here; that is why the
  // exit handler needs to erase only one entry.
  engine::Ref<engine::Collider> shape(&other);
  if (std::find(colliders.begin(), colliders.end(), shape) == colliders.end()) colliders.push_back(shape);
}

void structureScript::onTriggerExit(engine::Collider& other) {
  auto found = std::find(colliders.begin(), colliders.end(), engine::Ref<engine::Collider>(&other));
  if (found != colliders.end()) colliders.erase(found);
}

void structureScript::takeDamage(int amount, Vec3) {
  health -= amount;
  if (data) data->health = health;
  if (health > 0) {
    if (auto* speaker = get<engine::AudioSource>(); speaker && hitSound) speaker->playOneShot(hitSound);
    return;
  }
  // Reached at zero health or below. Listeners, the effect and the connection point all still need
  // the object, so its destruction comes last.
  onDestruction.raise();
  auto& builder = BuildControlScript::instance;
  if (builder && builder->buildDestroyEffect) {
    engine::Object* effect = engine::instantiate(*builder->buildDestroyEffect, object().position(), object().rotation());
    engine::destroy(effect, destroyEffectSeconds);
  }
  if (SaveLoadManager::instance) SaveLoadManager::instance->structures.removeStructure(data);
  freeConnectionPoint();
  engine::destroy(&object());
}

void structureScript::freeConnectionPoint() {
  if (!connectionPointParent) return;
  engine::Object& point = connectionPointParent->object();
  if (auto* host = point.root()->get<structureScript>(); host && host->data && host->data->occupiedConnectionPoints) {
    auto& occupied = *host->data->occupiedConnectionPoints;
    // A point is recorded by its place among its siblings, so reordering the points under a host
    // would make its record free the wrong one.
    auto found = std::find(occupied.begin(), occupied.end(), point.siblingIndex());
    if (found != occupied.end()) occupied.erase(found);
  }
  connectionPointParent->setEnabled(true);
  point.setActive(true);
}

int structureScript::builtCount() {
  const auto& builder = BuildControlScript::instance;
  const engine::Object* projection = builder ? builder->currentStructure.get() : nullptr;
  int count = 0;
  for (structureScript* s : engine::Runtime::current().findAll<structureScript>(true))
    if (&s->object() != projection && !s->object().isTemplate()) ++count;
  return count;
}
