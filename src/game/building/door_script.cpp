/*
 * Moves door leaves between the closed poses captured in start and the open pose. Interact flips
 * the state and starts the matching animation, while update reads the animation's progress through
 * openness and reposes the leaves when that number has changed.
 */
#include "game/building/door_script.h"

#include <algorithm>
#include <sstream>

#include "common/mathf.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_obstacle.h"

void doorScript::start() {
  Interactable::start();
  animController = get<engine::Animator>();
  // Empty refs get a placeholder pose too, so that closedPoses_ keeps the same indices as leaves.
  closedPoses_.clear();
  for (const auto& leaf : leaves)
    closedPoses_.push_back(leaf ? Pose{leaf->localPosition(), leaf->localRotation()} : Pose{});
}

void doorScript::Interact(engine::Object&) {
  std::ostringstream line;
  line << "OpenDoor " << openState;
  engine::Log::info(line.str());
  openState = -openState;
  if (animController) {
    animController->setFloat("direction", openState);
    animController->play(openState == open ? "DoorOpen" : "DoorClose");
  }
  if (auto* speaker = get<engine::AudioSource>()) {
    const auto& sound = openState == open ? openSound : closeSound;
    if (sound) speaker->playOneShot(sound);
  }
}

float doorScript::openness() const {
  if (!animController) return openState == open ? 1.0f : 0.0f;
  float t = std::clamp(animController->normalizedTime(), 0.0f, 1.0f);
  if (animController->isInState("DoorOpen")) return t;
  // Closing progress also runs from 0 to 1, so a time of 0.25 means the leaves are still 0.75
  // open.
  if (animController->isInState("DoorClose")) return 1 - t;
  return 0;
}

void doorScript::update() {
  float amount = openness();
  if (amount == shown_) return;
  bool settled = amount == 0 || amount == 1;
  pose(amount);
  shown_ = amount;
  // Walkers find their way through an open door and around a shut one once it stands still.
  if (settled)
    if (auto* obstacle = get<engine::NavMeshObstacle>()) obstacle->refresh();
}

void doorScript::pose(float amount) {
  Quat turn = Quat::euler(openAngles * amount);
  for (std::size_t i = 0; i < leaves.size() && i < closedPoses_.size(); ++i) {
    if (!leaves[i]) continue;
    const Pose& start = closedPoses_[i];
    // Working from the captured pose instead of the current one keeps rounding errors from piling
    // up over frames.
    leaves[i]->setLocalPosition(pivot + turn * (start.position - pivot) + openShift * amount);
    leaves[i]->setLocalRotation(turn * start.rotation);
  }
}
