/*
 * Turns the animator's state and time into bone rotations. start() records the rest rotations, and
 * lateUpdate() builds each pose on those instead of on the last frame's, so angles do not pile up.
 */
#include "game/zombies/zombie_pose.h"

#include <cmath>

#include "engine/navigation/nav_mesh_agent.h"
#include "game/zombies/zombie_clips.h"

void ZombiePose::start() {
  rest_.clear();
  // A missing bone still gets an entry, which keeps the indices in step with `bones`.
  for (const auto& bone : bones) rest_.push_back(bone ? bone->localRotation() : Quat::identity());
}

void ZombiePose::lateUpdate() {
  if (!animator || !animator->isActiveAndEnabled()) return;
  const std::string& state = animator->currentState();
  const ZombieClip* clip = zombieClips::forState(state);
  if (!clip) return;
  if (clip == &zombieClips::walk())
    if (auto* agent = get<engine::NavMeshAgent>(); agent && agent->velocity().magnitude() > runSpeed) clip = &zombieClips::run();
  const engine::AnimatorState* playing = animator->controller()->state(state);
  // Normalized time counts lengths of the animator's state, so it is converted to this clip's
  // length. A 1-second state at 1.5 gives 1.25 of the 1.2-second walk, which wraps to 0.25.
  float played = animator->normalizedTime() * (playing ? playing->length : clip->length) / clip->length;
  float at = clip->loop ? played - std::floor(played) : std::min(played, 1.0f);
  // the pose is gathered first so that each bone is set once
  pose_ = rest_;
  for (const ZombieClip::Track& track : clip->tracks) {
    auto bone = static_cast<std::size_t>(track.bone);
    if (bone < bones.size() && bone < rest_.size() && bones[bone])
      pose_[bone] = rest_[bone] * Quat::euler(ZombieClip::sample(track, at));
  }
  for (std::size_t i = 0; i < bones.size() && i < pose_.size(); ++i)
    if (bones[i]) bones[i]->setLocalRotation(pose_[i]);
}
