#pragma once
#include <memory>
#include <vector>

#include "common/damageable.h"
#include "common/event.h"
#include "engine/core/behaviour.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/items/build_item.h"

class StructureData;
class connectionScript;

// A built structure: its kind, health and record, and the shapes touching its trigger volumes
// (what placement judges a projection by).
class structureScript : public engine::Behaviour, public IDamageable {
 public:
  static constexpr float destroyEffectSeconds = 5;

  std::vector<engine::Ref<engine::Collider>> colliders;
  BuildItem::structureType type = BuildItem::structureType::Foundation;
  BuildItem::functionality functionality = BuildItem::functionality::None;
  int health = 0;
  std::shared_ptr<StructureData> data;
  engine::Ref<connectionScript> connectionPointParent;
  Event<> onDestruction;
  std::shared_ptr<engine::AudioClip> hitSound;  // wood or metal, played by the structure's audio source

  template <class R>
  static void reflect(R& r) {
    r.field("structureType", &structureScript::type)
        .field("functionality", &structureScript::functionality)
        .field("health", &structureScript::health)
        .field("hitSound", &structureScript::hitSound);
  }

  // A built structure (one with a record: placed or restored, never the projection) stands still, so
  // its pieces are drawn merged with the others around it, unless parts of it move (a door).
  void start() override;
  void onTriggerEnter(engine::Collider& other) override { list(other); }
  void onTriggerStay(engine::Collider& other) override { list(other); }
  void onTriggerExit(engine::Collider& other) override;

  void takeDamage(int amount, Vec3 origin) override;

  // Structures standing in the scene, the projection being placed left out.
  static int builtCount();

 private:
  void list(engine::Collider& other);
  void freeConnectionPoint();
};
