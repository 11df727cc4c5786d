/*
 * Poses the zombie's bones from keyframed clips in code. start() records the rest rotations, and
 * lateUpdate() picks the clip for the animator's current state and sets each bone to its rest
 * rotation times the sampled angles.
 */
#include "game/zombies/zombie_pose.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/zombies/zombie_clips.h"

void ZombiePose::start() {
  rest_.clear();
  for (const auto& bone : bones) rest_.push_back(bone ? bone->localRotation() : Quat::identity());
  boneObjects_.clear();
}

// Caches raw pointers and takes them again whenever any object has been destroyed, so a pointer to
// a dead bone is not kept.
const std::vector<engine::Object*>& ZombiePose::boneObjects() {
  std::uint64_t destroyed = runtime().objectsDestroyed();
  if (boneObjects_.size() != bones.size() || destroyed != bonesTakenAt_) {
    boneObjects_.clear();
    for (const auto& bone : bones) boneObjects_.push_back(bone.get());
    bonesTakenAt_ = destroyed;
  }
  return boneObjects_;
}

void ZombiePose::lateUpdate() {
  if (!animator || !animator->isActiveAndEnabled()) return;
  const std::string& state = animator->currentState();
  const ZombieClip* clip = zombieClips::forState(state);
  if (!clip) return;
  if (clip == &zombieClips::walk())
    if (auto* agent = get<engine::NavMeshAgent>(); agent && agent->velocity().magnitude() > runSpeed) clip = &zombieClips::run();
  const engine::AnimatorState* playing = animator->controller()->state(state);
  // Rescales the state's progress to the clip's length: 0.75 of a 2 second state is 1.5 rounds of
  // a 1 second clip, giving 0.5 when looped and 1 when not.
  float played = animator->normalizedTime() * (playing ? playing->length : clip->length) / clip->length;
  float at = clip->loop ? played - std::floor(played) : std::min(played, 1.0f);
  // the pose is gathered first so that each bone is set once
  const std::vector<engine::Object*>& objects = boneObjects();
  for (engine::Object* o : objects)
    if (o) o->prefetchTransform();  // fetched while the pose is worked out
  // Bones without a track return to rest.
  pose_ = rest_;
  for (const ZombieClip::Track& track : clip->tracks) {
    auto bone = static_cast<std::size_t>(track.bone);
    if (bone < objects.size() && bone < rest_.size() && objects[bone])
      pose_[bone] = rest_[bone] * Quat::euler(ZombieClip::sample(track, at));
  }
  for (std::size_t i = 0; i < objects.size() && i < pose_.size(); ++i)
    if (objects[i]) objects[i]->setLocalRotation(pose_[i]);
}
