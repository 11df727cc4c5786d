#pragma once
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "game/items/pickups/interactable.h"

// A door or garage door: each interaction swings (or lifts) it the other way. The animator's
// "DoorOpen" and "DoorClose" states drive the leaves, which move between their closed pose and
// the open pose: turned by `openAngles` about `pivot`, then shifted by `openShift` (in the door's axes).
class doorScript : public Interactable {
 public:
  static constexpr float closed = -1;
  static constexpr float open = 1;

  engine::Ref<engine::Animator> animController;
  float openState = closed;
  std::vector<engine::Ref<engine::Object>> leaves;  // model and "Collider" move together
  Vec3 pivot;
  Vec3 openAngles;
  Vec3 openShift;
  std::shared_ptr<engine::AudioClip> openSound;
  std::shared_ptr<engine::AudioClip> closeSound;

  template <class R>
  static void reflect(R& r) {
    Interactable::reflect(r);
    r.field("leaves", &doorScript::leaves)
        .field("pivot", &doorScript::pivot)
        .field("openAngles", &doorScript::openAngles)
        .field("openShift", &doorScript::openShift)
        .field("openSound", &doorScript::openSound)
        .field("closeSound", &doorScript::closeSound);
  }

  void start() override;
  void update() override;
  void Interact(engine::Object& interactor) override;

  // How far open the leaves stand, 0 closed to 1 open.
  float openness() const;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  std::vector<Pose> closedPoses_;
  float shown_ = 0;

  void pose(float amount);
};
