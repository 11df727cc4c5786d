#pragma once
#include <cstdint>
#include <vector>

#include "common/quat.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// Poses the zombie's bones from the keyframe clip of its animator's state. It holds still while the
// animator is off, which leaves a dead zombie's bones to the ragdoll.
class ZombiePose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::Object>> bones;  // numbered as the body parts
  float runSpeed = 2.2f;  // agent speed from which walking becomes running

  template <class R>
  static void reflect(R& r) {
    r.field("animator", &ZombiePose::animator).field("bones", &ZombiePose::bones).field("runSpeed", &ZombiePose::runSpeed);
  }

  void start() override;
  void lateUpdate() override;

 private:
  // The bones' objects, taken from the references again only once some object was destroyed:
  // a horde's bones are read every frame, and each reference's check is a trip to memory.
  const std::vector<engine::Object*>& boneObjects();

  std::vector<engine::Object*> boneObjects_;
  std::uint64_t bonesTakenAt_ = 0;  // the runtime's count of destroyed objects then
  std::vector<Quat> rest_;
  std::vector<Quat> pose_;  // this frame's, kept to spare an allocation each frame
};
